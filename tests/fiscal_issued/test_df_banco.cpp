// Numbering, AIDF ranges, the CFOP check, duplicatas regenerated and documents deleted
// against the database; amounts stored in fixed point.

#include "test_df_comum.h"

#include "core/modulos/tfmodule.h"

using namespace vx;
using namespace vx::teste;

namespace {

// Works the document rules against a real database on top of the DocFiscal fixture. Its two
// builders share document number 000007: one puts instalment rows straight into REC, the other
// builds the request that makes GeraParcelas replace them, so the rule meets exactly the rows the
// test inserted. The tests set up state with direct SQL, call a df:: rule, then read the tables
// back. Deleted rows stay in the tables with Flag 3, which is why the queries filter on Flag.
class DFBanco : public DocFiscal {
protected:
    // The defaults make an open instalment with nothing received, which may be replaced. Passing
    // baixa "Sim" or a vrConta above zero makes one that blocks both regeneration and deletion.
    void duplicata(const char *codigo, const char *baixa = "Não", const char *vrConta = "0")
    {
        insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRCONTA", "BAIXA", "UDHUM", "FLAG"},
               {codigo, "000007", "Duplicata", QDate(2024, 3, 1), QDate(2024, 6, 1), "20", vrConta, baixa, "X", 1});
    }
    // The total is fixed at 100, so n = 2 gives two instalments of 50,00; n = 0 is the invalid
    // request.
    df::DadosParcelas parcelas(int n)
    {
        df::DadosParcelas d;
        d.numero = "000007";
        d.total = F("100");
        d.emissao = QDate(2024, 3, 1);
        d.codCliente = 3;
        d.cliente = "CLIENTE";
        d.qtParc = n;
        d.prazo1 = 30;
        d.prazoRest = 30;
        return d;
    }
};


// The steps build on one another: the single PADF row 000004 is changed in place, so their order
// matters.
TEST_F(DFBanco, Numeracao)
{
    EXPECT_EQ(df::ProximoNumero(), "000001");
    insere("PADF", {"CODIGO", "PRINT", "FLAG"}, {"000004", "Sim", 1});
    EXPECT_EQ(df::ProximoNumero(), "000005");
    // A deleted paper document's number is given again...
    executa("update PADF set Flag = 3");
    EXPECT_EQ(df::ProximoNumero(), "000001");
    EXPECT_FALSE(df::NumeroUsado("000004"));
    // ...a document sent as NF-e keeps its number after its deletion.
    executa("update CONTROLE set NFE_USE = 'Sim'");
    // The setting was changed directly in the table, so the control record is read again before
    // the rules are asked.
    relerControle();
    EXPECT_EQ(df::ProximoNumero(), "000005");
    EXPECT_TRUE(df::NumeroUsado("000004"));
    // An NF-e deleted before it was sent frees its number.
    executa("update PADF set Print = null");
    // NFE_USE is still "Sim" here: a deleted row holds its number only when the setting and Print
    // agree.
    EXPECT_EQ(df::ProximoNumero(), "000001");
    EXPECT_EQ(df::PreencheNumero("12"), "000012");
}

TEST_F(DFBanco, ValoresGuardadosEmPontoFixo)
{
    // 0,155 stored in a floating point column came back as 0,15499... and rounded to 0,15.
    insere("PADF", {"CODIGO", "VALOR", "VRFRETE", "FLAG"}, {"000001", "1000.155", "0.155", 1});
    // The header is read through the shared FModuleSif dataset, so the document has to be opened
    // first.
    ASSERT_TRUE(df::AbreDocumento("000001"));
    db::DataSet *h = FModuleSif->IBDSPADF;
    EXPECT_EQ(h->campo("VRFRETE").asFixo().arredonda(2).paraTexto(2), "0,16");
    EXPECT_EQ(h->campo("VrLiqDF").asFixo().paraTexto(3), "1000,155");
    EXPECT_EQ(h->campo("VALOR").tipo(), db::TipoCampo::Fixo);
    // A dataset without QUANT passes; the type is checked only when the field exists.
    EXPECT_EQ(FModuleSif->IBDSPADFItem->procuraCampo("QUANT") == nullptr
                  || FModuleSif->IBDSPADFItem->campo("QUANT").tipo() == db::TipoCampo::Fixo,
              true);
}

TEST_F(DFBanco, GerarParcelasSubstituiAsAbertas)
{
    // Five old rows against two new ones, with letter suffixes, so that any row left over shows up
    // and none shares a code with /1 or /2.
    for (const char *c : {"000007/A", "000007/B", "000007/C", "000007/D", "000007/E"})
        duplicata(c);
    ASSERT_EQ(df::GeraParcelas(parcelas(2)), ResultadoRegra::Feito) << msgs.textos().join("|").toStdString();
    EXPECT_EQ(coluna("select Codigo, Valor from Rec where Flag <> 3 order by Codigo"),
              (QStringList{"000007/1|50,00", "000007/2|50,00"}));
    EXPECT_EQ(valorNoBanco("select count(*) from Rec where Flag = 3").toInt(), 5);
}

TEST_F(DFBanco, ParcelaQuitadaOuComPagamentoParcialBloqueia)
{
    struct Caso {
        const char *nome, *baixa, *vrConta;
        bool parcial;
        const char *motivo;
    } const casos[] = {
        {"quitada", "Sim", "0", false, "Documento já foi dado baixa."},
        {"valor por conta", "Não", "5", false, "Documento já recebeu valor por conta."},
        {"pagamento parcial", "Não", "0", true, "Documento já recebeu valor por conta."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        executa("delete from Rec");
        // Refused calls leave their rows behind, so each case starts by emptying the three tables.
        executa("delete from RecPC");
        executa("delete from PADF");
        insere("PADF", {"CODIGO", "UDHUM", "FLAG"}, {"000007", "X", 1});
        // Only the second instalment blocks. The message must name 000007/2, and the open 000007/1
        // must survive, so a refusal changes nothing.
        duplicata("000007/1");
        duplicata("000007/2", c.baixa, c.vrConta);
        // VRCONTA stays 0 in this case, so the payment can be found only in RECPC.
        if (c.parcial)
            insere("RECPC", {"CODDOC", "DATA", "VALOR", "UDHUM", "FLAG"}, {"000007/2", QDate(2024, 4, 1), "5", "X", 1});
        const ResultadoRegra gera = df::GeraParcelas(parcelas(3));
        EXPECT_EQ(gera, ResultadoRegra::Recusado);
        EXPECT_EQ(gera.mensagem, QStringLiteral("Nº do Documento : 000007/2\rTipo : Duplicata\r\r") + c.motivo
                                     + "\rGeração de parcelas negada!");
        const ResultadoRegra exclui = df::ExcluiDF("000007");
        EXPECT_EQ(exclui, ResultadoRegra::Recusado);
        EXPECT_TRUE(exclui.mensagem.endsWith("Exclusão do documento fiscal negada!"));
        EXPECT_EQ(coluna("select Codigo from Rec where Flag <> 3 order by Codigo"), (QStringList{"000007/1", "000007/2"}));
        EXPECT_EQ(conta("RecPC"), c.parcial ? 1 : 0);
        EXPECT_EQ(conta("PADF"), 1);
    }
    // The last case's partly paid instalment is still there, yet the message is about the count:
    // zero instalments is refused ahead of the blocked ones.
    EXPECT_EQ(df::GeraParcelas(parcelas(0)).mensagem, QString::fromUtf8(df::MsgParcelasInvalidas));
    EXPECT_TRUE(msgs.vazio());   // the rule shows nothing: the instalments form does
}

TEST_F(DFBanco, ExcluiDocumentoInteiro)
{
    df::DadosDFConf d = dadosForm();
    ASSERT_EQ(grava(d), Desfecho::Gravado);
    EXPECT_EQ(df::ExcluiDF("000001"), ResultadoRegra::Feito);
    // conta leaves out rows with Flag 3: it gives 0 here while the next query still finds the two
    // deleted items.
    EXPECT_EQ(conta("PADF") + conta("PADFItem") + conta("Rec"), 0);
    EXPECT_EQ(valorNoBanco("select count(*) from PADFItem where Flag = 3").toInt(), 2);
    EXPECT_EQ(df::ProximoNumero(), "000001");
}

TEST_F(DFBanco, FaixaDeAIDF)
{
    executa("delete from AIDF");
    // Leading zeros are dropped from the AIDF and seal numbers (0000123 to 123, 0500 to 500),
    // while document numbers are padded to six digits. Seal and form numbers rise with each
    // document: 500, 501, 502.
    df::FaixaAIDF f{"0000123", "2024", "A", "", "U", "", "0500", "000001", "1", "3"};
    ASSERT_TRUE(df::GeraAIDF(f).feito());
    EXPECT_EQ(coluna("select CodDF, SerieNum, Formulario, AIDFNum, AIDFAno, Serie from AIDF order by CodDF"),
              (QStringList{"000001|500|000001|123|2024|U", "000002|501|000002|123|2024|U", "000003|502|000003|123|2024|U"}));
    // Generated again over the same numbers: replaced, not added.
    f.serieNum = "900";
    ASSERT_TRUE(df::GeraAIDF(f).feito());
    EXPECT_EQ(coluna("select SerieNum from AIDF where Flag <> 3 order by CodDF"), (QStringList{"900", "901", "902"}));

    struct Caso {
        const char *nome;
        std::function<void(df::FaixaAIDF &)> muda;
        const char *mensagem;
    } const casos[] = {
        {"primeiro igual ao último", [](df::FaixaAIDF &x) { x.final_ = "1"; },
         "Número Inicial do Documento Fiscal tem que ser menor que o número Final"},
        {"primeiro acima do último", [](df::FaixaAIDF &x) { x.inicial = "5"; },
         "Número Inicial do Documento Fiscal tem que ser menor que o número Final"},
        {"ano de dois dígitos", [](df::FaixaAIDF &x) { x.aidfAno = "24"; }, "Ano do AIDF tem que ter quatro digitos."},
        {"sem selo", [](df::FaixaAIDF &x) { x.serieNum.clear(); }, "Tem que ser informado número do selo fiscal"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case changes one field of a copy of the valid range, so the refusal comes from that
        // field alone.
        df::FaixaAIDF x = f;
        c.muda(x);
        const ResultadoRegra r = df::GeraAIDF(x);
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // The three rows generated earlier are still active: a refused range replaces nothing.
        EXPECT_EQ(conta("AIDF"), 3);
    }
}

TEST_F(DFBanco, CFOPContraOperacaoEEstado)
{
    // 6.101 with CE warns for operation 03 but not for 08, so the operation counts as well as the
    // state. A blank operation or state, or the bare "." of an unfilled CFOP, gives no warning.
    struct Caso {
        const char *op, *cfop, *uf;
        bool avisa;
    } const casos[] = {
        {"03", "5.101", "CE", false}, {"03", "6.101", "CE", true}, {"01", "3.102", "EX", false},
        {"01", "1.102", "EX", true},  {"08", "6.101", "CE", false}, {"03", "6.101", "", false},
        {"", "6.101", "CE", false},   {"03", ".", "CE", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.op) + " " + c.cfop + " " + c.uf);
        const ResultadoRegra r = df::ValidaCFOP(c.op, c.cfop, c.uf);
        // An incompatible CFOP is a warning, not a refusal: the result is done either way and only
        // the message differs.
        EXPECT_TRUE(r.feito());
        EXPECT_EQ(r.mensagem, c.avisa ? QString::fromUtf8(df::MsgCFOPIncompativel) : QString());
    }
    EXPECT_EQ(df::AliqICMSCFOP("5.101", false).paraTexto(2), "17,00");
    EXPECT_EQ(df::AliqICMSCFOP("5.101", true).paraTexto(2), "12,00");
    EXPECT_TRUE(df::AliqICMSCFOP(".", false).ehZero());
}

TEST_F(DFBanco, ClienteEEmailDoDocumento)
{
    insere("PADF", {"CODIGO", "CODCLIENTE", "FLAG"}, {"000003", 3, 1});
    EXPECT_EQ(FModule->CodClienteDF("000003"), "3");
    // An unknown document gives an empty code, not an error.
    EXPECT_EQ(FModule->CodClienteDF("000009"), "");
    EXPECT_EQ(FModule->EmailCliente("3"), "");
    FModule->GravaEmailCliente("3", "nfe@cliente.com.br");
    // Read straight from the table first, so the check does not rest on EmailCliente alone.
    EXPECT_EQ(valorNoBanco("select Email from Cliente where Codigo = 3").toString(), "nfe@cliente.com.br");
    EXPECT_EQ(FModule->EmailCliente("3"), "nfe@cliente.com.br");
}

} // namespace
