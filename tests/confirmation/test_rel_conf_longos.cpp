// The confirmation family's reports as the user prints them, on registers whose every field
// is as long as its column: the confirmation reports by order and by product with each
// grouping (with and without grid), the returned orders with and without items, the
// commissions on receipts and on sales (analytic and synthetic) and the clients' targets.
// Nothing is cut, runs over another text or leaves the page.

#include "confirmation/comissao_rel.h"
#include "confirmation/rel_conf.h"
#include "confirmation/rel_devolvidos.h"
#include "confirmation/rel_conf_dialogos.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "sales/test_vendas_comum.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace vx;
using vx::teste::DialogosTeste;
namespace longo = vx::teste::longo;

namespace {

// Merges two maps; where a key is in both, the value of b wins. The first one is taken by value,
// so the shared item map stays unchanged for the next table.
QVariantMap juntaConf(QVariantMap a, const QVariantMap &b)
{
    a.insert(b);
    return a;
}

// SetUp fills the registers, caso() wraps the driving of one dialog, and confere() runs the cases
// and inspects the pages they produce.
class RelConfLongos : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        // A fixed day in January 2026 puts the rows of December 2025 in the past and keeps dates
        // taken from this clock the same in every run.
        InstalaRelogio([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
        longo::Insere(outra(), QStringLiteral("FUNCION"),
                      {{"CODIGO", 9999999}, {"CARGO", QStringLiteral("Vendedor(a)")}, {"COMISS1", "99.99"}, {"COMISS2", "99.99"}});
        longo::Insere(outra(), QStringLiteral("COR"), {{"CODIGO", "999"}});
        longo::Insere(outra(), QStringLiteral("TIPCALC"), {{"CODIGO", "999"}}, 1);
        // Two orders of two clients, 9.000.000,00 and 999.999,99: every total is 9.999.999,99.
        // The first order's item has 666.666 pairs in each size, the second's 9 in the first.
        const char *const valores[] = {"9000000", "999999.99"};
        for (int k = 0; k < 2; ++k) {
            const QString valor = QString::fromLatin1(valores[k]);
            // The codes come out as 1234560 and 1234561, the clients as 9999998 and 9999999.
            // confere() looks for these same texts in the printed pages, so both places must
            // change together.
            const QString pedido = QStringLiteral("123456%1").arg(k);
            const int cliente = 9999998 + k;
            longo::Insere(outra(), QStringLiteral("CLIENTE"),
                          {{"CODIGO", cliente}, {"PJ", "Sim"}, {"CODVEND", 9999999}, {"LIMITE", valor}}, k);
            longo::Insere(outra(), QStringLiteral("PAPED"),
                          {{"CODIGO", pedido}, {"CODCLIENTE", cliente}, {"CODVEND", 9999999}, {"PJ", "Sim"},
                           {"GRADE", "Sim"}, {"VRBRUTO", valor}, {"VRLIQ", valor}, {"COMISS", "99.99"}, {"LOTE", 9999999},
                           {"VRPC", "0"}, {"DTPEDIDO", longo::DataDoTeste(1 + k)}},
                          k);
            // Unit prices that bring each item to its order's value: 9.999.990 x 0,90 and 9 x 111.111,11.
            const char *const unitario = k ? "111111.11" : "0.9";
            // One map feeds three tables: ordered, confirmed and returned items. Fields particular
            // to a table are added with juntaConf at its insert.
            QVariantMap item{{"CODPED", pedido}, {"CODPROD", QStringLiteral("SND-123456%1-PRT").arg(k)}, {"GRADE", "G1"},
                             {"CODCOR", "999"}, {"CODTIPO", "999"}, {"UNID", "PAR"}, {"VRBRUTO", unitario},
                             {"VRLIQ", unitario}, {"QTGRADE", 1}};
            // The first order has 15 x 666.666 = 9.999.990 pairs and the second 9, so the total
            // quantity reaches the seven digits of 9.999.999.
            for (int i = 1; i <= 15; ++i)
                item[QStringLiteral("QT%1").arg(i)] = k ? (i == 1 ? 9 : 0) : 666666;
            longo::Insere(outra(), QStringLiteral("PAPEDITEM"), juntaConf(item, {{"COMISS", "99.99"}}), k);
            // ID and CODIGO here must match ID_CONF and CODCONF of the confirmed items below,
            // which tie them to this confirmation; the returned items carry the code and the order
            // but no id.
            longo::Insere(outra(), QStringLiteral("PAPEDC"),
                          {{"ID", 9999998 + k}, {"CODIGO", "99"}, {"CODPED", pedido}, {"CODDF", "1234567890"},
                           {"VRBRUTO", valor}, {"VRLIQ", valor}, {"VRPC", "0"}, {"PESOREAL", 99999.99}, {"QTVOL", 9999},
                           {"QTEXP", 9999}, {"VREXP", "999.99"}, {"DTCONF", longo::DataDoTeste(10 + k)}},
                          k);
            longo::Insere(outra(), QStringLiteral("PAPEDITEMC"),
                          juntaConf(item, {{"ID_CONF", 9999998 + k}, {"CODCONF", "99"}, {"PESOREAL", 99999.99}}), k);
            longo::Insere(outra(), QStringLiteral("PAPEDITEMD"),
                          juntaConf(item, {{"CODCONF", "99"}, {"PESOREAL", 99999.99}}), k);
            // Paid in December: a receivable and a cleared cheque.
            longo::Insere(outra(), QStringLiteral("REC"),
                          {{"CODIGO", QStringLiteral("1234567890123456789%1").arg(k)}, {"TIPO", "DUPLICATA"},
                           {"CODVEND", 9999999}, {"PJ", "Sim"}, {"CODCLIENTE", cliente}, {"BAIXA", "Sim"},
                           {"VALOR", valor}, {"VRPGTO", valor}, {"VRLIQ", valor}, {"VRCONTA", "0"}, {"MULTA", "0"},
                           {"VRMULTA", "0"}, {"JRMES", "0"}, {"VRJURO", "0"}, {"VRJRPGTO", "0"}, {"DESCONT", "0"},
                           {"VRDESC", "0"},
                           {"DTDOC", longo::DataDoTeste(1 + k)}, {"DTPGTO", longo::DataDoTeste(20 + k)}},
                          k);
            // DTCOMP2 is named with a null so that it is not filled like the columns left out; the
            // cheque's December date stands in DTCOMP1.
            longo::Insere(outra(), QStringLiteral("RCH"),
                          {{"CHEQUE", QStringLiteral("765432%1").arg(k)}, {"CODBANCO", "001"}, {"VALOR", valor},
                           {"CODVEND", 9999999}, {"CODCLIENTE", cliente}, {"PJ", "Sim"}, {"TPJ", "Sim"}, {"BAIXA", "Sim"},
                           {"DEVOL", "Não"}, {"REP", "Não"}, {"DTCAD", longo::DataDoTeste(1 + k)},
                           {"DTCOMP1", longo::DataDoTeste(20 + k)}, {"DTCOMP2", QVariant()}},
                          k);
            longo::Insere(outra(), QStringLiteral("METACLIENTE"),
                          {{"CODCLIENTE", cliente}, {"COMPET", "202512"}, {"META", valor}, {"DESCONT", "99.99"}}, k);
        }
    }

    struct Caso {
        const char *relatorio;
        int previas;
        std::function<void()> executa;
    };
    // Runs the cases in list order, which matters when one changes the database for those after
    // it. The report in margens is there for its page margins and is not printed itself.
    void confere(const QList<Caso> &casos, rel::Relatorio &margens)
    {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.relatorio);
            msgs.limpa();
            // A new capture for each case, in place before the dialog runs, so the count below
            // holds the previews of this case alone.
            teste::CapturaPrevia captura;
            c.executa();
            // The unify question is the one message expected. A case that found no rows and said
            // so would fail here, even before the number of previews is compared.
            for (const QString &m : msgs.textos())
                EXPECT_EQ(m, QStringLiteral("Deseja unificar produtos de cores/tipos diferentes ?"));
            // Leaves confere() altogether on a wrong count, as the loop below indexes the
            // documents; later cases are then not run.
            ASSERT_EQ(captura.documentos.size(), c.previas);
            for (int i = 0; i < c.previas; ++i) {
                const QStringList problemas =
                    teste::ConferePagina(margens).problemas(captura.documentos[i])
                    + longo::Cortados(captura.documentos[i],
                                      {QStringLiteral("SND-1234560-PRT"), QStringLiteral("SND-1234561-PRT"),
                                       QStringLiteral("1234560"), QStringLiteral("1234561"), QStringLiteral("9999998"),
                                       QStringLiteral("9999999"), QStringLiteral("12345678901234567890"),
                                       QStringLiteral("12345678901234567891")});
                EXPECT_TRUE(problemas.isEmpty()) << "prévia " << i + 1 << ":\n" << problemas.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
    // Form cannot be deduced from lambdas, so callers name it. An empty ajusta is allowed and
    // skipped.
    template <class Form>
    static Caso caso(const char *nome, int previas, std::function<void(Form &)> ajusta, std::function<void(Form &)> passos)
    {
        // The two functions are captured by value because the case runs later, after the arguments
        // are gone. The form is created at that time too, adjusted before it opens, driven, and
        // closed with BtnAband.
        return Caso{nome, previas, [ajusta, passos] {
                        Form form;
                        if (ajusta)
                            ajusta(form);
                        DialogosTeste d;
                        d.espera<Form>([&](Form &f) {
                            passos(f);
                            f.template findChild<QPushButton *>(QStringLiteral("BtnAband"))->click();
                        });
                        ExecutaModal(form);
                    }};
    }
    template <class T>
    static T *w(QWidget &f, const char *nome)
    {
        return f.findChild<T *>(QLatin1String(nome));
    }
    // The orders turned into orders without grid, and the dialog of those.
    template <class Form>
    std::function<void(Form &)> semGrade()
    {
        // The update runs when the case does, not when the list is built, and nothing turns the
        // orders back. The cases without grid must therefore come after those with it.
        return [this](Form &f) {
            executa(QStringLiteral("update PAPED set GRADE = 'Não'"));
            f.ComGrade = false;
        };
    }
    // Empty dates set no limit, so the December orders are found whatever period the dialog
    // proposes.
    static void limpaDatas(QWidget &f, std::initializer_list<const char *> nomes)
    {
        for (const char *n : nomes)
            w<QLineEdit>(f, n)->clear();
    }
};

// By order, then by product without grouping and with each of the four groupings.
TEST_F(RelConfLongos, Confirmacoes)
{
    // The pass of -1 prints the report by order and the other five the products, RGrpTipo4[0]
    // being no grouping: 6 previews, as the cases state. The report is chosen again on each pass
    // because the dialog goes back to RBtnProdutos after a preview.
    auto todas = [this](TFRelPAPedConf &f) {
        for (int agr = -1; agr < f.RGrpTipo4.size(); ++agr) {
            limpaDatas(f, {"MEdIPed", "MEdFPed", "MEdIConf", "MEdFConf"});
            if (agr < 0) {
                w<QRadioButton>(f, "RBtnPedidos")->click();
            } else {
                w<QRadioButton>(f, "RBtnProdutos")->click();
                f.RGrpTipo4[agr]->click();
            }
            // By colour the products of other types unified, by type not.
            if (agr == 1 || agr == 2)
                msgs.responde(agr == 1 ? BotaoMsg::Sim : BotaoMsg::Nao);
            w<QPushButton>(f, "BtnRel")->click();
        }
    };
    TFRPAPedConfA margens(nullptr, nullptr);
    confere({caso<TFRelPAPedConf>("com grade", 6, [](TFRelPAPedConf &f) { f.ComGrade = true; }, todas),
             caso<TFRelPAPedConf>("sem grade", 6, semGrade<TFRelPAPedConf>(), todas)},
            margens);
}

// With the items (each order on a page of its own or not) and without.
TEST_F(RelConfLongos, Devolvidos)
{
    // Mode 0 prints without items, 1 with items and 2 with items and a new page per order, which
    // makes the 3 previews of each case.
    auto todas = [](TFRelPAPedDev &f) {
        for (int modo = 0; modo < 3; ++modo) {
            limpaDatas(f, {"MEdInicial", "MEdFinal"});
            w<QCheckBox>(f, "ChBoxComItens")->setChecked(modo > 0);
            if (modo > 0)
                w<QCheckBox>(f, "ChBoxNewPage")->setChecked(modo == 2);
            w<QPushButton>(f, "BtnRelatorio")->click();
        }
    };
    TFRPAPedD2 margens;
    confere({caso<TFRelPAPedDev>("com grade", 3, [](TFRelPAPedDev &f) { f.ComGrade = true; }, todas),
             caso<TFRelPAPedDev>("sem grade", 3, semGrade<TFRelPAPedDev>(), todas)},
            margens);
}

// On receipts and on sales, analytic and synthetic, by the dates and by the month.
TEST_F(RelConfLongos, Comissoes)
{
    // Taken as auto & so that the same steps serve both commission dialogs. Each run prints twice,
    // analytic then synthetic.
    auto ambos = [](auto &f) {
        for (const char *tipo : {"RBtnAnalitico", "RBtnSintetico"}) {
            // The dialog asks either for a month or for two dates. isVisibleTo tells whether the
            // month field was left showing, and both branches cover the whole of December 2025.
            if (w<QLineEdit>(f, "MEdCompet")->isVisibleTo(&f)) {
                w<QLineEdit>(f, "MEdCompet")->setText(QStringLiteral("12/2025"));
            } else {
                w<QLineEdit>(f, "MEdDtInicial")->setText(QStringLiteral("01/12/25"));
                w<QLineEdit>(f, "MEdDtFinal")->setText(QStringLiteral("31/12/25"));
            }
            w<QRadioButton>(f, tipo)->setChecked(true);
            w<QPushButton>(f, "BtnRelatorio")->click();
        }
    };
    // Takes the base DialogoComissao, so one function sets the scheme of either dialog; it runs
    // before the dialog opens.
    auto esquema = [](const char *e) { return [e](DialogoComissao &f) { f.TipoComiss = QLatin1String(e); }; };
    TFRFuncComiss margens(nullptr, nullptr);
    QList<Caso> casos;
    for (const char *e : {"000", "102", "104", "402"}) {
        casos << caso<TFRelFuncComiss>(e, 2, esquema(e), ambos);
        casos << caso<TFRelFuncComiss2>(e, 2, esquema(e), ambos);
    }
    confere(casos, margens);
}

TEST_F(RelConfLongos, MetasDosClientes)
{
    TFRPAPedD2 margens;
    // The range starts and ends in 12/2025, the month 202512 of the inserted targets, and gives
    // one preview. The empty braces mean that the form needs no adjustment.
    confere({caso<TFRelMetaCliente>("dezembro", 1, {}, [](TFRelMetaCliente &f) {
                 w<QLineEdit>(f, "MEdDtInicial")->setText(QStringLiteral("12/2025"));
                 w<QLineEdit>(f, "MEdDtFinal")->setText(QStringLiteral("12/2025"));
                 w<QPushButton>(f, "BtnRelatorio")->click();
             })},
            margens);
}

} // namespace
