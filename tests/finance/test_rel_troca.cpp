// The exchange print and reports on the page model: balance lines worked out by hand, the
// section totals in singular and plural, sections left out when empty, a link whose item is
// gone, the print from the exchange forms with its refusals, and the report dialogs'
// selection by range and kind.

#include "finance/rel_troca.h"
#include "finance/troca_forms.h"

#include "core/menus/registro_formularios.h"
#include "core/relogio.h"
#include "reporting/base/registro_relatorios.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"
#include "sales/test_vendas_comum.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;

namespace {

// A report the print or a dialog sent out, as its pages.
struct SaidaCapturada {
    // The class name without its namespace, such as "TFRRecTroca" for vx::TFRRecTroca.
    QString classe;
    bool direto = false;
    rel::Documento doc;
    QStringList problemas;
    // Walks the pages in order and collects the text of the items that came from the named
    // component. A component that printed nothing gives an empty list, which is how the tests
    // check that a section or a row was left out; one that printed for two exchanges gives two
    // entries, in print order.
    QStringList textos(const QString &origem) const
    {
        QStringList r;
        for (const rel::Pagina &p : doc.paginas)
            for (const rel::ItemPagina &i : p.itensDe(origem))
                r << i.texto;
        return r;
    }
};

// Fixture for the exchange tests. Its helpers write table rows directly, so a test can build
// states the forms would not leave behind, and its output hook turns a print into an entry of
// saidas instead of letting it reach a preview or a printer.
class RelatoriosTroca : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        // The hook gets the report by reference, so all that the tests look at later is taken
        // here: the pages are prepared first, then the document is copied and checked for layout
        // problems while the report still exists.
        reltroca::InstalaSaidaTroca([this](rel::TFRPadraoRel &r, bool direto) {
            SaidaCapturada s;
            s.classe = QString::fromLatin1(r.metaObject()->className()).section(QStringLiteral("::"), -1);
            s.direto = direto;
            r.prepara();
            s.doc = r.documento();
            s.problemas = teste::ConferePagina(r).problemas(s.doc);
            saidas.push_back(s);
        });
    }
    void TearDown() override
    {
        // The installed function holds a pointer to this fixture, so it has to be replaced before
        // the fixture is destroyed.
        reltroca::InstalaSaidaTroca({});
        Vendas::TearDown();
    }
    // Inserts the exchange header alone. vrPC is the amount on account, which counts on the
    // launched side of the balance. Amounts go in as text with a decimal point, so a value such as
    // "100.01" is written exactly.
    void troca(int codigo, const char *tipo, const char *cliente, int codCliente, const char *vrPC = "0",
               QDate dt = QDate(2024, 5, 10))
    {
        insere(QStringLiteral("TROCA"),
               {"CODIGO", "TIPO", "DTTROCA", "PJ", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "VRPC", "VRDESC", "OBS", "FLAG"},
               {codigo, QString::fromUtf8(tipo), dt, "Sim", codCliente, QString::fromUtf8(cliente), 3, "VEND", vrPC, "0",
                "OBS", 1});
    }
    // Inserts a new receivable and the link row that ties it to its exchange; for exchange 10 the
    // receivable carries CODVINC "T10". valor is the gross amount and liq the net one, and it is
    // the net that enters the balance.
    void novoRec(int troca, const char *codigo, const char *valor, const char *liq)
    {
        insere(QStringLiteral("REC"),
               {"CODIGO", "CODVINC", "TIPO", "DTDOC", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "DTVENC", "VALOR", "VRLIQ",
                "VRCONTA", "BAIXA", "FLAG"},
               {QString::fromLatin1(codigo), QStringLiteral("T%1").arg(troca), "DUPLICATA", QDate(2024, 5, 10), 7,
                "CLIENTE 7", 3, "VEND", QDate(2024, 7, 10), valor, liq, "0", "Não", 1});
        link(troca, codigo);
    }
    // Inserts only the link row. Without a cheque the bank columns stay empty and the row points
    // to a receivable; with one they take bank 001 and account C1, the same values novoCheque
    // writes, so that the link finds its cheque. Called by itself with an unused code, it makes a
    // link to nothing. The cheque text is tested by its first character, so it must not be null.
    void link(int troca, const char *codRec, const char *cheque = "")
    {
        insere(QStringLiteral("TROCADOC"), {"CODTROCA", "CODREC", "CODBANCO", "BANCO", "CHEQUE", "CONTA", "FLAG"},
               {troca, QString::fromLatin1(codRec), *cheque ? "001" : "", *cheque ? "BANCO UM" : "",
                QString::fromLatin1(cheque), *cheque ? "C1" : "", 1});
    }
    // Inserts a new cheque and its link. Bank and account must stay equal to those in link, and
    // the receivable code is passed empty to mark the row as a cheque link.
    void novoCheque(int troca, const char *cheque, const char *valor)
    {
        insere(QStringLiteral("RCH"),
               {"CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "TITULAR", "CODCLIENTE", "CLIENTE", "CODVINC",
                "BAIXA", "DEVOL", "REP", "FLAG"},
               {"001", "BANCO UM", "C1", QString::fromLatin1(cheque), QDate(2024, 6, 1), valor, "TITULAR", 7, "CLIENTE 7",
                QStringLiteral("T%1").arg(troca), "Não", "Não", "Não", 1});
        link(troca, "", cheque);
    }
    // Inserts a receivable that was traded in. It belongs to the exchange through CODTROCA, so no
    // link row is needed and the same code, such as "DOC1", can be used again under another
    // exchange.
    void trocado(int troca, const char *codigo, const char *valor, const char *liq)
    {
        insere(QStringLiteral("RECTROCA"),
               {"CODTROCA", "CODIGO", "CODVINC", "TIPO", "DTDOC", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "DTVENC",
                "VALOR", "VRLIQ", "VRCONTA", "FLAG"},
               {troca, QString::fromLatin1(codigo), "PD1", "DUPLICATA", QDate(2024, 4, 1), 7, "CLIENTE 7", 3, "VEND",
                QDate(2024, 6, 1), valor, liq, "0", 1});
    }
    // Inserts a cheque that was traded in, also tied by CODTROCA and without a link row. Its
    // account C9 differs from the C1 of the new cheques.
    void chTrocado(int troca, const char *cheque, const char *valor)
    {
        insere(QStringLiteral("RCHTROCA"),
               {"CODTROCA", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "TITULAR", "CODCLIENTE", "CLIENTE",
                "FLAG"},
               {troca, "001", "BANCO UM", "C9", QString::fromLatin1(cheque), QDate(2024, 5, 20), valor, "TITULAR", 7,
                "CLIENTE 7", 1});
    }
    // The exchange worked out by hand: two new receivables of net 500,00, 100,00 on account
    // and a traded receivable of net 1100,00.
    void trocaMil(int codigo = 10)
    {
        troca(codigo, "Documento", "CLIENTE 7", 7, "100");
        novoRec(codigo, "TR/1", "500", "500");
        // Gross and net differ here on purpose of the totals: the gross adds up to 500 + 520 =
        // 1020 and the net to 500 + 500 = 1000, so a total taken from the wrong column shows up.
        novoRec(codigo, "TR/2", "520", "500");
        trocado(codigo, "DOC1", "1100", "1100");
    }
    // The outputs in the order they were sent. Tests that print in several stages clear it between
    // them, so that the sizes they check refer to one stage.
    std::vector<SaidaCapturada> saidas;
    // Scripts for the modal dialogs. A script is queued with espera before ExecutaModal opens its
    // dialog, because the test's own code does not continue until that dialog closes.
    teste::DialogosTeste dialogos;
};

TEST_F(RelatoriosTroca, UmaTrocaComSeusTotaisEStatus)
{
    trocaMil();
    reltroca::ImprimeTroca(troca::TipoDocumento, 10);
    ASSERT_EQ(saidas.size(), 1u);
    const SaidaCapturada &s = saidas[0];
    EXPECT_EQ(s.classe, QStringLiteral("TFRRecTroca"));
    // This print does not ask for direct output, unlike the one from the mixed exchange form in
    // ListarDosFormularios.
    EXPECT_FALSE(s.direto);
    // Only the new receivables are added here, 500 + 500. The 100 on account is left out of this
    // line, yet it is what makes the status "Ok": 1000 + 100 against 1100 traded.
    EXPECT_EQ(s.textos(QStringLiteral("QRLblVrLancado")), QStringList{QStringLiteral("Valor Geral Lançado : 1.000,00")});
    EXPECT_EQ(s.textos(QStringLiteral("QRLblVrTrocados")), QStringList{QStringLiteral("Valor Geral Trocados : 1.100,00")});
    EXPECT_EQ(s.textos(QStringLiteral("QRLblStatus")), QStringList{QStringLiteral("Status : Ok")});
    EXPECT_EQ(s.textos(QStringLiteral("QRExpTotDocLanc")), QStringList{QStringLiteral("Total Geral em 2 Documentos Lançados")});
    EXPECT_EQ(s.textos(QStringLiteral("QRExpBrutoDocLanc")), QStringList{QStringLiteral("Valor Bruto : 1.020,00")});
    EXPECT_EQ(s.textos(QStringLiteral("QRExpLiqDocLanc")), QStringList{QStringLiteral("Valor Liq. : 1.000,00")});
    // One item takes the singular, "Documento Trocado", where the two new receivables above take
    // the plural.
    EXPECT_EQ(s.textos(QStringLiteral("QRExpTotDocTroc")), QStringList{QStringLiteral("Total Geral em 1 Documento Trocado")});
    EXPECT_EQ(s.textos(QStringLiteral("QRDBTxtDocLancCODIGO")), (QStringList{"TR/1", "TR/2"}));
    EXPECT_EQ(s.textos(QStringLiteral("QRExpCliente")), QStringList{QStringLiteral("Cliente : 7 - CLIENTE 7")});
    // No traded cheque: the section is left out.
    EXPECT_TRUE(s.textos(QStringLiteral("QRLblTitChTroc")).isEmpty());
    EXPECT_TRUE(s.textos(QStringLiteral("QRExpTotChTroc")).isEmpty());
    EXPECT_EQ(s.problemas, QStringList());
}

// An unknown code still sends one output, but with neither a code line nor a status line. Refusing
// such a code with a message is the work of the form, not of ImprimeTroca.
TEST_F(RelatoriosTroca, TrocaInexistenteSemLinhas)
{
    reltroca::ImprimeTroca(troca::TipoDocumento, 404);
    ASSERT_EQ(saidas.size(), 1u);
    EXPECT_TRUE(saidas[0].textos(QStringLiteral("QRExpCodigo")).isEmpty());
    EXPECT_TRUE(saidas[0].textos(QStringLiteral("QRLblStatus")).isEmpty());
}

// Fixes the balance to the cent. With 1000 launched and 1100 traded, 100 on account gives 1100 and
// "Ok", 100.01 gives 1100.01 and the launched side is greater, and 99.99 gives 1099.99 and the
// traded side is greater.
TEST_F(RelatoriosTroca, StatusPorUmCentavo)
{
    struct Caso {
        const char *vrPC, *status;
    } casos[] = {{"100", "Status : Ok"}, {"100.01", "Status : Vr. lançado está maior"}, {"99.99", "Status : Vr. trocado está maior"}};
    // Each case gets its own exchange, 20 to 22, so the receivables TR/20 to TR/22 and their links
    // do not add up across cases.
    int n = 20;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.vrPC);
        troca(n, "Documento", "CLIENTE 7", 7, c.vrPC);
        novoRec(n, qPrintable(QStringLiteral("TR/%1").arg(n)), "1000", "1000");
        trocado(n, "DOC1", "1100", "1100");
        // Reads the exchange without laying out a report, so the status lines are checked straight
        // from the summary.
        const reltroca::TrocaImpressa t = reltroca::LeTroca(n, reltroca::Modelo::Sintetico);
        EXPECT_EQ(t.resumo.linhasStatus().value(2), QString::fromUtf8(c.status));
        // The amount on account enters the status, not the printed launched value.
        EXPECT_EQ(t.resumo.linhasStatus().value(0), QStringLiteral("Valor Geral Lançado : 1.000,00"));
        ++n;
    }
}

// A link whose receivable is gone prints its own code, adds nothing, and counts in its
// section; the combined section of the mixed print does not count it.
TEST_F(RelatoriosTroca, VinculoSemDocumento)
{
    trocaMil();
    // Leaves a third link on exchange 10 with no receivable behind it.
    link(10, "TR/99");
    const reltroca::TrocaImpressa uma = reltroca::LeTroca(10, reltroca::Modelo::Uma);
    // The count follows the links: TR/1, TR/2 and the orphan TR/99. The net total below stays at
    // 1000 because the orphan has no amount to add.
    EXPECT_EQ(uma.resumo.nNovosRec, 3);
    EXPECT_EQ(uma.resumo.novosRecLiq.formata(QStringLiteral("0.00")), QStringLiteral("1000,00"));
    ASSERT_EQ(uma.novosRec.size(), 3u);
    // With no receivable row to read, the code comes from the link itself and the amount stays
    // empty.
    EXPECT_EQ(uma.novosRec[2].value(QStringLiteral("CODIGO")), QStringLiteral("TR/99"));
    EXPECT_TRUE(uma.novosRec[2].value(QStringLiteral("VALOR")).isEmpty());
    // The last argument asks for the combined section of the mixed print. There only the
    // receivables that exist are counted, so the same data gives 2 instead of 3, and the balance
    // is still 1000 + 100 against 1100.
    const reltroca::TrocaImpressa misto = reltroca::LeTroca(10, reltroca::Modelo::Uma, true);
    EXPECT_EQ(misto.resumo.nNovosRec, 2);
    EXPECT_EQ(misto.resumo.status, QStringLiteral("Ok"));
}

TEST_F(RelatoriosTroca, ListarDosFormularios)
{
    trocaMil();
    troca(11, "Documento", "CLIENTE 7", 7);   // no link row left
    // Exchange 12 is balanced, one new cheque of 300 against one traded cheque of 300. It serves
    // twice: as the wrong kind for the document form, and as the valid exchange for the mixed
    // form.
    troca(12, "Doc/Cheque", "CLIENTE 7", 7);
    novoCheque(12, "000.321", "300");
    chTrocado(12, "000.777", "300");
    // An exchange of another kind (12) and one that does not exist (77) get the same message. A
    // text that merely starts with a valid code is repeated whole in the message and does not
    // print exchange 10. Exchange 11 has the right kind but nothing linked to it, so it fails
    // later, with a different message.
    struct Caso {
        const char *codigo, *msg;   // nullptr: printed
    } casos[] = {{"", "Tem que ser informado código da troca"},
                 {"12", "A troca 12 não foi realizada com documento"},
                 {"77", "A troca 77 não foi realizada com documento"},
                 {"10 or 1=1", "A troca 10 or 1=1 não foi realizada com documento"},
                 {"11", "Falha na listagem do documento trocado"},
                 {"10", nullptr}};
    // The script runs while ExecutaModal below is waiting, inside the same scope, so capturing the
    // cases by reference is valid.
    dialogos.espera<TFRecTroca>([&](TFRecTroca &f) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.codigo);
            // Messages and outputs are cleared per case, since unica and the size checks must see
            // only what this click produced.
            msgs.limpa();
            saidas.clear();
            f.EdCodTroca->setText(QString::fromLatin1(c.codigo));
            // A marker: if the field is empty after the click, the form was reset.
            f.EdClienteTr->setText(QStringLiteral("CLIENTE 7"));
            f.BtnListarClick();
            if (c.msg) {
                EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg));
                EXPECT_TRUE(saidas.empty());
                // Refused: the form starts over (a missing number only moves the focus).
                if (*c.codigo) {
                    EXPECT_TRUE(f.EdClienteTr->text().isEmpty());
                }
            } else {
                EXPECT_TRUE(msgs.mensagens().isEmpty());
                ASSERT_EQ(saidas.size(), 1u);
                EXPECT_EQ(saidas[0].classe, QStringLiteral("TFRRecTroca"));
                EXPECT_EQ(saidas[0].textos(QStringLiteral("QRLblStatus")), QStringList{QStringLiteral("Status : Ok")});
            }
        }
        // Closes the form, which lets ExecutaModal return and the test go on.
        f.BtnAband->click();
    });
    {
        TFRecTroca f;
        ExecutaModal(f);
    }
    // The mixed exchange goes to the printer, its new items in one section.
    saidas.clear();
    dialogos.espera<TFRecRChTroca>([&](TFRecRChTroca &f) {
        f.EdCodTroca->setText(QStringLiteral("12"));
        // Setting the text from code does not move the focus, so the field's exit check is called
        // by hand before the listing.
        ASSERT_TRUE(f.EdCodTrocaExit());
        f.BtnListarClick();
        f.BtnAband->click();
    });
    {
        TFRecRChTroca f;
        ExecutaModal(f);
    }
    ASSERT_EQ(saidas.size(), 1u);
    EXPECT_EQ(saidas[0].classe, QStringLiteral("TFRRecRChTroca"));
    // The mixed form asks for direct output, so the flag is true here.
    EXPECT_TRUE(saidas[0].direto);
    EXPECT_EQ(saidas[0].textos(QStringLiteral("QRLblTitLanc")), QStringList{QStringLiteral("Documentos e Cheques Lançados")});
    EXPECT_EQ(saidas[0].textos(QStringLiteral("QRDBTxtLancCH_CHEQUE")), QStringList{QStringLiteral("000.321")});
    EXPECT_EQ(saidas[0].textos(QStringLiteral("QRExpTotLancCh")), QStringList{QStringLiteral("Total Geral em 1 Cheque Lançado")});
    // Zero takes the singular like one does, and the total line of the combined section is printed
    // even when it has no receivable.
    EXPECT_EQ(saidas[0].textos(QStringLiteral("QRExpTotLancDoc")), QStringList{QStringLiteral("Total Geral em 0 Documento Lançado")});
    EXPECT_EQ(saidas[0].textos(QStringLiteral("QRExpTotChTroc")), QStringList{QStringLiteral("Total Geral em 1 Cheque Trocado")});
    EXPECT_EQ(saidas[0].textos(QStringLiteral("QRLblStatus")), QStringList{QStringLiteral("Status : Ok")});
    EXPECT_EQ(saidas[0].problemas, QStringList());
}

// Checks the selection twice: first through SelecionaTrocas with filters built by hand, then
// through the dialog, where the default item, the field rules, the reset after a search and the
// layout chosen by the radio buttons also come into play.
TEST_F(RelatoriosTroca, DialogoSelecionaPorFaixaETipo)
{
    troca(30, "Doc/Cheque", "ALFA", 1);
    novoCheque(30, "000.001", "200");
    troca(31, "Doc/Cheque", "BETA LTDA", 2);
    novoRec(31, "TR/31", "150", "150");
    troca(32, "Doc/Cheque", "CARLOS", 3);
    troca(33, "Documento", "BETA", 2);   // another kind: never listed here

    // "A" to "B" includes "BETA LTDA" because the final text works as a prefix. An empty bound
    // does not limit: client code "2" with no end takes clients 2 and 3, so exchanges 31 and 32.
    // Code range 9 to 10 matches nothing and gives an empty list, not an error.
    struct Caso {
        reltroca::Por por;
        const char *ini, *fim;
        std::vector<int> esperado;
    } casos[] = {{reltroca::Por::Cliente, "A", "B", {30, 31}},
                 {reltroca::Por::Cliente, "", "", {30, 31, 32}},
                 {reltroca::Por::CodTroca, "31", "32", {31, 32}},
                 {reltroca::Por::CodCliente, "2", "", {31, 32}},
                 {reltroca::Por::CodTroca, "9", "10", {}}};
    // The exchange date bounds.
    executa(QStringLiteral("update Troca set DtTroca = '2024-01-15' where Codigo = 31"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.ini), QString::fromLatin1(c.fim)).toStdString());
        reltroca::FiltroTroca f;
        f.tipo = troca::TipoDocCheque;
        f.por = c.por;
        f.inicial = QString::fromLatin1(c.ini);
        f.final_ = QString::fromLatin1(c.fim);
        EXPECT_EQ(reltroca::SelecionaTrocas(f), c.esperado);
    }
    // A name range takes every name that begins with its final text, accented ones too.
    troca(34, "Doc/Cheque", "BÚFALO", 4);
    {
        // The field to search by is left at its default, which the expected result shows to be the
        // client name.
        reltroca::FiltroTroca f;
        f.tipo = troca::TipoDocCheque;
        f.inicial = QStringLiteral("A");
        f.final_ = QStringLiteral("B");
        EXPECT_EQ(reltroca::SelecionaTrocas(f), (std::vector<int>{30, 31, 34}));
    }
    // Exchange 34 is dated 10 May and would otherwise join the result of the date filter below.
    executa(QStringLiteral("delete from Troca where Codigo = 34"));
    reltroca::FiltroTroca porData;
    porData.tipo = troca::TipoDocCheque;
    porData.dtInicial = QDate(2024, 5, 1);
    EXPECT_EQ(reltroca::SelecionaTrocas(porData), (std::vector<int>{30, 32}));
    // A null date removes the lower bound, so only the upper one, 1 February, is in force and only
    // exchange 31 of 15 January passes.
    porData.dtInicial = QDate();
    porData.dtFinal = QDate(2024, 2, 1);
    EXPECT_EQ(reltroca::SelecionaTrocas(porData), std::vector<int>{31});
    executa(QStringLiteral("update Troca set DtTroca = '2024-05-10' where Codigo = 31"));

    dialogos.espera<TFRelRecRChTroca>([&](TFRelRecRChTroca &d) {
        EXPECT_EQ(d.RGrpTipo->currentText(), QStringLiteral("Cliente"));
        EXPECT_TRUE(d.RBtnSintetico->isChecked());
        // Nothing found.
        d.EdInicial->setText(QStringLiteral("X"));
        d.BtnPesquisarClick();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        EXPECT_TRUE(saidas.empty());
        msgs.limpa();
        // A code item takes numbers only.
        d.RGrpTipo->setCurrentIndex(0);
        // The click handler is called by hand after the index is set from code; it changes the
        // title of the range box to the chosen item.
        d.RGrpTipoClick();
        EXPECT_EQ(d.GrpBoxTroca->title(), QStringLiteral("Cód. Troca"));
        d.EdInicial->setText(QStringLiteral("abc"));
        EXPECT_FALSE(d.confereRegra(d.EdInicial));
        // The refusal of "abc" may have left a message, which would spoil the count of one checked
        // for the date below.
        msgs.limpa();
        // A date later than today is refused; an empty one passes.
        d.MEdDTFinal->setText(HojeLocal().addDays(40).toString(QStringLiteral("dd/MM/yy")));
        EXPECT_FALSE(d.confereRegra(d.MEdDTFinal));
        EXPECT_EQ(msgs.mensagens().size(), 1);
        msgs.limpa();
        d.MEdDTFinal->clear();
        EXPECT_TRUE(d.confereRegra(d.MEdDTFinal));
        d.EdInicial->setText(QStringLiteral("30"));
        d.EdFinal->setText(QStringLiteral("31"));
        d.RBtnAnalitico->setChecked(true);
        d.BtnPesquisarClick();
        // Back to its start state.
        EXPECT_EQ(d.RGrpTipo->currentText(), QStringLiteral("Cliente"));
        EXPECT_TRUE(d.RBtnSintetico->isChecked());
        // The search put the dialog back on "Cliente" and "Sintetico", so item and range are
        // filled in again; the style is left as it is, which makes the second output the synthetic
        // one.
        d.RGrpTipo->setCurrentIndex(0);
        d.RGrpTipoClick();
        d.EdInicial->setText(QStringLiteral("30"));
        d.EdFinal->setText(QStringLiteral("31"));
        d.BtnPesquisarClick();
        d.BtnAband->click();
    });
    {
        TFRelRecRChTroca d;
        ExecutaModal(d);
    }
    ASSERT_EQ(saidas.size(), 2u);
    // The two searches came out in order: layout 1 for analytic, layout 2 for synthetic.
    EXPECT_EQ(saidas[0].classe, QStringLiteral("TFRRecRChTroca1"));
    EXPECT_EQ(saidas[1].classe, QStringLiteral("TFRRecRChTroca2"));
    for (const SaidaCapturada &s : saidas) {
        SCOPED_TRACE(s.classe.toStdString());
        EXPECT_EQ(s.textos(QStringLiteral("QRExpCodigo")), (QStringList{"Código : 30", "Código : 31"}));
        // Exchange 30 has only a new cheque, 31 only a new receivable: each shows its own section.
        EXPECT_EQ(s.textos(QStringLiteral("QRExpTotChLanc")), QStringList{QStringLiteral("Total Geral em 1 Cheque Lançado")});
        EXPECT_EQ(s.textos(QStringLiteral("QRExpTotDocLanc")), QStringList{QStringLiteral("Total Geral em 1 Documento Lançado")});
        // Nothing was traded in on either exchange, so 200 and 150 launched stand against zero.
        EXPECT_EQ(s.textos(QStringLiteral("QRLblStatus")),
                  (QStringList{"Status : Vr. lançado está maior", "Status : Vr. lançado está maior"}));
        EXPECT_EQ(s.textos(QStringLiteral("QRLblVrLancado")),
                  (QStringList{"Valor Geral Lançado : 200,00", "Valor Geral Lançado : 150,00"}));
        EXPECT_EQ(s.problemas, QStringList());
    }
    EXPECT_EQ(saidas[0].textos(QStringLiteral("QRLblRotChLancCNPJ_CPF")), QStringList{QStringLiteral("CPF do Títular :")});
    // No queued script may be left over; a remaining one would mean that a dialog did not open.
    EXPECT_EQ(dialogos.pendentes(), 0);
}

// Every layout lays a full exchange out inside its page, nothing printed over anything.
TEST_F(RelatoriosTroca, TodosOsLeiautesNaPagina)
{
    // With the cheques added below the exchange fills all four sections and still balances: 1000 +
    // 80 + 100 on account against 1100 + 80 traded. The orphan link TR/98 adds a row without
    // amounts.
    trocaMil();
    novoCheque(10, "000.555", "80");
    chTrocado(10, "000.556", "80");
    link(10, "TR/98");
    std::vector<std::unique_ptr<RelTroca>> rs;
    rs.emplace_back(new TFRRecTroca);
    rs.emplace_back(new TFRRecTroca1);
    rs.emplace_back(new TFRRecTroca2);
    rs.emplace_back(new TFRRChTroca);
    rs.emplace_back(new TFRRChTroca1);
    rs.emplace_back(new TFRRChTroca2);
    rs.emplace_back(new TFRRecRChTroca);
    rs.emplace_back(new TFRRecRChTroca1);
    rs.emplace_back(new TFRRecRChTroca2);
    for (auto &r : rs) {
        const QString nome = r->objectName();
        SCOPED_TRACE(nome.toStdString());
        // The reading model follows from the end of the layout's name: no digit is the single
        // print, 1 the analytic report and 2 the synthetic one. A layout named outside this
        // pattern would be read with the wrong model.
        const bool uma = !nome.endsWith(QLatin1Char('1')) && !nome.endsWith(QLatin1Char('2'));
        const auto modelo = uma ? reltroca::Modelo::Uma
                            : nome.endsWith(QLatin1Char('1')) ? reltroca::Modelo::Analitico
                                                              : reltroca::Modelo::Sintetico;
        // Only the mixed single print uses the combined section, so only it is read with the last
        // argument true. Object names lack the leading T of the class name.
        r->defineTrocas({reltroca::LeTroca(10, modelo, nome == QLatin1String("FRRecRChTroca"))});
        // Goes through the installed hook, so the result is the last entry of saidas.
        reltroca::SaiTroca(*r, false);
        ASSERT_FALSE(saidas.empty());
        EXPECT_EQ(saidas.back().problemas, QStringList());
        EXPECT_EQ(saidas.back().textos(QStringLiteral("QRLblStatus")).size(), 1);
    }
}

// The three kinds of exchange as the user prints them: from the exchange form's "Listar" and
// from the report dialogs, analytic and synthetic, on exchanges whose every field is as long
// as its column (60-character company, 50-character clients and holders, 20-digit
// receivables, seven-digit cheques and codes, amounts adding up to 9.999.999,99, December
// dates): nothing is cut, runs over another text or leaves the page.
TEST_F(RelatoriosTroca, ValoresLongosCabemNaPagina)
{
    namespace longo = vx::teste::longo;
    // A fixed clock keeps the printed dates and the dialogs' checks against today the same on any
    // day.
    InstalaRelogio([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    const QString tipos[] = {troca::TipoDocumento, troca::TipoCheque, troca::TipoDocCheque};
    // The two amounts add up to 9000000 + 999999.99 = 9999999.99, the widest total of a section.
    const char *const valores[] = {"9000000", "999999.99"};
    for (int t = 0; t < 3; ++t) {
        // Gives 9999997 for documents, 9999998 for cheques and 9999999 for the mixed kind, in the
        // order of tipos.
        const int codigo = 9999997 + t;
        const QString vinculo = QStringLiteral("T%1").arg(codigo);
        // The columns named here are those whose values must agree with other rows or with the
        // forms' checks: code, kind, client and amounts.
        longo::Insere(outra(), QStringLiteral("TROCA"),
                      {{"CODIGO", codigo}, {"TIPO", tipos[t]}, {"PJ", "Sim"}, {"CODCLIENTE", 9999999}, {"VRPC", "0"},
                       {"VRDESC", "0"}},
                      t);
        for (int k = 0; k < 2; ++k) {
            const QString valor = QString::fromLatin1(valores[k]);
            // Eighteen digits plus t and k make twenty: the second receivable of the first
            // exchange is 12345678901234567801. The cheque number is built the same way, five
            // digits plus two, so codes do not repeat between exchanges.
            const QString doc = QStringLiteral("123456789012345678%1%2").arg(t).arg(k);
            const QString cheque = QStringLiteral("76543%1%2").arg(t).arg(k);
            // Receivables are written for kinds 0 and 2 and cheques for kinds 1 and 2, so the
            // mixed exchange gets both.
            if (t != 1) {
                longo::Insere(outra(), QStringLiteral("REC"),
                              {{"CODIGO", doc}, {"CODVINC", vinculo}, {"TIPO", "DUPLICATA"}, {"PJ", "Sim"},
                               {"CODCLIENTE", 9999999}, {"BAIXA", "Não"}, {"VALOR", valor}, {"VRLIQ", valor},
                               {"VRCONTA", "0"}, {"VRPGTO", "0"}, {"MULTA", "0"}, {"VRMULTA", "0"}, {"JRMES", "0"},
                               {"VRJURO", "0"}, {"VRJRPGTO", "0"}, {"DESCONT", "0"}, {"VRDESC", "0"}},
                              k);
                // The side of the link that is not used is written as null, here the bank columns
                // and in the cheque link the receivable code.
                longo::Insere(outra(), QStringLiteral("TROCADOC"),
                              {{"CODTROCA", codigo}, {"CODREC", doc}, {"CODBANCO", QVariant()}, {"BANCO", QVariant()},
                               {"CONTA", QVariant()}, {"CHEQUE", QVariant()}},
                              k);
            }
            if (t != 0) {
                longo::Insere(outra(), QStringLiteral("RCH"),
                              {{"CHEQUE", cheque}, {"CODBANCO", "001"}, {"CODVINC", vinculo}, {"VALOR", valor},
                               {"CODCLIENTE", 9999999}, {"PJ", "Sim"}, {"TPJ", "Sim"}, {"BAIXA", "Não"}, {"DEVOL", "Não"},
                               {"REP", "Não"}},
                              k);
                longo::Insere(outra(), QStringLiteral("TROCADOC"),
                              {{"CODTROCA", codigo}, {"CODREC", QVariant()}, {"CODBANCO", "001"}, {"CHEQUE", cheque}},
                              k);
            }
            // What was traded in: the same amounts.
            if (t != 1)
                longo::Insere(outra(), QStringLiteral("RECTROCA"),
                              {{"CODTROCA", codigo}, {"CODIGO", doc}, {"TIPO", "DUPLICATA"}, {"PJ", "Sim"},
                               {"CODCLIENTE", 9999999}, {"VALOR", valor}, {"VRLIQ", valor}, {"VRCONTA", "0"},
                               {"MULTA", "0"}, {"VRMULTA", "0"}, {"JRMES", "0"}, {"VRJURO", "0"}, {"DESCONT", "0"},
                               {"VRDESC", "0"}},
                              k);
            if (t != 0)
                longo::Insere(outra(), QStringLiteral("RCHTROCA"),
                              {{"CODTROCA", codigo}, {"CHEQUE", cheque}, {"CODBANCO", "001"}, {"VALOR", valor},
                               {"CODCLIENTE", 9999999}, {"PJ", "Sim"}, {"TPJ", "Sim"}},
                              k);
        }
    }
    // The form's print of each exchange.
    auto lista = [this](FormTroca &f, int codigo) {
        f.EdCodTroca->setText(QString::number(codigo));
        ASSERT_TRUE(f.EdCodTrocaExit());
        f.BtnListar->click();
        f.BtnAband->click();
    };
    // The scripts are queued in the order in which the three forms are opened below, and the codes
    // match the kind of each form.
    dialogos.espera<TFRecTroca>([&](TFRecTroca &f) { lista(f, 9999997); })
        .espera<TFRChTroca>([&](TFRChTroca &f) { lista(f, 9999998); })
        .espera<TFRecRChTroca>([&](TFRecRChTroca &f) { lista(f, 9999999); });
    {
        TFRecTroca f;
        ExecutaModal(f);
    }
    {
        TFRChTroca f;
        ExecutaModal(f);
    }
    {
        TFRecRChTroca f;
        ExecutaModal(f);
    }
    // A message here would mean that a form refused its exchange; its text is added to the
    // failure.
    EXPECT_TRUE(msgs.mensagens().isEmpty()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(saidas.size(), 3u);
    // The report dialogs, every exchange of the kind, analytic then synthetic.
    auto relatorios = [](FormRelTroca &d) {
        for (QRadioButton *r : {d.RBtnAnalitico, d.RBtnSintetico}) {
            // The dates are cleared in both rounds because a search puts the dialog back to its
            // start state. Empty dates pass the check and leave the selection without bounds.
            d.MEdDTInicial->clear();
            d.MEdDTFinal->clear();
            r->setChecked(true);
            d.BtnPesquisar->click();
        }
        d.BtnAband->click();
    };
    dialogos.espera<TFRelRecTroca>(relatorios).espera<TFRelRChTroca>(relatorios).espera<TFRelRecRChTroca>(relatorios);
    {
        TFRelRecTroca d;
        ExecutaModal(d);
    }
    {
        TFRelRChTroca d;
        ExecutaModal(d);
    }
    {
        TFRelRecRChTroca d;
        ExecutaModal(d);
    }
    EXPECT_TRUE(msgs.mensagens().isEmpty()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    // Three prints from the forms plus two styles from three report dialogs.
    ASSERT_EQ(saidas.size(), 9u);
    // The codes that have to appear whole. The loop builds the numbers for all kinds, including
    // the cheques of the document exchange and the receivables of the cheque one, which have no
    // rows.
    QStringList inteiros{QStringLiteral("9999997"), QStringLiteral("9999998"), QStringLiteral("9999999")};
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 2; ++k)
            inteiros << QStringLiteral("123456789012345678%1%2").arg(t).arg(k) << QStringLiteral("76543%1%2").arg(t).arg(k);
    for (const SaidaCapturada &s : saidas) {
        SCOPED_TRACE(s.classe.toStdString());
        EXPECT_EQ(s.problemas, QStringList());
        EXPECT_EQ(longo::Cortados(s.doc, inteiros), QStringList());
        // The same amounts were launched and traded in with nothing on account, so the balance
        // must hold to the cent even with these large values.
        for (const QString &status : s.textos(QStringLiteral("QRLblStatus")))
            EXPECT_EQ(status, QStringLiteral("Status : Ok"));
    }
}

// The menu items reach the dialogs, and the layout designer finds the nine layouts by name.
TEST_F(RelatoriosTroca, DialogosEMenusRegistrados)
{
    // Registration is an explicit call, and the forms are looked up by class name only after it.
    RegistraFormulariosTroca();
    for (const char *f : {"TFRelRecTroca", "TFRelRChTroca", "TFRelRecRChTroca", "TFRecTroca", "TFRChTroca", "TFRecRChTroca"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(FormRegistrado(QLatin1String(f)));
    }
    for (const char *r : {"TFRRecTroca", "TFRRecTroca1", "TFRRecTroca2", "TFRRChTroca", "TFRRChTroca1", "TFRRChTroca2",
                          "TFRRecRChTroca", "TFRRecRChTroca1", "TFRRecRChTroca2"}) {
        SCOPED_TRACE(r);
        // The created report is owned by the caller, hence the unique_ptr.
        std::unique_ptr<rel::TFRPadraoRel> rel(rel::CriaRelatorio(QLatin1String(r)));
        ASSERT_NE(rel, nullptr);
        EXPECT_EQ(rel->objectName(), QLatin1String(r).mid(1));
    }
}

} // namespace
