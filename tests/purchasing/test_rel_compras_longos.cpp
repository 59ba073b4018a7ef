// The purchasing reports as the user prints them, on registers whose every field is as long
// as its column: received-document lists, their suppliers' blocks and histories, the
// consumption bills, each with every choice that changes the layout, and the raw-material
// order and confirmation printed from their forms.  Nothing is cut, runs
// over another text or leaves the page.

#include "core/relogio.h"
#include "core/ui/modal.h"
#include "purchasing/conf_mp_forms.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/pedido_mp_impressao.h"
#include "purchasing/pedido_mp_inc.h"
#include "purchasing/rel_contas_consumo.h"
#include "purchasing/rel_df_recebido.h"
#include "purchasing/rel_historico_df.h"
#include "sales/test_vendas_comum.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace vx;
using vx::teste::DialogosTeste;
namespace longo = vx::teste::longo;

namespace {

// Two documents a supplier: one of 9.000.000,00 and one of 999.999,99, so that every total
// is 9.999.999,99.
const char *const ValoresCompras[] = {"9000000", "999999.99"};

// Codes and numbers that print whole wherever they print.
const QStringList Inteiros{QStringLiteral("SND-1234567-PRT"), QStringLiteral("1234567890"), QStringLiteral("1234567891"),
                           QStringLiteral("12.345.678/0001-95"), QStringLiteral("(85) 99999-9999"),
                           QStringLiteral("9999999")};

// Drives the purchasing dialogs over registers filled to the width of their columns and checks
// each page they preview. A test first fills the tables, through documentos() or inserts of its
// own, then builds its cases with caso(), which opens a dialog and plays the user's steps in it.
// confere() runs the cases one after another, collects the previews each one opens and hands them
// to the page checker. The order and confirmation test goes round the preview: it takes the
// documents from the output hook of the raw-material order instead.
class RelComprasLongos : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        recebido::InstalaCalculados();
        contas::InstalaCalculados();
        // The clock stands still at 15/01/2026, 10:00, so whatever reads today's date gets the
        // same day on each run, and the December 2025 period typed into the dialogs is already
        // past.
        InstalaRelogio([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        executa("update CONTROLE set DIEFREGIME = '01'");
        // No where clause, so each row of EMPRESA takes the long company name; the text goes in as
        // a bound parameter.
        executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    }
    // Builds a row for the table from the columns the caller fixes in dados; the amounts a test
    // relies on are given there by name. The name comes as plain chars so that the table loops can
    // pass their variable directly.
    static QVariantMap valores(const char *tabela, const QVariantMap &dados)
    {
        return longo::ValoresSemMontantes(QString::fromLatin1(tabela), dados);
    }
    // The documents of the received-document tables, with their items.
    void documentos()
    {
        // Supplier, colour and type share the code 9999999, seven digits wide, and the documents
        // and items below refer to them by it. That number is also in Inteiros, so a report that
        // cuts it fails the check.
        longo::Insere(outra(), QStringLiteral("FORNEC"), {{"CODIGO", 9999999}, {"PJ", "Sim"}});
        longo::Insere(outra(), QStringLiteral("MPCOR"), {{"CODIGO", 9999999}});
        longo::Insere(outra(), QStringLiteral("MPTIPO"), {{"CODIGO", 9999999}}, 1);
        for (const char *t : {"MPDF", "MDDF"})
            for (int k = 0; k < 2; ++k) {
                // Gives 1234567890 for k = 0 and 1234567891 for k = 1, the two document numbers
                // listed in Inteiros. Changing the pattern here means changing that list too.
                const QString codigo = QStringLiteral("123456789%1").arg(k);
                const QString valor = QString::fromLatin1(ValoresCompras[k]);
                // The ICMS amounts add up like the values do: 1.530.000,00 + 169.999,99 =
                // 1.699.999,99. Issue dates use days 1 and 2 and entry dates days 10 and 11, so
                // the two columns never show the same date within a row.
                longo::Insere(outra(), QLatin1String(t),
                              valores(t, {{"CODIGO", codigo}, {"CODFORNEC", 9999999}, {"MODELO", "01"}, {"OPERACAO", "02"},
                                          {"CFOP", "1.101"}, {"PJ", "Sim"}, {"CNPJ_CPF", "12.345.678/0001-95"},
                                          {"VALOR", valor}, {"NBASEICMS", valor}, {"NVRICMS", k ? "169999.99" : "1530000"},
                                          {"QTDEC", 2}, {"ITEM", "Sim"}, {"UTIL", "Sim"}, {"DTEMISSAO", longo::DataDoTeste(1 + k)},
                                          {"DTENT", longo::DataDoTeste(10 + k)}}),
                              k);
                // One item a document, carrying the document's whole value, so that item columns
                // are as full as the document's own. CODDF and CODFORNEC tie it to its document.
                QVariantMap item{{"CODDF", codigo}, {"CODFORNEC", 9999999}, {"CODPROD", QStringLiteral("SND-1234567-PRT")},
                                 {"UNID", "MTS"}, {"QUANT", "1"}, {"VRBRUTO", valor}, {"VRLIQ", valor}, {"CFOP", "1.101"},
                                 {"NBASEICMS", valor}, {"SEQ", 1}};
                // The item table is named after its document table: MPDF gives MPDFITEM and MDDF
                // gives MDDFITEM. Only the raw-material items get model, colour and type added.
                const QString itens = QLatin1String(t) + QStringLiteral("ITEM");
                if (itens == QLatin1String("MPDFITEM"))
                    item.insert({{"MODELO", "01"}, {"CODCOR", 9999999}, {"CODTIPO", 9999999}});
                longo::Insere(outra(), itens, valores(itens.toLatin1().constData(), item), k);
            }
    }

    // One run of a dialog: relatorio labels the failure trace, previas is the exact number of
    // previews the run must open, and executa opens the dialog, works it and closes it.
    struct Caso {
        const char *relatorio;
        int previas;
        std::function<void()> executa;
    };
    // Runs each case as the user does and checks every page of every preview it opened.
    void confere(const QList<Caso> &casos, rel::Relatorio &margens)
    {
        // Messages are cleared and a new capture is made for each case, so that a message or
        // preview left by one case can't count for the next. The margins come from a single
        // report, which therefore has to suit all the cases of the call.
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.relatorio);
            msgs.limpa();
            teste::CapturaPrevia captura;
            c.executa();
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
            // Stops here when the count differs, because the loop below indexes documentos up to
            // previas. The assertion leaves confere() itself, so the cases after this one are not
            // run.
            ASSERT_EQ(captura.documentos.size(), c.previas);
            for (int i = 0; i < c.previas; ++i) {
                // Joins two lists of problems: what the page checker finds against the margins,
                // and the codes of Inteiros that did not print whole. An empty sum means the
                // preview passes.
                const QStringList problemas = teste::ConferePagina(margens).problemas(captura.documentos[i])
                                              + longo::Cortados(captura.documentos[i], Inteiros);
                EXPECT_TRUE(problemas.isEmpty()) << "prévia " << i + 1 << ":\n" << problemas.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
    // Wraps the user's steps for one dialog class in a Caso. Nothing runs at this point: the form
    // is only created when confere() calls executa, so each case starts from a new dialog with its
    // initial choices.
    template <class Form>
    static Caso caso(const char *nome, int previas, std::function<void(Form &)> passos)
    {
        // The steps are captured by value because the closure is kept in the Caso and runs after
        // caso() has returned.
        return Caso{nome, previas, [passos] {
                        Form form;
                        DialogosTeste d;
                        // The steps are handed over before ExecutaModal, which holds the control
                        // until the dialog closes. done(0) after the last step is what closes it;
                        // without it the modal call would not return. Capturing by reference is
                        // enough here, since the modal call ends before these locals go.
                        d.espera<Form>([&](Form &f) {
                            passos(f);
                            f.done(0);
                        });
                        ExecutaModal(form);
                    }};
    }
    // December of the documents, typed over the dialog's dates.
    template <class Form>
    static void dezembro(Form &f)
    {
        // The years are typed with two digits, in the dd/MM/yy form these date fields use.
        f.MEdInicial->setText(QStringLiteral("01/12/25"));
        f.MEdFinal->setText(QStringLiteral("31/12/25"));
    }
};

// The period lists (check list, by document, with the items) and the supplier's blocks, of
// both kinds of material.
TEST_F(RelComprasLongos, DocumentosRecebidos)
{
    documentos();
    // One lambda serves the raw and the miscellaneous dialog, as both convert to TFRelDFRecebido.
    // Three choices with one click each give the 3 previews the cases expect.
    auto periodo = [](TFRelDFRecebido &f) {
        for (QRadioButton *r : {f.RGrpTipo0, f.RGrpTipo1, f.RGrpTipo2}) {
            dezembro(f);
            r->setChecked(true);
            f.BtnRelatorio->click();
        }
    };
    auto fornecedor = [](TFRelDFRecFornec &f) {
        // The supplier is typed again on each round because the dialog empties its code after a
        // report. The exit handler is called directly, as setText moves no focus, and it must
        // accept the code before the report button is clicked.
        for (QRadioButton *r : {f.RGrpTipo0, f.RGrpTipo1}) {
            f.EdCodFornec->setText(QStringLiteral("9999999"));
            // A failed assertion leaves only this lambda; the dialog is still closed by caso(),
            // and the missing previews then fail the count in confere().
            ASSERT_TRUE(f.EdCodFornecExit());
            dezembro(f);
            r->setChecked(true);
            f.BtnRelatorio->click();
        }
    };
    // Not printed: it only lends its page and margins to the checker, for the supplier reports as
    // well as the period ones.
    TFRMPDF margens;
    confere({caso<TFRelMPDF>("matéria prima por período", 3, periodo),
             caso<TFRelMDDF>("material diverso por período", 3, periodo),
             caso<TFRelMPDFFornec>("matéria prima por fornecedor", 2, fornecedor),
             caso<TFRelMDDFFornec>("material diverso por fornecedor", 2, fornecedor)},
            margens);
}

// The supplier's history by name and by city, and the product's, analytic and synthetic.
TEST_F(RelComprasLongos, Historicos)
{
    documentos();
    // The first search uses the choice the dialog opens with, the second the choice by city. Each
    // opens one preview, hence 2 in the case below.
    auto fornecedor = [](TFRelHistDF &f) {
        dezembro(f);
        f.BtnPesquisar->click();
        // click() rather than setChecked(), since only a click emits clicked() and so also runs a
        // handler bound to that signal. The state is picked after it, once the choice by city is
        // on.
        f.RGrpTipo1->click();
        f.CBoxUF->setCurrentText(QStringLiteral("CE"));
        dezembro(f);
        f.BtnPesquisar->click();
    };
    // The same period is searched twice, once under each of the two choices, which gives the 2
    // previews of the product's case.
    auto produto = [](TFRelHistDF &f) {
        for (QRadioButton *r : {f.RGrpTipo20, f.RGrpTipo21}) {
            dezembro(f);
            r->setChecked(true);
            f.BtnPesquisar->click();
        }
    };
    TFRMPDFHist margens;
    confere({caso<TFRelMPDFHist>("histórico do fornecedor", 2, fornecedor),
             caso<TFRelMPDFProd>("histórico do produto", 2, produto)},
            margens);
}

// The energy, telecom and transport bills: the check list and the analytic blocks.
TEST_F(RelComprasLongos, ContasDeConsumo)
{
    // Two bills in each of the three tables, with the amounts of ValoresCompras, so the totals
    // reach the same 9.999.999,99 as those of the received documents.
    for (const char *t : {"ELET", "TELEC", "TRANSP"})
        for (int k = 0; k < 2; ++k) {
            const QString valor = QString::fromLatin1(ValoresCompras[k]);
            QVariantMap d{{"CODIGO", QStringLiteral("123456789%1").arg(k)}, {"OPERACAO", "02"}, {"CFOP", "1.253"},
                          {"CODFORNEC", 9999999}, {"CNPJ_CPF", "12.345.678/0001-95"}, {"DTEMISSAO", longo::DataDoTeste(1 + k)},
                          {"VALOR", valor}, {"BASEICMS", valor}, {"VRICMS", k ? "169999.99" : "1530000"}};
            // The tables differ in their period date: transport bills have the entry date DTENT,
            // plus model and PJ, while energy and telecom bills have the booking date DTCONT.
            if (QByteArray(t) == "TRANSP")
                d.insert({{"MODELO", "08"}, {"PJ", "Sim"}, {"DTENT", longo::DataDoTeste(10 + k)}});
            else
                d.insert({{"DTCONT", longo::DataDoTeste(10 + k)}});
            // Only telecom and transport bills take a discount, here 12.5; the energy bill takes
            // the consumption value in its place.
            if (QByteArray(t) != "ELET")
                d.insert({{"DESCONT", "12.5"}});
            else
                d.insert({{"VRCONSUMO", valor}});
            longo::Insere(outra(), QLatin1String(t), valores(t, d), k);
        }
    // Check list, then analytic blocks, from one open dialog: 2 previews for each kind of bill.
    auto ambos = [](TFRelContas &f) {
        for (QRadioButton *r : {f.RGrpTipo0, f.RGrpTipo1}) {
            dezembro(f);
            r->setChecked(true);
            f.BtnRelatorio->click();
        }
    };
    TFRElet margens;
    confere({caso<TFRelElet>("energia elétrica", 2, ambos), caso<TFRelTelec>("telecomunicação", 2, ambos),
             caso<TFRelTransp>("transporte", 2, ambos)},
            margens);
}

// The raw-material order printed from the order form and its confirmation from the partial
// confirmation form: supplier, colour and type of seven digits, product codes as long as
// their column, names of 40 characters, a quantity of seven digits and amounts of
// 9.999.999,99.  Codes and numbers print whole; a name ends at a whole character.
TEST_F(RelComprasLongos, PedidoEConfirmacaoDeMateriaPrima)
{
    longo::Insere(outra(), QStringLiteral("FORNEC"), {{"CODIGO", 9999999}, {"PJ", "Sim"}});
    longo::Insere(outra(), QStringLiteral("MPCOR"), {{"CODIGO", 9999999}});
    longo::Insere(outra(), QStringLiteral("MPTIPO"), {{"CODIGO", 9999999}}, 1);
    // Both order discounts are zero, in keeping with the items below, whose gross and net values
    // are equal.
    longo::Insere(outra(), QStringLiteral("MPPED"),
                  valores("MPPED", {{"CODIGO", "1234567"}, {"CODFORNEC", 9999999}, {"PJ", "Sim"}, {"GRADE", "Não"},
                                    {"DESC1", "0"}, {"DESC2", "0"}, {"DTPEDIDO", longo::DataDoTeste(1)}}));
    // Confirmation 99 of order 1234567. CODDF is passed as an explicit null, so the confirmation
    // names no received document.
    longo::Insere(outra(), QStringLiteral("MPPEDC"),
                  valores("MPPEDC", {{"CODIGO", "99"}, {"CODPED", "1234567"}, {"CODFORNEC", 9999999}, {"CODDF", QVariant()},
                                     {"DTCONF", longo::DataDoTeste(10)}}));
    // 9.999.998 units at nothing and one at 9.999.999,99: both totals as wide as they come.
    const struct {
        // Quantities: 9999998 + 1 = 9999999. Amounts: 9999998 x 0 + 1 x 9999999.99 = 9999999.99.
        // Larger figures in either line would take the totals past the widths being tested.
        const char *codigo, *qt, *valor;
    } itens[] = {{"SND-1234567-PRT", "9999998", "0"}, {"SND-7654321-PRT", "1", "9999999.99"}};
    int k = 0;
    for (const auto &i : itens) {
        const QVariantMap item{{"CODPED", "1234567"}, {"CODFORNEC", 9999999}, {"CODPROD", i.codigo}, {"CODCOR", 9999999},
                               {"CODTIPO", 9999999}, {"UNID", "MTS"}, {"QT1", i.qt}, {"VRBRUTO", i.valor}, {"VRLIQ", i.valor}};
        longo::Insere(outra(), QStringLiteral("MPPEDITEM"), valores("MPPEDITEM", item), k);
        // The confirmed item is a copy of the ordered one with the confirmation's number added, so
        // both printouts show the same products and totals.
        QVariantMap conf = item;
        conf.insert(QStringLiteral("CODCONF"), QStringLiteral("99"));
        // k grows only here, after both inserts, so that an ordered item and its confirmation are
        // written with the same index.
        longo::Insere(outra(), QStringLiteral("MPPEDITEMC"), valores("MPPEDITEMC", conf), k++);
    }
    QList<rel::Documento> impressos;
    // Takes the place of the order's output: each report is prepared and its document stored in
    // impressos. A report that fails to prepare adds nothing and shows up in the size check
    // further down.
    InstalaSaidaPedidoMP([&impressos](rel::Relatorio &r) {
        if (r.prepara())
            impressos << r.documento();
    });
    // Removes the hook on leaving the test, also when an assertion leaves it early. It is declared
    // after impressos and so destroyed before it, which means the hook never outlives the list it
    // refers to.
    struct Restaura {
        ~Restaura() { InstalaSaidaPedidoMP({}); }
    } restaura;
    // Types into a field found by its object name. The name has to be that of a line edit of the
    // form, because the pointer found is used at once.
    auto digita = [](QWidget &f, const char *nome, const char *texto) {
        f.findChild<QLineEdit *>(QLatin1String(nome))->setText(QString::fromLatin1(texto));
    };
    // "Deseja listar uma 2ª cópia ?" answered No each time.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Nao});
    {
        // The form is never shown, so FormShow() and the exit handlers are called by hand, in the
        // order a user would reach them: supplier first, then the order. Each handler must accept
        // its code before the next is typed.
        TFMPPedInc f;
        f.FormShow();
        digita(f, "EdCodFornec", "9999999");
        ASSERT_TRUE(f.EdCodFornecExit());
        digita(f, "EdCodPedido", "1234567");
        ASSERT_TRUE(f.EdCodPedidoExit());
        f.findChild<QPushButton *>(QStringLiteral("BtnListar"))->click();
    }
    {
        // Same path as the order form with one step more: the confirmation number comes after
        // supplier and order.
        TFMPConfP f;
        f.FormShow();
        digita(f, "EdCodFornec", "9999999");
        ASSERT_TRUE(f.EdCodFornecExit());
        digita(f, "EdCodPedido", "1234567");
        ASSERT_TRUE(f.EdCodPedidoExit());
        digita(f, "EdCodConf", "99");
        ASSERT_TRUE(f.EdCodConfExit());
        f.findChild<QPushButton *>(QStringLiteral("BtnListar"))->click();
    }
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja listar uma 2ª cópia ?", "Deseja listar uma 2ª cópia ?"}));
    // One document from each form, the second copy having been declined both times. The order is
    // at index 0 and the confirmation at 1, which the trace below counts on.
    ASSERT_EQ(impressos.size(), 2);
    TFRMPPed margens;
    // A list of its own, as this test has a second product code and also demands that the total
    // amount and the quantity 9999998 print whole.
    const QStringList inteiros{QStringLiteral("SND-1234567-PRT"), QStringLiteral("SND-7654321-PRT"), QStringLiteral("9999999"),
                               QStringLiteral("9999998"), QStringLiteral("1234567"), QStringLiteral("9.999.999,99")};
    for (int i = 0; i < impressos.size(); ++i) {
        SCOPED_TRACE(i ? "confirmação" : "pedido");
        ASSERT_FALSE(impressos[i].paginas.isEmpty());
        // contains() compares whole texts, so a code or total printed with a character missing
        // does not match. Only the first page is searched here; the layout check below takes the
        // whole document.
        const QStringList textos = impressos[i].paginas[0].textos();
        for (const char *t : {"SND-1234567-PRT", "SND-7654321-PRT", "9999999", "9.999.999,99"})
            EXPECT_TRUE(textos.contains(QLatin1String(t))) << t << ": " << textos.join(QLatin1Char('|')).toStdString();
        const QStringList problemas = teste::ConferePagina(margens).problemas(impressos[i]) + longo::Cortados(impressos[i], inteiros);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
