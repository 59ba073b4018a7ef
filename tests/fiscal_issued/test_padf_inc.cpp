// The hand entry of issued documents: the printed-line limit, the lines and duplicatas
// written one at a time (each its own transaction, the number reserved), and the form
// driven offscreen (number, save checks and questions, discard, NF-e block).

#include "test_df_comum.h"

#include "fiscal_issued/padf_inc.h"
#include "fiscal_issued/padf_inc_form.h"
#include "fiscal_issued/padf_linhas.h"
#include "support/gravador_mensagens.h"
#include "fiscal_issued/registro_fiscal_emitido.h"
#include "core/menus/registro_formularios.h"
#include "core/loc/formloc.h"
#include "core/modulos/modulo_dados.h"
#include "parties/loc/tfcidadeloc.h"
#include "support/cnpj_teste.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace vx;
using namespace vx::teste;

namespace {

// Most fields of the form are reached by object name. The check does not stop the test, but it
// prints the name, so a renamed field is identified in the output.
QLineEdit *ed(QWidget &f, const char *nome)
{
    QLineEdit *e = f.findChild<QLineEdit *>(QString::fromLatin1(nome));
    EXPECT_NE(e, nullptr) << nome;
    return e;
}

// Tests here work at two levels: the df:: rules called directly with prepared values, and
// TFPADFInc driven through its fields and buttons. msgs records each message shown and supplies
// the answers to questions, so an answer has to be queued before the action that asks.
class PADFIncTeste : public DocFiscal {
protected:
    // Stored lines of a document without a header, each with `pedacos` description pieces.
    void linhas(const QString &numero, int quantas, int pedacos = 0)
    {
        // Codes run X0, X1, X2 and so on, so that the lines have different keys and none stands
        // for another. Without pieces a line takes one printed line; with one piece it takes two.
        for (int i = 0; i < quantas; ++i) {
            QStringList cols{"CODDF", "CODPROD", "PROD", "CODCOR", "CODTIPO", "QUANT", "VRLIQ", "VRBRUTO", "FLAG"};
            QVariantList vals{numero, QStringLiteral("X%1").arg(i), "PRODUTO", "001", "001", "1", "10", "10", 1};
            // Names and values are appended together, keeping each column in step with its value.
            for (int p = 1; p <= pedacos; ++p) {
                cols << QStringLiteral("DESCR%1").arg(p);
                vals << QStringLiteral("PEDACO %1").arg(p);
            }
            insere("PADFITEM", cols, vals);
        }
    }
    // A line that passes the checks and has no tax values. Two units at 50 make a total of 100.
    // The lists are stored by their leading code: "0 - Nacional" with "00 - Tributada
    // integralmente" gives CST 000, and the ICMS code becomes 01.
    df::ItemDF itemSimples(const QString &prod, const QString &descricao = QString())
    {
        df::ItemDF i;
        i.codProd = prod;
        i.prod = QStringLiteral("SAPATO ") + prod;
        i.descricao = descricao;
        i.codCor = QStringLiteral("001");
        i.codTipo = QStringLiteral("001");
        i.unid = QStringLiteral("PR");
        i.origem = QStringLiteral("0 - Nacional");
        i.tribIcms = QStringLiteral("00 - Tributada integralmente");
        i.codIcms = QStringLiteral("01 - Operações com crédito do imposto");
        i.v.quant = Fixo(2);
        i.v.vrBruto = Fixo(50);
        i.v.vrLiq = Fixo(50);
        return i;
    }
    // The order is SUFRAMA, Simples, then the maximum of printed lines, fixed at 20 for the sums
    // in these tests.
    df::LimiteLinhas limite(bool suframa = false, bool simples = false) { return {suframa, simples, 20}; }

    // The form shown and active, on a new document of that number.
    std::unique_ptr<TFPADFInc> form(const QString &numero = QStringLiteral("000001"))
    {
        auto f = std::make_unique<TFPADFInc>();
        EXPECT_TRUE(AtivaJanela(f.get()));
        f->EdCodigo->setText(numero);
        // Setting the text does not apply the field's rule; this call does, as leaving the field
        // would. If a header with the number is already stored, the rule loads it, so the form is
        // then on that document and not on a new one.
        EXPECT_TRUE(f->confereRegra(f->EdCodigo));
        return f;
    }
    // A client chosen by its code, as leaving the code field does.
    void cliente(TFPADFInc &f)
    {
        // An ASSERT in a helper leaves the helper, not the test that called it, so a failure here
        // is recorded and the test goes on.
        ed(f, "EdCodCliente")->setText(QStringLiteral("3"));
        ASSERT_TRUE(f.saiCliente());
    }
    // Fills what the save requires of a header, so that it gets as far as the lines and
    // duplicatas. The emission date and the lists keep what the form proposes for a new document.
    void cabecalhoCompleto(TFPADFInc &f)
    {
        ed(f, "MEdCFOP1")->setText(QStringLiteral("5.101"));
        ed(f, "EdCFOPDescr")->setText(QStringLiteral("VENDA"));
        cliente(f);
        ed(f, "EdTransp")->setText(QStringLiteral("O MESMO"));
        ed(f, "IEdQtVol")->setText(QStringLiteral("2"));
        ed(f, "EdEspecie")->setText(QStringLiteral("CAIXA"));
        ed(f, "REdPesoBruto")->setText(QStringLiteral("1,000"));
    }
    // Goes through the panel's own button, so the form's totals and line count follow, unlike a
    // direct call to df::GravaItem. The gross and net prices are given the same value, which means
    // no discount.
    void acrescentaItem(TFPADFInc &f, const QString &prod, const QString &descr, const QString &quant,
                        const QString &vrLiq)
    {
        ed(f, "EdCodProd")->setText(prod);
        ed(f, "EdProd")->setText(QStringLiteral("SAPATO ") + prod);
        ed(f, "EdCodCor")->setText(QStringLiteral("001"));
        ed(f, "EdCodTipo")->setText(QStringLiteral("001"));
        ed(f, "EdDescr")->setText(descr);
        ed(f, "REdQuant")->setText(quant);
        ed(f, "REdVrBruto")->setText(vrLiq);
        ed(f, "REdVrLiq")->setText(vrLiq);
        msgs.responde(BotaoMsg::Nao);   // "Lançar outro item ?"
        // click() does nothing on a disabled button, and filling the fields from code need not
        // enable it as typing would.
        f.BtnAcresItem->setEnabled(true);
        f.BtnAcresItem->click();
    }
    // Only the code and the value vary; the due date is fixed because no caller depends on it. As
    // with the item, the button is enabled by hand and the answer queued before the click.
    void acrescentaDuplicata(TFPADFInc &f, const QString &codigo, const QString &valor)
    {
        ed(f, "EdDupCodigo")->setText(codigo);
        ed(f, "MEdDupDtVenc")->setText(QStringLiteral("01/04/24"));
        ed(f, "REdDupValor")->setText(valor);
        msgs.responde(BotaoMsg::Nao);   // "Lançar outra duplicata ?"
        f.BtnAcresDup->setEnabled(true);
        f.BtnAcresDup->click();
    }
};


// --- Printed lines --------------------------------------------------------------------------

TEST_F(PADFIncTeste, LinhasNecessariasPorDescricaoSuframaESimples)
{
    // A line costs one printed line plus one for each piece of 50 characters that is not blank: 40
    // characters give 1 + 1 = 2, 60 give 1 + 2 = 3, and 250 give 1 + 5 = 6. SUFRAMA alone adds
    // four and Simples alone adds two, so 40 characters cost 6 and 4.
    const QString d40(40, QLatin1Char('A')), d60(60, QLatin1Char('B')), d250(250, QLatin1Char('C'));
    const struct {
        QString descr;
        bool suframa, simples;
        int linhas;
    } casos[] = {
        {QString(), false, false, 1},        {d40, false, false, 2},  {d60, false, false, 3},
        {d250, false, false, 6},             {d40, true, false, 6},   {d40, false, true, 4},
        {d40, true, true, 8},                // SUFRAMA with Simples: six lines more
        {QString(50, QLatin1Char(' ')) + QStringLiteral("X"), false, false, 2},   // a blank piece counts nothing
    };
    for (const auto &c : casos)
        EXPECT_EQ(df::LinhasNecessarias(c.descr, c.suframa, c.simples), c.linhas) << c.descr.size() << c.suframa << c.simples;
}

TEST_F(PADFIncTeste, LinhaQueExcedeOLimiteDeLinhasImpressasERecusada)
{
    linhas("000001", 9, 1);   // 9 lines of 2 printed lines: 18 used
    EXPECT_EQ(df::LinhasUsadas("000001"), 18);
    // 60 characters need 1 + 2 = 3 lines, and 18 + 3 = 21 passes the limit of 20.
    EXPECT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P1", QString(60, QLatin1Char('D'))), limite(), true)),
              ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), "Já foram incluidas 18 linhas nos itens.\rO item atual requer mais 3 linha(s).\r\r"
                            " Seu Documento Fiscal está configurado para aceitar apenas 20 linhas para os itens.\r\r"
                            "Inclusão do item atual cancelada.");
    // The refused line was not written; the nine prepared ones are all there is.
    EXPECT_EQ(df::ContaItens("000001"), 9);
    msgs.limpa();
    // 40 characters need two lines, and 18 + 2 = 20 is accepted: the limit itself may be reached.
    EXPECT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P1", QString(40, QLatin1Char('D'))), limite(), true)),
              ResultadoRegra::Feito);
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(df::LinhasUsadas("000001"), 20);
}

TEST_F(PADFIncTeste, SuframaComSimplesPedeSeisLinhasAMais)
{
    linhas("000001", 13);   // 13 lines used
    // 1 + 6 = 7 lines needed: 20 fits; the line itself then uses 1, and 14 + 7 does not
    EXPECT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P1"), limite(true, true), true)), ResultadoRegra::Feito);
    // The six extra lines are room demanded when a line is checked, not lines it is stored with.
    // That is why the first save moved the used count from 13 to 14 and not to 20.
    EXPECT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P2"), limite(true, true), true)), ResultadoRegra::Recusado);
    EXPECT_TRUE(msgs.unica().contains("O item atual requer mais 7 linha(s)."));
}

// --- A line's values ------------------------------------------------------------------------

TEST_F(PADFIncTeste, ImpostoDeValorZeroDeixaBaseEAliquotaVazias)
{
    df::ItemDF semIcms = itemSimples("P1");
    semIcms.v.nBase = Fixo(100);   // a base typed, rate zero: no ICMS value
    semIcms.v.baseIpi = Fixo(100); // IPI base, every IPI rate zero
    // The counterpart with real rates: 17 per cent on 100 and IPI of 10 per cent on 100. Both
    // taxes have a value, so base, rate and code must all be stored.
    df::ItemDF comIcms = itemSimples("P2");
    comIcms.v.nBase = Fixo(100);
    comIcms.v.nAliq = Fixo(17);
    comIcms.v.baseIpi = Fixo(100);
    comIcms.v.nIpi = Fixo(10);
    comIcms.codIpi = QStringLiteral("01 - Operações com crédito do imposto");
    ASSERT_EQ(Mostrado(df::GravaItem("000001", semIcms, limite(), true)), ResultadoRegra::Feito);
    ASSERT_EQ(Mostrado(df::GravaItem("000001", comIcms, limite(), true)), ResultadoRegra::Feito);
    // The coalesce turns null into 'vazio', which tells a column left empty from one holding zero.
    // For P1 the typed bases of 100 are dropped because the tax comes to zero; CST and the ICMS
    // code are stored all the same.
    EXPECT_EQ(coluna("select CodProd, coalesce(cast(NBaseICMS as varchar(20)), 'vazio'), coalesce(cast(NICMS as varchar(20)), 'vazio'), "
                     "coalesce(CodIPI, 'vazio'), coalesce(cast(BaseIPI as varchar(20)), 'vazio'), CST, CodICMS "
                     "from PADFItem where Flag <> 3 order by CodProd"),
              (QStringList{"P1|vazio|vazio|vazio|vazio|000|01", "P2|100.0000|17.0000|01|100.0000|000|01"}));
}

TEST_F(PADFIncTeste, MesmaChaveSubstituiALinhaContandoSuasLinhasEntreAsUsadas)
{
    linhas("000001", 8, 1);   // 16 used
    // Saved under "p1" in lower case, so that the next save, as "P1", tests whether the key
    // ignores case.
    ASSERT_EQ(Mostrado(df::GravaItem("000001", itemSimples("p1", QString(60, QLatin1Char('D'))), limite(), true)),
              ResultadoRegra::Feito);   // 16 + 3 = 19
    // the same product, colour and type (other case) replaces it; its own 3 lines count as used
    df::ItemDF outra = itemSimples("P1", QStringLiteral("CURTA"));
    // A different quantity, which would show in the stored row if the refused replacement had been
    // written after all.
    outra.v.quant = Fixo(5);
    EXPECT_EQ(Mostrado(df::GravaItem("000001", outra, limite(), true)), ResultadoRegra::Recusado);   // 19 + 2 > 20
    // Compared through upper(), the row is found whichever case the code was stored in. The
    // quantity is still the 2 of itemSimples.
    EXPECT_EQ(coluna("select Quant from PADFItem where Flag <> 3 and upper(CodProd) = 'P1'"), QStringList{"2,00"});
}

// --- The number reserved --------------------------------------------------------------------

TEST_F(PADFIncTeste, NumeroComLinhaGuardadaNaoVaiParaODocumentoDaConfirmacao)
{
    // This leaves a line with no header. The number must count as taken all the same, or the
    // confirmed document would end up owning a line that belongs to the unfinished one.
    ASSERT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P1"), limite(), true)), ResultadoRegra::Feito);
    df::DadosDFConf d = dadosForm(QStringLiteral("000001"));
    // The save stops instead of moving on by itself: it puts the next number in d and leaves the
    // caller to confirm, so no header is written.
    EXPECT_EQ(grava(d), Desfecho::Parar);
    EXPECT_EQ(d.numero, "000002");
    EXPECT_EQ(conta("PADF"), 0);
}

TEST_F(PADFIncTeste, NumeroTomadoPorOutroDocumentoRecusaLinhaEDuplicata)
{
    insere("PADF", {"CODIGO", "UTIL", "FLAG"}, {"000001", "Sim", 1});   // another station's document
    // The last argument says that the document is new. A stored header with the number then means
    // somebody else has it, and the line is refused; the same holds for the duplicata below.
    EXPECT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P1"), limite(), true)), ResultadoRegra::Recusado);
    df::DuplicataDF dup;
    dup.codigo = QStringLiteral("000001/1");
    dup.emissao = dup.vencimento = QDate(2024, 3, 1);
    dup.valor = Fixo(10);
    EXPECT_EQ(Mostrado(df::GravaDuplicata("000001", dup, true)), ResultadoRegra::Recusado);
    // Both refusals give the same message, so the list is that text twice.
    EXPECT_EQ(msgs.textos(), (QStringList(2, QString::fromUtf8(df::MsgNumeroTomado))));
    EXPECT_EQ(conta("PADFItem") + conta("Rec"), 0);
    // the document loaded on the form takes them
    EXPECT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P1"), limite(), false)), ResultadoRegra::Feito);
}

// --- Duplicatas -----------------------------------------------------------------------------

TEST_F(PADFIncTeste, DuplicataQuitadaOuComParcialNuncaEReabertaNemExcluida)
{
    // Three signs that money has come in, each enough by itself: the receivable settled, an amount
    // on account in its own row, or a payment row in RecPC. An empty motivo means that the reason
    // in the message is not compared for that case.
    const struct {
        const char *baixa;
        const char *vrConta;
        bool parcial;
        const char *motivo;
    } casos[] = {
        {"Sim", "0", false, ""},
        {"Não", "5", false, ""},
        {"Não", "0", true, "Documento já recebeu valor por conta."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.baixa) + c.vrConta);
        // The cases all use the code 000001/1, so the payment and the receivable of the previous
        // one have to go first.
        executa("delete from RecPC");
        executa("delete from Rec");
        insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRLIQ", "BAIXA", "VRCONTA", "FLAG"},
               {"000001/1", "000001", "Duplicata", QDate(2024, 3, 1), QDate(2024, 4, 1), "50", "50", c.baixa, c.vrConta, 1});
        if (c.parcial)
            insere("RECPC", {"CODDOC", "DATA", "VALOR", "FLAG"}, {"000001/1", QDate(2024, 3, 10), "5", 1});
        msgs.limpa();
        // The due date and value differ from the stored row, so a change that slipped through
        // would be seen in the final query.
        df::DuplicataDF d;
        d.codigo = QStringLiteral("000001/1");
        d.emissao = QDate(2024, 3, 1);
        d.vencimento = QDate(2024, 5, 1);
        d.valor = Fixo(80);
        EXPECT_EQ(Mostrado(df::GravaDuplicata("000001", d, true)), ResultadoRegra::Recusado);
        EXPECT_EQ(Mostrado(df::ExcluiDuplicata("000001", "000001/1")), ResultadoRegra::Recusado);
        // One message for the refused change and one for the refused deletion, in that order.
        EXPECT_EQ(msgs.textos().size(), 2);
        EXPECT_TRUE(msgs.textos().value(0).endsWith("Alteração da duplicata negada!"));
        EXPECT_TRUE(msgs.textos().value(1).endsWith("Exclusão da duplicata negada!"));
        if (*c.motivo) {
            EXPECT_TRUE(msgs.textos().value(1).contains(QString::fromUtf8(c.motivo)));
        }
        // Flag is read too: a deleted row is marked with 3, so 1 shows that the receivable was
        // neither altered nor removed.
        EXPECT_EQ(coluna("select Valor, DtVenc, Flag from Rec"), QStringList{"50,00|2024-04-01|1"});
        EXPECT_EQ(conta("RecPC"), c.parcial ? 1 : 0);
    }
}

TEST_F(PADFIncTeste, DuplicataAbertaEAlteradaPeloMesmoCodigoEExcluida)
{
    df::DuplicataDF d;
    d.codigo = QStringLiteral("A1");
    d.emissao = QDate(2024, 3, 1);
    d.vencimento = QDate(2024, 4, 1);
    d.valor = Fixo(60);
    d.jrMes = Fixo(3);
    ASSERT_EQ(Mostrado(df::GravaDuplicata("000001", d, true)), ResultadoRegra::Feito);
    // The code differs in case only, so this must alter the first duplicata and not add a second.
    // The row keeps its code as A1.
    d.codigo = QStringLiteral("a1");
    d.valor = Fixo(90);
    ASSERT_EQ(Mostrado(df::GravaDuplicata("000001", d, true)), ResultadoRegra::Feito);
    // The net value follows the new value, and the interest is worked out again: 3 per cent of
    // 90,00 is 2,70 a month, and a thirtieth of that is the 0,09 stored.
    EXPECT_EQ(coluna("select Codigo, Valor, VrLiq, VrJuro, Baixa from Rec where Flag <> 3"),
              QStringList{"A1|90,00|90,00|0,09|Não"});
    // a code of another document's receivable is refused
    df::DuplicataDF outra = d;
    // Codes are shared by all documents, so 000002 cannot take over a receivable that belongs to
    // 000001, even with valid data.
    EXPECT_EQ(Mostrado(df::GravaDuplicata("000002", outra, true)), ResultadoRegra::Recusado);
    EXPECT_EQ(Mostrado(df::ExcluiDuplicata("000001", "A1")), ResultadoRegra::Feito);
    EXPECT_EQ(conta("Rec"), 0);
}

// --- The form -------------------------------------------------------------------------------

TEST_F(PADFIncTeste, NumeroForaDoAIDFERecusadoEPropoeOProximo)
{
    // Created here and not by form(), which expects the number to be accepted.
    auto f = std::make_unique<TFPADFInc>();
    ASSERT_TRUE(AtivaJanela(f.get()));
    EXPECT_EQ(f->EdCodigo->text(), "000001");
    // The number lies outside the range in the test data. The refusal must also put the proposed
    // number back, so that the form is not left on one that cannot be used.
    f->EdCodigo->setText("10");
    EXPECT_FALSE(f->confereRegra(f->EdCodigo));
    EXPECT_EQ(msgs.unica(), "Documento fiscal não informado no AIDF");
    EXPECT_EQ(f->EdCodigo->text(), "000001");
    EXPECT_FALSE(f->documentoCarregado());
    // letters or nothing are refused too
    msgs.limpa();
    f->EdCodigo->setText("");
    EXPECT_FALSE(f->confereRegra(f->EdCodigo));
    EXPECT_EQ(msgs.unica(), "Tem que ser informado número do documento fiscal");
}

TEST_F(PADFIncTeste, GravacaoRecusaNaOrdemComPaginaECampo)
{
    auto f = form();
    TFPADFInc &u = *f;
    const std::function<void()> nada = [] {};
    // The steps share one form, and each mends what the previous one was refused for. That proves
    // the order of the checks as well as their texts: a check moved earlier or later would answer
    // in the wrong step. Each refusal also opens a page and focuses a field.
    const struct {
        std::function<void()> antes;
        const char *msg;
        int pagina;
        const char *campo;
    } passos[] = {
        {nada, "Tem que ser informado CFOP", 0, "MEdCFOP1"},
        {[&] { ed(u, "MEdCFOP1")->setText("5.101"); ed(u, "EdCFOPDescr")->clear(); }, "Tem que ser informado descrição da natureza da operação", 0, "EdCFOPDescr"},
        {[&] { ed(u, "EdCFOPDescr")->setText("VENDA"); ed(u, "MEdDtEmissao")->setText("  /  /  "); }, "Tem que ser informado data de emissão", 0,
         "MEdDtEmissao"},
        {[&] { ed(u, "MEdDtEmissao")->setText("01/03/24"); }, "Tem que ser informado nome do cliente", 1, "EdCodCliente"},
        {[&] { ed(u, "EdCodCliente")->setText("3"); ed(u, "EdCliente")->setText("X"); }, "Tem que ser informado endereço do cliente\r\rOs dados do cliente são alterados em Cliente > Pessoa Jurídica > Alterar...", 1,
         "EdCodCliente"},
        {[&] { ed(u, "EdEnder")->setText("RUA"); }, "Tem que ser informado cidade do cliente\r\rOs dados do cliente são alterados em Cliente > Pessoa Jurídica > Alterar...", 1,
         "EdCodCliente"},
        {[&] { ed(u, "EdCidade")->setText("FORTALEZA"); }, "Tem que ser informado estado do cliente\r\rOs dados do cliente são alterados em Cliente > Pessoa Jurídica > Alterar...", 1,
         "EdCodCliente"},
        {[&] { ed(u, "EdUF")->setText("CE"); }, "Não foi informado CNPJ do cliente\r\rDeseja continuar a gravação ?", 1, "EdCodCliente"},
        {[&] { ed(u, "MEdCNPJ_CPF")->setText("12.345.678/0001-95"); }, "Não foi informado CGF do cliente\r\rDeseja continuar a gravação ?",
         1, "EdCodCliente"},
        {[&] { ed(u, "EdCGF")->setText("06.1"); }, "Não foi informado \"Item\" no Documento Fiscal.\r\rDeseja continuar gravação ?", 2,
         "EdCodProd"},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.msg);
        p.antes();
        msgs.limpa();
        // Needed by the last three steps, which ask instead of refusing. "Não" ends the save there
        // and sends the user to the field in question.
        msgs.responde(BotaoMsg::Nao);
        // Enabled on each pass, since click() on a disabled button would do nothing and the step
        // would see no message.
        f->BtnGravar->setEnabled(true);
        f->BtnGravar->click();
        EXPECT_EQ(msgs.textos().value(0), QString::fromUtf8(p.msg));
        EXPECT_EQ(f->PagCtrl->currentIndex(), p.pagina);
        // focusWidget() is null when nothing has the focus; the empty text then fails the
        // comparison instead of crashing the test.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), p.campo);
    }
    msgs.limpa();
    EXPECT_EQ(conta("PADF"), 0);
}

TEST_F(PADFIncTeste, VinteEUmProdutosNumDocumentoDeVinteSaoRecusados)
{
    // Stored before the form opens, so that it finds the lines when it takes the number. They have
    // no description, and putting them straight into the table gets past the limit that
    // df::GravaItem would apply.
    linhas("000001", 21);
    auto f = form();
    cabecalhoCompleto(*f);
    msgs.limpa();
    f->BtnGravar->setEnabled(true);
    f->BtnGravar->click();
    // A single message: with lines present the question about a missing item is not asked, and the
    // count ends the save before the duplicatas are looked at.
    EXPECT_EQ(msgs.unica(), "Foram detectados 21 produtos.  Seu Documento Fiscal está configurado para aceitar apenas 20 "
                            "produto(s).  Gravação cancelada.");
    EXPECT_EQ(f->PagCtrl->currentIndex(), df::PgItens);
    EXPECT_EQ(conta("PADF"), 0);
    // The label shows four digits, and it counts the lines found in the database, not just those
    // added in this form.
    EXPECT_EQ(f->findChild<QLabel *>("LblTotalItens")->text(), "Total de Itens : 0021");
}

TEST_F(PADFIncTeste, SeteDuplicatasNumDocumentoDeSeisSaoRecusadas)
{
    // CODVINC ties each receivable to the document, and TIPO makes it a duplicata. No due date is
    // needed, as the save is stopped by their number.
    for (int i = 1; i <= 7; ++i)
        insere("REC", {"CODIGO", "CODVINC", "TIPO", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
               {QStringLiteral("000001/%1").arg(i), "000001", "Duplicata", "10", "0", "Não", 1});
    auto f = form();
    cabecalhoCompleto(*f);
    msgs.limpa();
    // The document has no lines, so the save asks about that first; "Sim" lets it go on to count
    // the duplicatas.
    msgs.responde(BotaoMsg::Sim);   // no item
    f->BtnGravar->setEnabled(true);
    f->BtnGravar->click();
    EXPECT_EQ(msgs.textos(), (QStringList{"Não foi informado \"Item\" no Documento Fiscal.\r\rDeseja continuar gravação ?",
                                          "Foram detectadas 7 Duplicatas.  Seu Documento Fiscal está configurado para "
                                          "aceitar apenas 6 duplicata(s).  Gravação cancelada."}));
    EXPECT_EQ(f->PagCtrl->currentIndex(), df::PgDuplicatas);
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), "BtnGerar");
    EXPECT_EQ(conta("PADF"), 0);
}

TEST_F(PADFIncTeste, DuplicatasDiferentesDoTotalPerguntamAntesDeGravar)
{
    auto f = form();
    cabecalhoCompleto(*f);
    // The tax fields are filled to be followed into the header: 17 per cent of 100,00 is the 17,00
    // expected in NVrICMS.
    ed(*f, "REdNBaseICMS")->setText("100,00");
    ed(*f, "REdNICMS")->setText("17,00");
    // Two units at 50,00 make the document 100,00, while the duplicata below is for 90,00. The
    // difference of 10,00 is what raises the question.
    acrescentaItem(*f, "P1", "COURO", "2,00", "50,00");
    acrescentaDuplicata(*f, "000001/1", "90,00");
    // Adding the line has already updated the total; it is not left for the save to work out.
    EXPECT_EQ(ed(*f, "REdVrDF")->text(), "100,00");
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    f->BtnGravar->setEnabled(true);
    f->BtnGravar->click();
    EXPECT_EQ(msgs.unica(), "Valor total da(s) duplicata(s) : 90,00\rValor total documento fiscal : 100,00\r\r"
                            "Valor total da(s) duplicata(s) está diferente do Valor total documento fiscal.\r\r"
                            "Deseja continuar gravação ?");
    // "Não" leads to the page where the difference can be corrected, and no header is written.
    EXPECT_EQ(f->PagCtrl->currentIndex(), df::PgDuplicatas);
    EXPECT_EQ(conta("PADF"), 0);
    // "Sim" saves; the listing is offered
    msgs.limpa();
    // The answers are used in the order asked: go on with the different total, then do not list
    // the document.
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
    f->BtnGravar->click();
    EXPECT_EQ(msgs.textos().value(1), "Lista Documento Fiscal ?");
    EXPECT_EQ(coluna("select Codigo, Util, Operacao, CFOP1, Cliente, Valor, NVrICMS, QtVol from PADF where Flag <> 3"),
              QStringList{"000001|Sim|03|5.101|CALCADOS DO CLIENTE LTDA|100,00|17,00|2"});
    EXPECT_EQ(f->EdCodigo->text(), "000002");   // a new document
}

TEST_F(PADFIncTeste, NFeEmitidaRecusaAlteracaoEOfereceODANFE)
{
    // The control table is changed first and then read again, before the form exists, so that the
    // form works in NF-e mode.
    executa("update CONTROLE set NFE_USE = 'Sim'");
    relerControle();
    // A stored document with PRINT at "Sim" is, in NF-e mode, one already issued.
    insere("PADF", {"CODIGO", "UTIL", "PRINT", "OPERACAO", "FLAG"}, {"000005", "Sim", "Sim", "03", 1});
    auto f = std::make_unique<TFPADFInc>();
    ASSERT_TRUE(AtivaJanela(f.get()));
    QStringList danfes;
    // Takes the place of the DANFE printing and notes the number asked for, so nothing is printed.
    f->imprimeDANFE = [&danfes](const QString &n) {
        danfes << n;
        return true;
    };
    // The change is refused whichever answer is given; the answer decides only about the DANFE.
    // After both passes the list must therefore hold one number, in its six-digit form although
    // "5" was typed.
    for (BotaoMsg resposta : {BotaoMsg::Nao, BotaoMsg::Sim}) {
        msgs.limpa();
        msgs.responde(resposta);
        f->EdCodigo->setText("5");
        EXPECT_FALSE(f->confereRegra(f->EdCodigo));
        EXPECT_EQ(msgs.unica(), "NF-e já emitida! Alteração do documento fiscal negada!\r\rDeseja reimprimir DANFE ?");
        EXPECT_FALSE(f->documentoCarregado());
        // The form does not stay on the refused number; it proposes the one after the highest
        // stored.
        EXPECT_EQ(f->EdCodigo->text(), "000006");
    }
    EXPECT_EQ(danfes, QStringList{"000005"});
}

TEST_F(PADFIncTeste, AbandonarDocumentoNovoPerguntaEExcluiOQueFoiGuardado)
{
    auto f = form();
    // The document is new, so the line and the duplicata added next are stored with no header to
    // hold them. Those are the rows that discarding has to remove.
    cliente(*f);
    acrescentaItem(*f, "P1", "COURO", "1,00", "50,00");
    acrescentaDuplicata(*f, "000001/1", "50,00");
    ASSERT_EQ(conta("PADFItem"), 1);
    ASSERT_EQ(conta("Rec"), 1);
    const QString pergunta = "Deseja cancelar documento atual e excluir dados já armazenados ?";
    // "Não": the form stays on the document, page 0
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    // Another page is opened first, so that the return to page 0 after "Não" can be seen.
    f->PagCtrl->setCurrentIndex(df::PgTransp);
    f->BtnAbandonar->click();
    EXPECT_EQ(msgs.unica(), pergunta);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->PagCtrl->currentIndex(), 0);
    // a partial payment meanwhile: nothing is removed, the form stays
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "FLAG"}, {"000001/1", QDate(2024, 3, 10), "5", 1});
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f->BtnAbandonar->click();
    EXPECT_EQ(msgs.textos().value(0), pergunta);
    EXPECT_TRUE(msgs.textos().value(1).contains("Documento já recebeu valor por conta."));
    EXPECT_TRUE(f->isVisible());
    // One line, one receivable and one payment make 3. The line could have been deleted by itself,
    // but the discard is all or nothing, so the duplicata that cannot go keeps it too.
    EXPECT_EQ(conta("PADFItem") + conta("Rec") + conta("RecPC"), 3);
    // "Sim" without it: everything stored goes, together
    executa("delete from RecPC");
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f->BtnAbandonar->click();
    EXPECT_EQ(msgs.unica(), pergunta);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(conta("PADFItem") + conta("Rec"), 0);
    // The line is marked with Flag 3, not physically deleted; the count of zero just above leaves
    // such rows out.
    EXPECT_EQ(valorNoBanco("select count(*) from PADFItem where Flag = 3").toInt(), 1);
}

TEST_F(PADFIncTeste, DescricaoDoCFOPCortadaEm60NoModoNFe)
{
    executa("update CONTROLE set NFE_USE = 'Sim'");
    relerControle();
    auto f = form();
    const QString longa = QString(80, QLatin1Char('V'));
    ed(*f, "EdCFOPDescr")->setText(longa);
    msgs.limpa();
    // The first check cuts the text and still returns false, keeping the user on the field to read
    // the result. The second finds 60 characters, within the limit, and passes without a message.
    EXPECT_FALSE(f->confereRegra(ed(*f, "EdCFOPDescr")));
    EXPECT_EQ(msgs.unica(), "A quantidade de caracteres na descrição do CFOP está com 80.\rO máximo de caracteres permitido é 60"
                            "\r\rDescrição do CFOP será redimencionada\rPor favor, verique a nova descrição");
    EXPECT_EQ(ed(*f, "EdCFOPDescr")->text(), longa.left(60));
    msgs.limpa();
    EXPECT_TRUE(f->confereRegra(ed(*f, "EdCFOPDescr")));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(PADFIncTeste, DocumentoGravadoRecarregaEAbandonaSemPerguntar)
{
    auto f = form();
    cabecalhoCompleto(*f);
    // 60 characters, more than one description column holds: the stored line must have 50 in
    // Descr1 and the other 10 in Descr2.
    acrescentaItem(*f, "P1", QString(60, QLatin1Char('D')), "2,00", "50,00");
    acrescentaDuplicata(*f, "000001/1", "100,00");
    msgs.limpa();
    // One answer is enough: there is a line, and the duplicata of 100,00 equals 2 times 50,00, so
    // the save has nothing else to ask.
    msgs.responde(BotaoMsg::Nao);   // "Lista Documento Fiscal ?"
    f->BtnGravar->setEnabled(true);
    f->BtnGravar->click();
    ASSERT_EQ(msgs.unica(), "Lista Documento Fiscal ?");
    EXPECT_EQ(coluna("select Descr1, Descr2 from PADFItem where Flag <> 3"),
              QStringList{QString(50, QLatin1Char('D')) + "|" + QString(10, QLatin1Char('D'))});
    // typing the number loads it
    f->EdCodigo->setText("1");
    EXPECT_TRUE(f->confereRegra(f->EdCodigo));
    EXPECT_TRUE(f->documentoCarregado());
    EXPECT_EQ(ed(*f, "EdCliente")->text(), "CALCADOS DO CLIENTE LTDA");
    // The total comes back from storage, since the form had moved on to a new document after the
    // save.
    EXPECT_EQ(ed(*f, "REdVrDF")->text(), "100,00");
    EXPECT_TRUE(f->BtnCorrecao->isEnabled());
    msgs.limpa();
    // A loaded document has its header stored, so leaving it discards nothing: no question is
    // asked, and the header is still counted below.
    f->BtnAbandonar->click();
    EXPECT_TRUE(msgs.vazio());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(conta("PADF"), 1);
}

TEST_F(PADFIncTeste, PainelDoItemPreenchidoDoEstoqueEDepoisDaLinhaGuardada)
{
    // The values are unlike those of itemSimples, so that each field of the panel shows whether it
    // came from the stock or from the stored line.
    executa("update PAEstoque set Descr2 = '/SOLA', CFOP = '5.102', NCM = '64039900', CST = '110', CodICMS = '02', "
            "ATipoICMS = '03', CodIPI = '03', VrVenda = 45.5, AICMSAgre = 30 where CodProd = 'P1'");
    auto f = form();
    // The lists are compared by their first two characters. An origin has a code of one digit, so
    // "1 - ..." is compared as "1 ", with the space.
    auto combo = [&f](const char *nome) { return f->findChild<QComboBox *>(nome)->currentText().left(2); };
    ed(*f, "EdCodProd")->setText("P1");
    ed(*f, "EdCodCor")->setText("001");
    ed(*f, "EdCodTipo")->setText("001");
    ASSERT_TRUE(f->entraPainelItem());
    EXPECT_EQ(ed(*f, "EdProd")->text(), "SAPATO P1");
    // The two description columns are joined with nothing between them; the slash belongs to the
    // stored text.
    EXPECT_EQ(ed(*f, "EdDescr")->text(), "COURO/SOLA");
    EXPECT_EQ(ed(*f, "EdCF")->text(), "6403");
    EXPECT_EQ(ed(*f, "MEdCFOP")->text(), "5.102");
    EXPECT_EQ(ed(*f, "EdNCM")->text(), "64039900");
    EXPECT_EQ(ed(*f, "REdPesoBrutoUn")->text(), "0,500");
    // The stock has one selling price, and it fills both the gross and the net price.
    EXPECT_EQ(ed(*f, "REdVrBruto")->text(), "45,50");
    EXPECT_EQ(ed(*f, "REdVrLiq")->text(), "45,50");
    EXPECT_EQ(ed(*f, "REdAICMSAgre")->text(), "30,00");
    EXPECT_EQ(f->findChild<QComboBox *>("CBoxUnid")->currentText(), "PR");
    // CST 110 is taken apart: its first digit is the origin, 1, and the other two are the ICMS
    // taxation, 10. The remaining lists come from columns of their own.
    EXPECT_EQ((QStringList{combo("CBoxOrigem"), combo("CBoxTribICMS"), combo("CBoxCodICMS"), combo("CBoxATipoICMS"),
                           combo("CBoxCodIPI")}),
              (QStringList{"1 ", "10", "02", "03", "03"}));
    // the document's own line of that key wins
    df::ItemDF i = itemSimples("P1", QStringLiteral("FORRO"));
    // A quantity of 3 at 50 gives the 150,00 expected in the panel, which the stock price of 45,50
    // could not.
    i.v.quant = Fixo(3);
    ASSERT_EQ(Mostrado(df::GravaItem("000001", i, limite(), true)), ResultadoRegra::Feito);
    ASSERT_TRUE(f->entraPainelItem());
    EXPECT_EQ(ed(*f, "EdDescr")->text(), "FORRO");
    EXPECT_EQ(ed(*f, "REdQuant")->text(), "3,00");
    EXPECT_EQ(ed(*f, "REdTotalLiq")->text(), "150,00");
    EXPECT_EQ((QStringList{combo("CBoxOrigem"), combo("CBoxTribICMS"), combo("CBoxCodICMS")}),
              (QStringList{"0 ", "00", "01"}));
    // a panel without the type is refused
    msgs.limpa();
    // Product, colour and type together are the key of a line, so without the type there is
    // nothing to look up.
    ed(*f, "EdCodTipo")->clear();
    EXPECT_FALSE(f->entraPainelItem());
    EXPECT_EQ(msgs.unica(), "Tem que ser informado tipo");
}

TEST_F(PADFIncTeste, EliminarItemRespondendoNaoAindaLimpaEPergunta)
{
    auto f = form();
    acrescentaItem(*f, "P1", "COURO", "1,00", "50,00");
    msgs.limpa();
    // The first answer refuses the deletion and the second declines another item. Both questions
    // are asked even so: refusing the deletion does not end the sequence.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Nao});
    // Typed over the panel without being added. The question must still name P1, the line selected
    // for deletion, and the typed code must be cleared afterwards.
    ed(*f, "EdCodProd")->setText("P9");
    f->BtnElimItem->click();
    EXPECT_EQ(msgs.textos(), (QStringList{"Produto : P1 - SAPATO P1\rCor : 001\rTipo : 001\r\rConfirma Exclusão ?",
                                          "Lançar outro item ?"}));
    EXPECT_EQ(ed(*f, "EdCodProd")->text(), "");
    // The second answer picks the page: "Não" goes on to the totals, and "Sim", further down,
    // returns to the product.
    EXPECT_EQ(f->PagCtrl->currentIndex(), df::PgTotais);
    EXPECT_EQ(conta("PADFItem"), 1);
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    f->BtnElimItem->click();
    EXPECT_EQ(conta("PADFItem"), 0);
    EXPECT_EQ(f->PagCtrl->currentIndex(), df::PgProduto);
    EXPECT_EQ(f->findChild<QLabel *>("LblTotalItens")->text(), "Total de Itens : 0000");
    // With the last line gone there is nothing left to delete, so the button goes off with the
    // count.
    EXPECT_FALSE(f->BtnElimItem->isEnabled());
}

TEST_F(PADFIncTeste, ExcluirECorrecaoDoDocumentoCarregado)
{
    insere("PADF", {"CODIGO", "UTIL", "OPERACAO", "CLIENTE", "PJ", "FLAG"}, {"000001", "Sim", "03", "CLIENTE", "Sim", 1});
    // The header is already stored, so the line is saved as belonging to a loaded document; as a
    // new one it would be refused because the number is taken.
    ASSERT_EQ(Mostrado(df::GravaItem("000001", itemSimples("P1"), limite(), false)), ResultadoRegra::Feito);
    auto f = form();
    // The number given by form() has a header, so it loads the document instead of starting one,
    // and the correction and delete buttons act on it.
    ASSERT_TRUE(f->documentoCarregado());
    QStringList cartas;
    // Stands in for opening the letter's window and records the number that the button passes on.
    f->abreCarta = [&cartas](const QString &n) { cartas << n; };
    f->BtnCorrecao->click();
    EXPECT_EQ(cartas, QStringList{"000001"});
    EXPECT_FALSE(f->documentoCarregado());   // a new document follows
    // loaded again and deleted, lines with it
    f->EdCodigo->setText("1");
    ASSERT_TRUE(f->confereRegra(f->EdCodigo));
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f->BtnExcluir->click();
    EXPECT_EQ(msgs.unica(), "Deseja excluir documento atual ?");
    EXPECT_EQ(conta("PADF") + conta("PADFItem"), 0);
    // With the document deleted its number is free again, and the form proposes it for the next
    // one.
    EXPECT_EQ(f->EdCodigo->text(), "000001");
}

TEST_F(PADFIncTeste, RegistroHabilitaOItemDeMenuDaEntradaManual)
{
    // The menu finds the form by its class name, so the name used in the registration must match
    // this text exactly.
    RegistraFormulariosFiscalEmitido();
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFPADFInc")));
}

TEST_F(PADFIncTeste, DescarteApagaODocumentoDoFormularioNaoONumeroRedigitado)
{
    auto f = form();
    acrescentaItem(*f, "P1", "COURO", "1,00", "50,00");
    // These lines have no header either, so nothing but the number tells them from the form's own.
    linhas("000002", 1);   // another station's unfinished document
    f->EdCodigo->setText("000002");   // retyped, not left
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f->BtnAbandonar->click();
    EXPECT_EQ(msgs.unica(), "Deseja cancelar documento atual e excluir dados já armazenados ?");
    // The discard follows the number the form had accepted, 000001, and not the text now in the
    // field. Going by the text would have deleted the other station's line and left its own
    // behind.
    EXPECT_EQ(coluna("select CodDF from PADFItem where Flag <> 3"), QStringList{"000002"});
}

TEST_F(PADFIncTeste, DocumentoCanceladoGravaSemConferenciasESegundaGravacaoEditaOCabecalho)
{
    df::DadosPADFInc d;
    d.numero = QStringLiteral("000001");
    // For a cancelled document the usual checks do not apply: there is no client, CFOP, line or
    // duplicata here, and the save neither refuses nor asks. With no question to ask, the empty
    // callbacks are enough.
    d.operacao = QStringLiteral("08 - DF cancelados");
    d.dtEmissao = QDate(2024, 3, 1);
    d.obs = QString(60, QLatin1Char('O'));
    ASSERT_EQ(df::GravaPADFInc(d, false, {}, {}), ResultadoRegra::Feito);
    EXPECT_TRUE(msgs.vazio());
    // Set behind the save's back, so that the edit further down can be seen to leave PRINT alone.
    executa("update PADF set Print = 'Sim' where Codigo = '000001'");
    // the same number as a new document again: another document has it now; the refusal
    // comes back to the caller with the number field to focus, nothing shown
    const ResultadoRegraCom<df::PaginaPADF> tomado = df::GravaPADFInc(d, false, {}, {});
    // The result compares directly with a ResultadoRegra, while the message, field and page travel
    // beside it. valor is the page the form should open.
    EXPECT_EQ(tomado, ResultadoRegra::Recusado);
    EXPECT_EQ(tomado.mensagem, QString::fromUtf8(df::MsgNumeroTomado));
    EXPECT_EQ(tomado.campo, "EdCodigo");
    EXPECT_EQ(tomado.valor, df::PgIniciais);
    EXPECT_TRUE(msgs.vazio());
    // loaded, it is edited: UTIL stays, PRINT is kept
    d.cfopDescr = QStringLiteral("CANCELADO");
    ASSERT_EQ(df::GravaPADFInc(d, true, {}, {}), ResultadoRegra::Feito);
    // A single row comes back, so the second save edited the header and did not add one. The
    // observation of 60 characters is split 50 and 10, and the bar at the end closes on an empty
    // exit date.
    EXPECT_EQ(coluna("select Codigo, Util, Print, Operacao, CFOPDescr, Obs1, Obs2, DtSaida from PADF"),
              QStringList{"000001|Sim|Sim|08|CANCELADO|" + QString(50, QLatin1Char('O')) + "|" + QString(10, QLatin1Char('O')) + "|"});
}

// The save asks its questions only through the callback it is given, in the form's order,
// and shows nothing itself: a "Não" to any of them is a refusal without a message that
// names the page and field to go to, and nothing is written.
TEST_F(PADFIncTeste, GravacaoPerguntaPeloChamadorERecusaSemMostrarNada)
{
    df::DadosPADFInc d;
    d.numero = QStringLiteral("000001");
    d.operacao = QStringLiteral("03 - Saída de mercadoria");
    d.modelo = QStringLiteral("01 - Nota Fiscal");
    d.cfop1 = QStringLiteral("5.101");
    d.cfopDescr = QStringLiteral("VENDA");
    d.dtEmissao = QDate(2024, 3, 1);
    d.condCliente = QStringLiteral("01 - Contribuinte");
    d.cliente = QStringLiteral("CLIENTE");
    d.ender = QStringLiteral("RUA");
    d.cidade = QStringLiteral("FORTALEZA");
    d.uf = QStringLiteral("CE");
    d.situacao = QStringLiteral("00 - Documento regular");
    // In the order the save asks them; the position in this list is the number used by nao below.
    const QStringList perguntas{
        "Não foi informado CNPJ do cliente\r\rDeseja continuar a gravação ?",
        "Não foi informado CGF do cliente\r\rDeseja continuar a gravação ?",
        "Não foi informado \"Item\" no Documento Fiscal.\r\rDeseja continuar gravação ?",
        "Não foi informado \"Duplicata\" no Documento Fiscal.\r\rDeseja continuar gravação ?",
    };
    // The case that answers "Sim" throughout comes last because it stores 000001; placed earlier,
    // it would make the following ones fail over a number already taken.
    const struct {
        int nao;   // the question answered "Não" (-1: every one "Sim")
        int pagina;
        const char *campo;
    } casos[] = {
        {0, df::PgCliente, "EdCodCliente"},
        {1, df::PgCliente, "EdCodCliente"},
        {2, df::PgProduto, "EdCodProd"},
        {3, df::PgDuplicatas, "BtnGerar"},
        {-1, df::PgIniciais, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nao);
        QStringList feitas;
        const ResultadoRegraCom<df::PaginaPADF> r = df::GravaPADFInc(
            d, false,
            [&](const QString &p) {
                // The question is noted before it is answered, so its index is the size less one.
                // With nao at 1 the first is answered "Sim" and the second "Não", and exactly two
                // are expected in the list.
                feitas << p;
                return feitas.size() - 1 != c.nao;
            },
            {});
        EXPECT_TRUE(msgs.vazio());
        EXPECT_EQ(feitas, c.nao < 0 ? perguntas : perguntas.mid(0, c.nao + 1));
        EXPECT_EQ(r, c.nao < 0 ? ResultadoRegra::Feito : ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, "");
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo));
        // After a successful save there is no field to go to, and the page is the first one.
        EXPECT_EQ(r.valor, c.pagina);
        EXPECT_EQ(conta("PADF"), c.nao < 0 ? 1 : 0);
    }
    // without a callback nothing is asked and the first question counts as "Não"
    executa("delete from PADF");
    EXPECT_EQ(df::GravaPADFInc(d, false, {}, {}).campo, "EdCodCliente");
    EXPECT_EQ(conta("PADF"), 0);
}

// A stored header the form loaded and another station deleted meanwhile: the save returns
// the conflict with the data modules' message, shows nothing and writes nothing.
TEST_F(PADFIncTeste, CabecalhoCarregadoExcluidoPorOutraEstacaoVoltaComoConflito)
{
    // The header is never stored here. To the save, which is told that the document was loaded,
    // that looks the same as one deleted in the meantime.
    df::DadosPADFInc d;
    d.numero = QStringLiteral("000001");
    d.operacao = QStringLiteral("08 - DF cancelados");
    d.dtEmissao = QDate(2024, 3, 1);
    const ResultadoRegraCom<df::PaginaPADF> r = df::GravaPADFInc(d, true, {}, {});
    EXPECT_EQ(r, ResultadoRegra::Conflito);
    EXPECT_EQ(r.mensagem, MsgRegistroAlteradoPorOutro());
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(conta("PADF"), 0);
}

TEST_F(PADFIncTeste, CidadeDoTransportadorSoEscolhidaNaLista)
{
    insere("MUNIC", {"CODIGO", "CIDADE", "UF"}, {"2304400", "FORTALEZA", "CE"});
    auto f = form();
    QLineEdit *cidade = ed(*f, "EdTrCidade");
    // Keys go to the city field, so it takes the focus first, as when the user enters it.
    cidade->setFocus();
    // The replies are lined up before the first key, because the list opens during the key event
    // and the test does not go on until it is closed.
    DialogosTeste dialogos;
    dialogos
        .espera<TFCidadeLoc>([](TFCidadeLoc &l) {
            // The form takes the city from the current row of this shared data set, so the choice
            // is imitated by opening it on the wanted row and then closing the list as chosen.
            db::DataSet *m = FModuleSif->IBDSMunic;   // the user picks the row
            m->close();
            m->limpaParametros();
            m->setSql(QStringLiteral("select * from Munic where Cidade = 'FORTALEZA'"));
            m->open();
            l.done(FormLoc::Escolhido);
        })
        .fecha(QDialog::Rejected);
    QTest::keyClick(cidade, Qt::Key_X);   // swallowed; the list gives the city
    EXPECT_EQ(cidade->text(), "FORTALEZA");
    EXPECT_EQ(ed(*f, "EdTrUF")->text(), "CE");
    QTest::keyClick(cidade, Qt::Key_Backspace);   // clears, and the list is left without a choice
    EXPECT_EQ(cidade->text(), "");
    EXPECT_EQ(ed(*f, "EdTrUF")->text(), "");
    // Each of the two keys opened the list once, and no other dialog appeared.
    EXPECT_EQ(dialogos.vistos(), (QStringList{"vx::TFCidadeLoc", "vx::TFCidadeLoc"}));
}

TEST_F(PADFIncTeste, DataEHoraDeSaidaVaziasGravadasVazias)
{
    auto f = form();
    cabecalhoCompleto(*f);
    // The date and time are emptied after the header is filled, since a new document may come with
    // both proposed.
    ed(*f, "MEdDtSaida")->clear();
    ed(*f, "MEdHsSaida")->clear();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Nao});   // no item, no duplicata, no listing
    f->BtnGravar->setEnabled(true);
    f->BtnGravar->click();
    // An empty date is stored as null, shown here as 'vazia'. An empty time is stored as the bare
    // mask, blanks and colon; the brackets make those blanks visible in the comparison.
    EXPECT_EQ(coluna("select coalesce(cast(DtSaida as varchar(10)), 'vazia'), '[' || HsSaida || ']' from PADF"),
              QStringList{"vazia|[  :  ]"});
}

// The transport and volume columns as typed on the form: a plate without its digits is
// stored empty, and a weight is stored as the field shows it (zero stays zero).
TEST_F(PADFIncTeste, TransporteEVolumesGravadosComoDigitados)
{
    // The expected text follows the column order of the query below. "KLM2345" gains its hyphen;
    // "ABC" is incomplete, so the column stays empty as it does for no plate at all. Weights are
    // typed with three decimals and read back with two: 5,500 gives 5,50.
    const struct {
        const char *placa;
        const char *pesoBruto, *pesoLiq;
        const char *esperado;
    } casos[] = {
        {"KLM2345", "5,500", "4,250", "1|2|123.456.789-09|KLM-2345|CE|TRANSP X|RUA A|FORTALEZA|CE|7|CAIXA|MX|12|5,50|4,25"},
        {"", "0,000", "0,000", "1|2|123.456.789-09||CE|TRANSP X|RUA A|FORTALEZA|CE|7|CAIXA|MX|12|0,00|0,00"},
        {"ABC", "0,000", "1,000", "1|2|123.456.789-09||CE|TRANSP X|RUA A|FORTALEZA|CE|7|CAIXA|MX|12|0,00|1,00"},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.placa);
        // Each case saves a document, so the next one needs a new number, and a new form as well.
        auto f = form(QStringLiteral("00000%1").arg(++n));
        cabecalhoCompleto(*f);
        // The number at the end of a radio button's name is the value stored: freight 1 and
        // carrier type 2, the first two columns expected.
        f->findChild<QRadioButton *>("RGrpFrete1")->setChecked(true);
        f->findChild<QRadioButton *>("RGrpTrTipo2")->setChecked(true);
        ed(*f, "MEdTrIdent")->setText(QStringLiteral("123.456.789-09"));
        ed(*f, "MEdTrPlaca")->setText(QString::fromLatin1(c.placa));
        f->findChild<QComboBox *>("CBoxTrUFVeic")->setCurrentText(QStringLiteral("CE"));
        // From here some values set by cabecalhoCompleto are replaced, such as the carrier "O
        // MESMO" and the 2 volumes. Its species, CAIXA, is left and expected in the result.
        ed(*f, "EdTransp")->setText(QStringLiteral("TRANSP X"));
        ed(*f, "EdTrEnder")->setText(QStringLiteral("RUA A"));
        ed(*f, "EdTrCidade")->setText(QStringLiteral("FORTALEZA"));
        ed(*f, "EdTrUF")->setText(QStringLiteral("CE"));
        ed(*f, "IEdQtVol")->setText(QStringLiteral("7"));
        ed(*f, "EdMarca")->setText(QStringLiteral("MX"));
        ed(*f, "EdNumero")->setText(QStringLiteral("12"));
        ed(*f, "REdPesoBruto")->setText(QString::fromLatin1(c.pesoBruto));
        ed(*f, "REdPesoLiq")->setText(QString::fromLatin1(c.pesoLiq));
        // no item, no duplicata, no listing
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Nao});
        f->BtnGravar->setEnabled(true);
        f->BtnGravar->click();
        EXPECT_EQ(coluna("select Frete, TrTipo, TrIdent, coalesce(TrPlaca, ''), TrUFVeic, Transp, TrEnder, TrCidade, TrUF, "
                         "QtVol, Especie, Marca, Numero, PesoBruto, PesoLiq from PADF where Codigo = ?",
                         {QStringLiteral("00000%1").arg(n)}),
                  QStringList{QString::fromLatin1(c.esperado)});
    }
}

// A client and a carrier whose CNPJs have letters: the client's shown and stored as it is
// registered; the carrier's typed on the transport page (lower case too) is checked by its
// digits and stored in capitals with its mask.
TEST_F(PADFIncTeste, CNPJComLetrasDoClienteEDaTransportadora)
{
    // The helpers take the first twelve characters and add the check digits, so the expected
    // numbers are worked out, not written by hand.
    const QString doCliente = CnpjTesteMascarado(QStringLiteral("CL1ENTE2Z0O1"));
    // Changed before any form opens, as the client's data are read when its code is left.
    executa(QStringLiteral("update CLIENTE set CNPJ = ? where Codigo = 3"), {doCliente});
    const QString base = QStringLiteral("TRANSP000001");
    // An empty mensagem means that the number is accepted and gravado is what must be stored. The
    // refused cases are wrong check digits and a number cut to ten characters, each with a message
    // of its own.
    const struct {
        QString digitado, mensagem, gravado;
    } casos[] = {
        {CnpjTeste(base).toLower(), {}, CnpjTesteMascarado(base)},
        {CnpjTeste(QStringLiteral("ABCDEFGHIJKL")), {}, CnpjTesteMascarado(QStringLiteral("ABCDEFGHIJKL"))},
        {CnpjTesteErrado(base), QStringLiteral("CNPJ inválido."), {}},
        {base.left(10), QStringLiteral("CNPJ incompleto. Digite novamente."), {}},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        const QString numero = QStringLiteral("00000%1").arg(++n);
        auto f = form(numero);
        cabecalhoCompleto(*f);
        EXPECT_EQ(ed(*f, "MEdCNPJ_CPF")->text(), doCliente);
        // Type 1 makes the identification a CNPJ; the CPF case above uses type 2. It is chosen
        // before typing so that the field already expects the right format.
        f->findChild<QRadioButton *>("RGrpTrTipo1")->setChecked(true);
        QLineEdit *ident = ed(*f, "MEdTrIdent");
        ident->setFocus();
        // A masked field accepts characters from the cursor onwards, so typing has to begin at its
        // first position.
        ident->setCursorPosition(0);
        QTest::keyClicks(ident, c.digitado);
        msgs.limpa();
        // Moving the focus away is what runs the check, and it must happen before the save.
        ed(*f, "EdTransp")->setFocus();
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(msgs.unica(), c.mensagem);
            // A refused number brings the focus back to its field. The case ends there with
            // nothing saved, so its number goes unused.
            EXPECT_EQ(QApplication::focusWidget(), ident);
            continue;
        }
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(ident->text(), c.gravado);
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Nao});   // no item, no duplicata, no listing
        f->BtnGravar->setEnabled(true);
        f->BtnGravar->click();
        // The client's number is copied as registered, mask included, and the carrier's is stored
        // as the field shows it after the check: in capitals and with the mask, even when typed in
        // lower case.
        EXPECT_EQ(coluna("select CNPJ_CPF, TrTipo, TrIdent from PADF where Codigo = ?", {numero}),
                  QStringList{doCliente + QStringLiteral("|1|") + c.gravado});
    }
}

} // namespace
