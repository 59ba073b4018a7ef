// The fiscal document made from a confirmation: one save writes lines, duplicatas and
// header together, or nothing; the number is never given twice.

#include "test_df_comum.h"

#include "core/registro_servicos.h"
#include "fiscal_issued/servicos_df.h"

using namespace vx;
using namespace vx::teste;

namespace {

// The using-declaration makes the fixture's protected executa public. A TEST_F body is a class
// derived from DFConf, so it may not reach a protected member through a plain DFConf reference,
// which is what the prepara lambdas of RecusasAntesDeGravar receive.
class DFConf : public DocFiscal {
public:
    using DocFiscal::executa;
};


// The three confirmed items become two lines because grade is not part of the grouping: P1 in G1
// (2) and G2 (1) gives 3 x 20,00 = 60,00, and P2 gives 1 x 40,00.
TEST_F(DFConf, UmaLinhaPorProdutoCorTipoETresDuplicatas)
{
    df::DadosDFConf d = dadosForm();
    ASSERT_EQ(grava(d), Desfecho::Gravado);
    // DesfechoDe passes even a successful result to MostraResultado, so an empty message list
    // shows that a good save says nothing to the user.
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join("\n").toStdString();
    EXPECT_EQ(coluna("select CodProd, Quant, VrLiq, NBaseICMS, NICMS, CST, CodICMS, CF from PADFItem where CodDF = '000001' "
                     "order by CodProd"),
              (QStringList{"P1|3,00|20,00|60,00|17,00|000|01|6403", "P2|1,00|40,00|40,00|17,00|000|01|6403"}));
    // 100,00 in three parts is 33,33 each, and the cent left over goes to the first Valor only.
    // Due dates run 30 days apart from the form's 2024-03-01, while DtCad has the fixture's
    // confirmation date.
    EXPECT_EQ(coluna("select Codigo, Valor, VrLiq, DtVenc, Tipo, DtCad from Rec where CodVinc = '000001' order by Codigo"),
              (QStringList{"000001/1|33,34|33,33|2024-03-31|Duplicata|2024-05-17",
                           "000001/2|33,33|33,33|2024-04-30|Duplicata|2024-05-17",
                           "000001/3|33,33|33,33|2024-05-30|Duplicata|2024-05-17"}));
    // The weight is the sum of quantity times the stock row's weight: 3 x 0,500 + 1 x 1,250 =
    // 2,75. The ICMS is 17 % of the 100,00 base.
    EXPECT_EQ(coluna("select Valor, NBaseICMS, NVrICMS, CondCliente, Util, Operacao, Modelo, CFOP1, ClSimples, PesoBruto "
                     "from PADF where Codigo = '000001'"),
              QStringList{"100,00|100,00|17,00|02|Sim|03|01|5.101|Não|2,75"});
    // The confirmation is linked to it in the same save.
    EXPECT_EQ(coluna("select CodDF from PAPedC where Codigo = '02'"), QStringList{"000001"});
}

// A product with two live stock rows (a row entered twice by hand): each confirmed item is
// one line's quantity once, whichever row gives the product's data.
TEST_F(DFConf, ProdutoComDuasLinhasDeEstoqueContaOItemUmaVez)
{
    // This repeats the product, colour and type of the fixture's P1 row. If items were multiplied
    // by matching stock rows, P1 would come out as 6 and the document as 160,00 instead of 100,00.
    insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "CF", "GRADE", "FLAG"},
           {"P1", "PRODUTO P1", "001", "001", "PR", "6403", "Não", 1});
    df::DadosDFConf d = dadosForm();
    ASSERT_EQ(grava(d), Desfecho::Gravado);
    EXPECT_EQ(coluna("select CodProd, Quant, VrLiq from PADFItem where CodDF = '000001' order by CodProd"),
              (QStringList{"P1|3,00|20,00", "P2|1,00|40,00"}));
    EXPECT_EQ(coluna("select Valor from PADF where Codigo = '000001'"), QStringList{"100,00"});
}

// The transport and volume columns as typed; a plate without its digits is stored empty,
// and a weight left at zero takes the lines' sum.
TEST_F(DFConf, TransporteEVolumesGravadosComoDigitados)
{
    // Each weight falls back on its own: the third case keeps the typed net 1,00 while its zero
    // gross becomes 2,75. Both sums are equal because the fixture stores one weight as gross and
    // net.
    const struct {
        const char *placa;
        const char *pesoBruto, *pesoLiq;
        const char *esperado;
    } casos[] = {
        {"KLM-2345", "5,5", "4,25", "1|2|12.345.678/0001-90|KLM-2345|CE|TRANSP X|RUA A|FORTALEZA|CE|7|CAIXA|MX|12|5,50|4,25"},
        {"   -    ", "0", "0", "1|2|12.345.678/0001-90||CE|TRANSP X|RUA A|FORTALEZA|CE|7|CAIXA|MX|12|2,75|2,75"},
        {"ABC-    ", "0", "1", "1|2|12.345.678/0001-90||CE|TRANSP X|RUA A|FORTALEZA|CE|7|CAIXA|MX|12|2,75|1,00"},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.placa);
        // The previous case linked the confirmation to its document, and a linked confirmation is
        // refused, so the link is cleared. The earlier documents stay, which is why each case
        // takes the next number.
        executa("update PAPEDC set CodDF = null");
        df::DadosDFConf d = dadosForm(QStringLiteral("00000%1").arg(++n));
        d.frete = 1;
        d.trTipo = 2;
        d.trIdent = QStringLiteral("12.345.678/0001-90");
        d.trPlaca = QString::fromLatin1(c.placa);
        d.trUfVeic = QStringLiteral("CE");
        d.transp = QStringLiteral("TRANSP X");
        d.trEnder = QStringLiteral("RUA A");
        d.trCidade = QStringLiteral("FORTALEZA");
        d.trUf = QStringLiteral("CE");
        d.qtVol = 7;
        d.marca = QStringLiteral("MX");
        d.numeroVol = QStringLiteral("12");
        d.pesoBruto = F(c.pesoBruto);
        d.pesoLiq = F(c.pesoLiq);
        ASSERT_EQ(grava(d), Desfecho::Gravado);
        // The coalesce lets the blank plate be compared as empty text whether the column holds
        // null or an empty string.
        EXPECT_EQ(coluna("select Frete, TrTipo, TrIdent, coalesce(TrPlaca, ''), TrUFVeic, Transp, TrEnder, TrCidade, TrUF, "
                         "QtVol, Especie, Marca, Numero, PesoBruto, PesoLiq from PADF where Codigo = ?",
                         {d.numero}),
                  QStringList{QString::fromLatin1(c.esperado)});
    }
}

// A number already taken when the save starts is refused, and the next one is only proposed. This
// differs from DuasEstacoesNuncaComOMesmoNumero, where the number is lost during the save and the
// save goes on under the next.
TEST_F(DFConf, NumeroJaUtilizadoNadaGravadoEProximoProposto)
{
    insere("PADF", {"CODIGO", "CLIENTE", "UTIL", "FLAG"}, {"000001", "OUTRO", "Sim", 1});
    df::DadosDFConf d = dadosForm();
    EXPECT_EQ(grava(d), Desfecho::Parar);
    EXPECT_EQ(msgs.unica(), "Documento fiscal já utilizado.  Sistema vai gerar novo número!");
    // The save changes the caller's form data: numero now holds the proposal, so the next call to
    // grava with the same d tries 000002.
    EXPECT_EQ(d.numero, "000002");
    EXPECT_EQ(conta("PADFItem"), 0);
    EXPECT_EQ(conta("Rec"), 0);
    // Lines left by a document being entered by hand hold the number as well: nothing is
    // merged into them.
    insere("PADFITEM", {"CODDF", "CODPROD", "CODCOR", "CODTIPO", "FLAG"}, {"000002", "X", "001", "001", 1});
    msgs.limpa();
    EXPECT_EQ(grava(d), Desfecho::Parar);
    EXPECT_EQ(d.numero, "000003");
    // The one line counted is the row inserted above by the test itself; the refused save added
    // none.
    EXPECT_EQ(conta("PADFItem"), 1);
}

TEST_F(DFConf, RecusasAntesDeGravar)
{
    struct Caso {
        const char *nome;
        // The lambdas capture nothing, so each is handed the fixture and the form: a case either
        // changes the database through t or spoils one value of d.
        std::function<void(DFConf &, df::DadosDFConf &)> prepara;
        Desfecho desfecho;
        const char *mensagem;
    } const casos[] = {
        {"CFOP fora do cadastro", [](DFConf &, df::DadosDFConf &d) { d.cfop1 = "5.999"; }, Desfecho::Parar,
         "CFOP : 5.999\r\rFalha na localização do CFOP.  Tente novamente!"},
        {"sem AIDF", [](DFConf &, df::DadosDFConf &d) { d.numero = "000010"; }, Desfecho::Parar,
         "Documento fiscal não informado no AIDF"},
        {"item sem estoque",
         [](DFConf &t, df::DadosDFConf &) { t.executa("update PAESTOQUE set Flag = 3 where CodProd = 'P2'"); },
         Desfecho::Parar,
         "Produto : P2 - PRODUTO P2\rCor : 002\rTipo : 001\r\rProduto confirmado não localizado no estoque de produto "
         "acabado.\rGravação do documento fiscal cancelada."},
        {"parcelas demais", [](DFConf &, df::DadosDFConf &d) { d.qtParc = 7; }, Desfecho::Parar,
         "Foram detectadas 7 Duplicatas.  Seu Documento Fiscal está configurada para aceitar  apenas 6 duplicata(s).  "
         "Gravação cancelada."},
        {"nenhuma parcela", [](DFConf &, df::DadosDFConf &d) { d.qtParc = 0; }, Desfecho::Parar,
         df::MsgParcelasInvalidas},
        {"sem espécie", [](DFConf &, df::DadosDFConf &d) { d.especie.clear(); }, Desfecho::Parar,
         "Tem que ser informado espécie"},
        {"confirmação faturada por outra estação",
         [](DFConf &t, df::DadosDFConf &) { t.executa("update PAPEDC set CodDF = '000009'"); }, Desfecho::Fechar,
         "Número do Pedido : 1520\rNúmero da Confirmação : 02\rNúmero do Documento Fiscal : 000009\r\r"
         "Pedido já teve confirmação e documento fiscal emitido.\rNovo documento fiscal vinculado negado!"},
        {"confirmação inexistente", [](DFConf &t, df::DadosDFConf &) { t.executa("update PAPEDC set Flag = 3"); },
         Desfecho::Fechar,
         "Número do Pedido : 1520\rNúmero da Confirmação : 02\r\rFalha na localização da confirmação.  Tente novamente!"},
    };
    // The limits come from the fixture: DFEQTDUP is 6, so 7 instalments are too many, and AIDF has
    // rows for 1 to 9, so 000010 has no form. Only the two cases about the confirmation itself end
    // in Fechar, the outcome for a refusal that names no field.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Cases leave rows flagged 3 or a CodDF filled in. Without these two updates a later case
        // would be refused for an earlier case's reason.
        executa("update PAESTOQUE set Flag = 1");
        executa("update PAPEDC set Flag = 1, CodDF = null");
        msgs.limpa();
        df::DadosDFConf d = dadosForm();
        c.prepara(*this, d);
        EXPECT_EQ(grava(d), c.desfecho);
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
        // Checking for zero rows after each case also keeps 000001 free for the next one, which
        // starts from the same form number.
        EXPECT_EQ(conta("PADF"), 0);
        EXPECT_EQ(conta("PADFItem"), 0);
        EXPECT_EQ(conta("Rec"), 0);
    }
}

TEST_F(DFConf, CreditoDoSimplesSoParaClienteForaDoSimples)
{
    // The fixture's regime is 01, under which the other tests save without supplying a credit
    // dialog. This one switches to 8 so that the save calls simples.
    executa("update CONTROLE set DIEFREGIME = '8'");
    int perguntas = 0;
    const df::PedeSimples simples = [&] {
        ++perguntas;
        return std::pair<Fixo, Fixo>(F("3,10"), F("3,1"));
    };
    df::DadosDFConf d = dadosForm();
    ASSERT_EQ(grava(d, nullptr, {}, simples), Desfecho::Gravado);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(coluna("select ClSimples, SimplesCredICMS, SimplesVrCredICMS from PADF"), QStringList{"Não|3,10|3,10"});

    // A client in the Simples: no dialog, "Sim" and no credit.
    executa("update CLIENTE set Simples = 'Sim'");
    executa("update PAPEDC set CodDF = null");
    df::DadosDFConf d2 = dadosForm("000002");
    ASSERT_EQ(grava(d2, nullptr, {}, simples), Desfecho::Gravado);
    // The counter is still 1 from the first save, which proves the callback was not run for the
    // client in the Simples.
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(coluna("select ClSimples, SimplesCredICMS, SimplesVrCredICMS from PADF where Codigo = '000002'"),
              QStringList{"Sim|0,00|0,00"});
}

TEST_F(DFConf, SuframaDeduzidaDoTotalEDasDuplicatas)
{
    executa("update CLIENTE set Suframa = '200123'");
    df::DadosDFConf d = dadosForm();
    // With a single instalment the whole net value falls on one duplicata, so the deduction can be
    // read without the split and its leftover cent.
    d.qtParc = 1;
    ASSERT_EQ(grava(d), Desfecho::Gravado);
    // 100,00 - ICMS 17,00 - PIS 1,65 - COFINS 7,60
    EXPECT_EQ(coluna("select Valor from Rec where CodVinc = '000001'"), QStringList{"73,75"});
    // The next two values are read from the dataset that AbreDocumento fills, not by SQL, so the
    // test stops here if the document does not open.
    ASSERT_TRUE(df::AbreDocumento("000001"));
    EXPECT_EQ(FModuleSif->IBDSPADF->campo("VrDF").asFixo().paraTexto(2), "73,75");
    EXPECT_EQ(FModuleSif->IBDSPADF->campo("SNVrICMS").asString(), "0");
}

// Two stations save the documents of two confirmations at the same moment, each with the
// number it was proposed: the first writes it, the second, finding it taken when it takes
// the numbering, writes under the next one; nothing is refused, no number is given twice.
TEST_F(DFConf, DuasEstacoesNuncaComOMesmoNumero)
{
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
           {2, "03", "1520", QDate(2024, 5, 17), "40", "40", 1});
    itemConf("P2", "002", "G1", "1", "40", "03");
    // Both orders are run, so the result cannot depend on which connection writes first.
    for (const bool primeiroOutra : {true, false}) {
        SCOPED_TRACE(primeiroOutra);
        for (const char *t : {"PADF", "PADFItem", "Rec"})
            executa(QStringLiteral("delete from %1").arg(t));
        executa("update PAPEDC set CodDF = null");
        msgs.limpa();
        db::Conexao *estaEstacao = nullptr;
        db::Conexao *outraEstacao = &outra();
        db::Conexao *primeira = primeiroOutra ? outraEstacao : estaEstacao;
        db::Conexao *segunda = primeiroOutra ? estaEstacao : outraEstacao;
        df::DadosDFConf d1 = dadosForm(), d2 = dadosForm();
        // Starting from Fechar means that a hook that never ran would fail the check for Gravado
        // below.
        Desfecho r1 = Desfecho::Fechar;
        df::GanchosDFConf g;
        // The first save runs whole inside the second one, at the hook. This gives the same
        // interleaving on every run without threads: d2 still holds 000001 when d1 takes it.
        g.aposLeitura = [&] { r1 = grava(d1, primeira); };
        const Desfecho r2 = grava(d2, segunda, g, {}, "03");
        EXPECT_EQ(r1, Desfecho::Gravado);
        EXPECT_EQ(r2, Desfecho::Gravado);
        EXPECT_EQ(d1.numero, "000001");
        EXPECT_EQ(d2.numero, "000002");
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
        EXPECT_EQ(coluna("select Codigo, Valor from PADF order by Codigo"), (QStringList{"000001|100,00", "000002|40,00"}));
        EXPECT_EQ(coluna("select Codigo, CodDF from PAPedC order by Codigo"), (QStringList{"02|000001", "03|000002"}));
        EXPECT_EQ(coluna("select CodDF, count(*) from PADFItem group by CodDF order by CodDF"),
                  (QStringList{"000001|2", "000002|1"}));
        // The second document's duplicatas carry its own number.
        EXPECT_EQ(coluna("select Codigo, CodVinc from Rec where CodVinc = '000002' order by Codigo"),
                  (QStringList{"000002/1|000002", "000002/2|000002", "000002/3|000002"}));
        EXPECT_EQ(conta("Rec"), 6);
    }
}

// The number taken meanwhile is followed by one outside the printed forms' range: nothing is
// written and that number is named.
TEST_F(DFConf, NumeroTomadoEProximoForaDoAIDFRecusaSemGravar)
{
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
           {2, "03", "1520", QDate(2024, 5, 17), "40", "40", 1});
    itemConf("P2", "002", "G1", "1", "40", "03");
    // With this row gone, 000002 is the next number in sequence but has no printed form, so the
    // second save cannot move on to it.
    executa("delete from AIDF where CodDF = '000002'");
    df::DadosDFConf d1 = dadosForm(), d2 = dadosForm();
    Desfecho r1 = Desfecho::Fechar;
    df::GanchosDFConf g;
    g.aposLeitura = [&] { r1 = grava(d1, &outra()); };
    EXPECT_EQ(grava(d2, nullptr, g, {}, "03"), Desfecho::Parar);
    EXPECT_EQ(r1, Desfecho::Gravado);
    // The refused form is left with the number that failed, not the 000001 it started with.
    EXPECT_EQ(d2.numero, "000002");
    EXPECT_TRUE(msgs.unica().endsWith("Número 000002 : Documento fiscal não informado no AIDF"));
    EXPECT_EQ(coluna("select Codigo from PADF"), QStringList{"000001"});
    EXPECT_EQ(coluna("select Codigo, CodDF from PAPedC order by Codigo"), (QStringList{"02|000001", "03|"}));
    EXPECT_EQ(conta("Rec"), 3);
}

// Two stations invoicing the same confirmation: one document only.
TEST_F(DFConf, DuasEstacoesNaMesmaConfirmacaoUmDocumentoSo)
{
    // The forms carry different numbers, so the refusal can only come from the shared
    // confirmation, not from a clash of numbers.
    df::DadosDFConf d1 = dadosForm(), d2 = dadosForm("000002");
    Desfecho r1 = Desfecho::Fechar;
    df::GanchosDFConf g;
    g.aposLeitura = [&] { r1 = grava(d1, &outra()); };
    EXPECT_NE(grava(d2, nullptr, g), Desfecho::Gravado);
    EXPECT_EQ(r1, Desfecho::Gravado);
    EXPECT_EQ(coluna("select Codigo from PADF"), QStringList{"000001"});
    msgs.limpa();
    // This second try starts after the other document is stored, so it reads the link at once and
    // ends in Fechar.
    EXPECT_EQ(grava(d2), Desfecho::Fechar);
    EXPECT_TRUE(msgs.unica().endsWith("Novo documento fiscal vinculado negado!"));
    EXPECT_EQ(conta("PADF"), 1);
    EXPECT_EQ(conta("Rec"), 3);
}

TEST_F(DFConf, OfertaDecideSobreOsPagamentosDaPropriaConfirmacao)
{
    int aberturas = 0;
    std::optional<QString> resposta = QStringLiteral("000004");
    // The callback stands in for the form: it returns the number of the document made, or an empty
    // optional when the user gives up. It captures resposta by reference, so later steps change
    // the answer by changing that variable.
    df::InstalaAberturaDFConf([&](const QString &conf, const QString &ped) {
        ++aberturas;
        EXPECT_EQ(conf, "02");
        EXPECT_EQ(ped, "1520");
        return resposta;
    });
    // The datasets hold another sale's receivables: they do not count.
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "VALOR", "VRCONTA", "BAIXA", "FLAG"}, {"9/1", "9999-01", "BOLETO", "5", "0", "Não", 1});
    // The dataset is opened with every live receivable, including the one linked to 9999-01, to
    // show that the offer does not judge by what happens to be loaded.
    FModuleDoc->IBDSRec->setSql(QStringList{"select * from Rec where Flag <> 3"});
    FModuleDoc->IBDSRec->open();
    msgs.responde(BotaoMsg::Sim);
    EXPECT_TRUE(df::OfereceDFConf("02", "1520"));
    EXPECT_EQ(msgs.textos(), QStringList{"Deseja tirar nota fiscal agora?"});
    // The callback writes nothing, so the link found here was stored by OfereceDFConf from the
    // number returned.
    EXPECT_EQ(coluna("select CodDF from PAPedC where Codigo = '02'"), QStringList{"000004"});

    // Now it has a document: said at once, nothing asked.
    msgs.limpa();
    EXPECT_FALSE(df::OfereceDFConf("02", "1520"));
    EXPECT_EQ(msgs.textos(), QStringList{"Número do Pedido : 1520\rNúmero da Confirmação : 02\rNúmero do Documento Fiscal : 000004"
                                         "\r\rPedido já teve confirmação e documento fiscal emitido.\rNovo documento fiscal vinculado negado!"});
    EXPECT_EQ(aberturas, 1);

    // Its own receivable: nothing is asked.
    executa("update PAPEDC set CodDF = null");
    // The receivable belongs to this confirmation through CodVinc, order and confirmation joined
    // as 1520-02. The link was cleared just before, or the existing document would have been the
    // reason for the refusal.
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "VALOR", "VRCONTA", "BAIXA", "FLAG"}, {"1520/1", "1520-02", "BOLETO", "5", "0", "Não", 1});
    msgs.limpa();
    EXPECT_FALSE(df::OfereceDFConf("02", "1520"));
    EXPECT_TRUE(msgs.vazio());

    // A form abandoned: "Documento fiscal não gerado".
    executa("delete from Rec where CodVinc = '1520-02'");
    resposta.reset();
    msgs.responde(BotaoMsg::Sim);
    EXPECT_FALSE(df::OfereceDFConf("02", "1520"));
    // Index 1 is the second message; the first is the question answered with Sim.
    EXPECT_EQ(msgs.textos().value(1), "Documento fiscal não gerado");
    // The installed callback refers to local variables of this test, so it is replaced by an empty
    // one before they go out of scope.
    df::InstalaAberturaDFConf({});
}

TEST_F(DFConf, ServicoRegistradoEEmissaoSemNFeRegistrada)
{
    // This must come before the registration below, since it checks the answer when no sender
    // exists: false, not an error.
    EXPECT_FALSE(df::EmiteNFe("000001"));   // nobody registered it: not sent
    df::RegistraEmiteNFe([](const QString &numero) { return numero == "000001"; });
    EXPECT_TRUE(df::EmiteNFe("000001"));
}

} // namespace
