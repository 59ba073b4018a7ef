// Payment forms (saved by description: the same description updates its row) and sale
// types (every save adds a row), with the rows that come with the database protected.

#include "core/menus/registro_formularios.h"
#include "reporting/base/registro_relatorios.h"
#include "sales/cadastros_venda.h"
#include "sales/registro_vendas.h"
#include "test_vendas_comum.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <utility>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class CadastrosVenda : public vx::teste::Vendas {
protected:
    std::vector<QVariantList> vivos(const char *sql) { return outra().linhas(QString::fromLatin1(sql)); }
    static void seleciona(QTableView *g, const QString &texto)
    {
        const QAbstractItemModel *m = g->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == texto) {
                g->setFocus();
                g->selectRow(i);
                return;
            }
        ADD_FAILURE() << "no row " << texto.toStdString();
    }
};


TEST_F(CadastrosVenda, FormaPgtoGravaPorDescricao)
{
    executa("update CONTROLE set TXPERM = 2.5, QTPARC = 3, PARCP = 30, PARCR = 28");
    TFFPgto f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formas de Pagamento"));
        // A new entry starts from the settings.
        EXPECT_EQ(f.EdTxFinanc->text(), QStringLiteral("2,50"));
        EXPECT_EQ(f.EdComiss->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f.EdQtParc->text(), QStringLiteral("3"));
        EXPECT_EQ(f.EdParcP->text(), QStringLiteral("30"));
        EXPECT_EQ(f.EdParcR->text(), QStringLiteral("28"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_TRUE(f.EdDescr->hasFocus());

        // Entering the data panel without a description is refused.
        f.EdTxFinanc->setFocus();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado a descrição da forma de pagamento"));
        EXPECT_TRUE(f.EdDescr->hasFocus());
        msgs.limpa();

        // A new description: appended with the values typed; "." types the decimal comma.
        QTest::keyClicks(f.EdDescr, QStringLiteral("BOLETO 30"));
        f.EdTxFinanc->setFocus();
        EXPECT_TRUE(msgs.vazio());
        f.EdTxFinanc->selectAll();
        QTest::keyClicks(f.EdTxFinanc, QStringLiteral("1.5"));
        EXPECT_EQ(f.EdTxFinanc->text(), QStringLiteral("1,5"));
        f.EdComiss->setFocus();
        EXPECT_EQ(f.EdTxFinanc->text(), QStringLiteral("1,50"));
        // A letter in an integer edit keeps the focus there.
        f.EdQtParc->setFocus();
        f.EdQtParc->setText(QStringLiteral("2a"));
        f.EdParcP->setFocus();
        EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
        EXPECT_TRUE(f.EdQtParc->hasFocus());
        msgs.limpa();
        f.EdQtParc->setText(QStringLiteral("2"));
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        // The save says what it stored, then the form is blank.
        EXPECT_EQ(msgs.unica(), QStringLiteral("Forma de Pagamento : BOLETO 30\r\rRegistro gravado."));
        EXPECT_EQ(f.EdDescr->text(), QString());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        msgs.limpa();

        // The same description in another letter case: its row is loaded and updated.
        QTest::keyClicks(f.EdDescr, QStringLiteral("boleto 30"));
        f.EdTxFinanc->setFocus();
        EXPECT_EQ(f.EdTxFinanc->text(), QStringLiteral("1,50"));
        EXPECT_EQ(f.EdQtParc->text(), QStringLiteral("2"));
        f.EdComiss->setText(QStringLiteral("4,00"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Forma de Pagamento : boleto 30\r\rRegistro gravado."));
        msgs.limpa();

        // An empty description is refused on save too.
        f.EdComiss->setText(QStringLiteral("1,00"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado a descrição da forma de pagamento"));
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    const std::vector<QVariantList> linhas = vivos("select CODIGO, DESCR, TXFINANC, COMISS, QTPARC, PARCP, PARCR from FPGTO "
                                             "where FLAG <> 3 order by CODIGO");
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[1].value(1).toString(), QStringLiteral("boleto 30"));
    EXPECT_EQ(linhas[1].value(2).value<Fixo>(), F("1,5"));
    EXPECT_EQ(linhas[1].value(3).value<Fixo>(), Fixo(4));
    EXPECT_EQ(linhas[1].value(4).toInt(), 2);
    EXPECT_EQ(linhas[1].value(5).toInt(), 30);
    EXPECT_EQ(linhas[1].value(6).toInt(), 28);
}

// The rates are NUMERIC(9,2) columns: 9.999.999,99 is the most they hold, typed as it is
// written; more is refused on leaving the field, with a message naming it, and the save
// refuses it again.
TEST_F(CadastrosVenda, FormaPgtoTaxaAlemDaColunaRecusada)
{
    TFFPgto f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        QTest::keyClicks(f.EdDescr, QStringLiteral("BOLETO 60"));
        for (QLineEdit *e : {f.EdTxFinanc, f.EdComiss}) {
            SCOPED_TRACE(e->objectName().toStdString());
            msgs.limpa();
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("10000000"));
            QTest::keyClick(e, Qt::Key_Tab);
            EXPECT_TRUE(e->hasFocus());
            EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("\" excede o limite permitido."))) << msgs.unica().toStdString();
            msgs.limpa();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("9.999.999,99"));
            QTest::keyClick(e, Qt::Key_Tab);
            EXPECT_FALSE(e->hasFocus());
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
            EXPECT_EQ(e->text(), QStringLiteral("9999999,99"));
        }
        f.EdComiss->setText(QStringLiteral("99999999"));
        f.BtnGravar->setEnabled(true);
        f.BtnGravar->click();
        EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("\" excede o limite permitido.")));
        f.reject();
    });
    ExecutaModal(f);
    EXPECT_TRUE(vivos("select CODIGO from FPGTO where DESCR = 'BOLETO 60'").empty());
}

// Another window (a list, a question, another program) shown and given the keyboard.
bool TecladoNaOutraJanela(QWidget &outra)
{
    outra.setFocusPolicy(Qt::StrongFocus);
    outra.show();
    QApplication::setActiveWindow(&outra);
    outra.setFocus();
    QCoreApplication::processEvents();
    return QApplication::focusWidget() == &outra;
}

// The keyboard taken by another window (a list, a question, another program) and given back to
// the field the user was typing in is no entry into the data panel: what was typed stays, not
// the stored values the panel's entry fills in.  So too for the window minimised and restored,
// which is no new showing of the form either: the description typed stays too.
TEST_F(CadastrosVenda, FormaPgtoTecladoDevolvidoNaoReentraNoPainel)
{
    insere("FPGTO", {"DESCR", "TXFINANC", "QTPARC", "FLAG"}, {"CHEQUE", 3, 2, 1});
    const std::pair<const char *, std::function<bool(TFFPgto &, QWidget &)>> saidas[] = {
        {"another window", [](TFFPgto &, QWidget &outra) { return TecladoNaOutraJanela(outra); }},
        {"minimised",
         [](TFFPgto &f, QWidget &) {
             f.setWindowState(Qt::WindowMinimized);
             QCoreApplication::processEvents();
             f.setWindowState(Qt::WindowNoState);
             return true;
         }},
    };
    for (const auto &saida : saidas) {
        SCOPED_TRACE(saida.first);
        TFFPgto f;
        DialogosTeste d;
        d.espera([&](QDialog &) {
            QTest::keyClicks(f.EdDescr, QStringLiteral("CHEQUE"));
            QTest::keyClick(f.EdDescr, Qt::Key_Tab);
            ASSERT_TRUE(f.EdTxFinanc->hasFocus());
            EXPECT_EQ(f.EdTxFinanc->text(), QStringLiteral("3,00"));
            f.EdTxFinanc->selectAll();
            QTest::keyClicks(f.EdTxFinanc, QStringLiteral("7,25"));
            QWidget outra;
            ASSERT_TRUE(saida.second(f, outra));
            QApplication::setActiveWindow(&f);
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), f.EdTxFinanc);
            EXPECT_EQ(f.EdDescr->text(), QStringLiteral("CHEQUE"));
            EXPECT_EQ(f.EdTxFinanc->text(), QStringLiteral("7,25"));
            EXPECT_TRUE(f.BtnGravar->isEnabled());
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
            f.reject();
        });
        ExecutaModal(f);
    }
}

// The keyboard leaves the form from the description and comes back in the rate, which the
// focus reached meanwhile unseen (a Tab read while the window had no keyboard): that is an
// entry into the data panel, and the payment named is loaded.
TEST_F(CadastrosVenda, FormaPgtoTecladoDevolvidoEmOutroCampoEntraNoPainel)
{
    insere("FPGTO", {"DESCR", "TXFINANC", "QTPARC", "FLAG"}, {"CHEQUE", 3, 2, 1});
    TFFPgto f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        const QString padrao = f.EdTxFinanc->text();
        ASSERT_NE(padrao, QStringLiteral("3,00"));
        QTest::keyClicks(f.EdDescr, QStringLiteral("CHEQUE"));
        QWidget outra;
        ASSERT_TRUE(TecladoNaOutraJanela(outra));
        f.EdTxFinanc->setFocus(Qt::TabFocusReason);
        QApplication::setActiveWindow(&f);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f.EdTxFinanc);
        EXPECT_EQ(f.EdTxFinanc->text(), QStringLiteral("3,00"));
        f.reject();
    });
    ExecutaModal(f);
}

TEST_F(CadastrosVenda, FormaPgtoPadraoNaoSeExclui)
{
    insere("FPGTO", {"DESCR", "QTPARC", "FLAG"}, {"CHEQUE", 2, 1});
    TFFPgto f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        seleciona(f.DBGrid1, QStringLiteral("À VISTA"));
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Cuidado);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Descrição : À VISTA\r\rForma de pagamento padrão.  Exclusão cancelada."));
        msgs.limpa();
        seleciona(f.DBGrid1, QStringLiteral("CHEQUE"));
        msgs.responde(BotaoMsg::Sim);
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Descrição : CHEQUE\r\rConfirma Exclusão ?"));
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(vivos("select DESCR from FPGTO where FLAG <> 3"), (std::vector<QVariantList>{{QStringLiteral("À VISTA")}}));
    EXPECT_EQ(valorNoBanco("select FLAG from FPGTO where DESCR = 'CHEQUE'").toInt(), 3);
}

TEST_F(CadastrosVenda, TipoDeVendaSempreAcrescenta)
{
    TFPAPedTipo f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tipo de Venda"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(f.EdDescr, QStringLiteral("ATACADO"));
            ASSERT_TRUE(f.BtnGravar->isEnabled());
            msgs.limpa();
            f.BtnGravar->click();
            EXPECT_EQ(msgs.unica(), QStringLiteral("Tipo de pedido : ATACADO\r\rRegistro gravado."));
            EXPECT_EQ(f.EdDescr->text(), QString());
            EXPECT_FALSE(f.BtnGravar->isEnabled());
        }
        // The types that come with the database are refused, whatever their name.
        struct Caso {
            const char *descr;
            QString msg;
        } const protegidos[] = {
            {"VENDA", QStringLiteral("Tipo : VENDA\r\rTipo de pedido padrão.  Exclusão cancelada.")},
            {"BONIFICAÇÃO", QStringLiteral("Tipo : BONIFICAÇÃO\r\rTipo de pedido padrão.  Exclusão cancelada.")},
        };
        for (const Caso &c : protegidos) {
            msgs.limpa();
            seleciona(f.DBGrid1, QString::fromUtf8(c.descr));
            QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
            EXPECT_EQ(msgs.unica(), c.msg);
        }
        msgs.limpa();
        seleciona(f.DBGrid1, QStringLiteral("ATACADO"));
        msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        seleciona(f.DBGrid1, QStringLiteral("ATACADO"));
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Tipo de pedido : ATACADO\r\rConfirma Exclusão ?"),
                                              QStringLiteral("Tipo de pedido : ATACADO\r\rConfirma Exclusão ?")}));
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(vivos("select CODIGO, DESCR from PAPEDTIPO where FLAG <> 3 order by CODIGO").size(), 3);
    EXPECT_EQ(valorNoBanco("select count(*) from PAPEDTIPO where DESCR = 'ATACADO'").toInt(), 2);
}

TEST(RegistroVendas, FormulariosEMenusELayouts)
{
    for (const char *c : {"TFFPgto", "TFPAPedTipo"})
        RemoveRegistroForm(QLatin1String(c));
    RegistraFormulariosVendas();
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFFPgto")));
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFPAPedTipo")));
    for (const char *c : {"TFRPAPed", "TFRPAPed2", "TFRPAPed3", "TFRPAPed4", "TFRPAPed5", "TFRPAPedGroupTipo",
                          "TFRPAPedGroupTipo2"})
        EXPECT_TRUE(rel::RelatorioRegistrado(QLatin1String(c))) << c;
}

TEST_F(CadastrosVenda, DescricoesQueOsOutrosCaminhosRecusariam)
{
    // A payment-form description holding ";" is saved and found again like any other; a
    // sale type whose text was cleared again is not saved as a nameless row.
    TFFPgto f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(f.EdDescr, QStringLiteral("30;60;90"));
            f.EdQtParc->setFocus();
            f.EdQtParc->setText(QString::number(3 + i));
            f.BtnGravar->click();
        }
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(msgs.textos(), QStringList(2, QStringLiteral("Forma de Pagamento : 30;60;90\r\rRegistro gravado.")));
    EXPECT_EQ(vivos("select QTPARC from FPGTO where DESCR = '30;60;90' and FLAG <> 3"),
              (std::vector<QVariantList>{{4}}));

    TFPAPedTipo t;
    d.espera([&](QDialog &) {
        QTest::keyClicks(t.EdDescr, QStringLiteral("X"));
        t.EdDescr->clear();
        EXPECT_TRUE(t.BtnGravar->isEnabled());   // clearing does not disable it
        t.BtnGravar->click();
        t.BtnAbandonar->click();
    });
    ExecutaModal(t);
    EXPECT_EQ(valorNoBanco("select count(*) from PAPEDTIPO").toInt(), 2);
}

} // namespace
