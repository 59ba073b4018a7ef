// A button's work sees what the screen shows, however the button is pressed: the field the
// focus is in is completed first (its check, then its action), and a refusal stops the press.

#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/ui/formbase.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"
#include "support/pressao_botao.h"
#include "support/qt_impressao.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

using namespace vx;
using vx::teste::AtivaJanela;
using vx::teste::GravadorMensagens;

namespace {

// An item panel: a price whose check refuses "0,00" and whose action writes the net price
// (10 % over it); "A&crescentar" stores what the panel shows; F5 does the same work; a tool
// button that takes no focus too; "&Novo" starts again without looking at the price.
class FormItem : public FormBase {
public:
    FormItem()
    {
        auto *layout = new QVBoxLayout(this);
        EdCodigo = novo<QLineEdit>("EdCodigo");
        REdPreco = novo<QLineEdit>("REdPreco");
        REdLiq = novo<QLineEdit>("REdLiq");
        REdLiq->setReadOnly(true);
        EdObs = novo<QLineEdit>("EdObs");
        BtnAcresc = novo<QPushButton>("BtnAcresc");
        BtnAcresc->setText(QStringLiteral("A&crescentar"));
        BtnSoma = novo<QToolButton>("BtnSoma");
        BtnSoma->setText(QStringLiteral("&Somar"));
        BtnSoma->setFocusPolicy(Qt::NoFocus);
        BtnNovo = novo<QPushButton>("BtnNovo");
        BtnNovo->setText(QStringLiteral("&Novo"));
        BtnAbandonar = novo<QPushButton>("BtnAbandonar");
        BtnAbandonar->setText(QStringLiteral("A&bandonar"));
        // Buttons that keep a state, and buttons that open a menu.
        BtnFixar = novo<QPushButton>("BtnFixar");
        BtnFixar->setText(QStringLiteral("&Fixar"));
        BtnLembrar = novo<QToolButton>("BtnLembrar");
        BtnLembrar->setText(QStringLiteral("&Lembrar"));
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{BtnFixar, BtnLembrar}) {
            b->setCheckable(true);
            connect(b, &QAbstractButton::toggled, this, [this, b](bool marcado) {
                marcas << QStringLiteral("%1 %2 %3").arg(b->objectName(), marcado ? QStringLiteral("sim") : QStringLiteral("não"),
                                                        REdLiq->text());
            });
        }
        BtnOpcoes = novo<QPushButton>("BtnOpcoes");
        BtnOpcoes->setText(QStringLiteral("&Opções"));
        BtnMais = novo<QToolButton>("BtnMais");
        BtnMais->setText(QStringLiteral("&Mais"));
        BtnMais->setPopupMode(QToolButton::InstantPopup);
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{BtnOpcoes, BtnMais}) {
            auto *menu = new QMenu(b);
            menu->setObjectName(b->objectName() + QStringLiteral("Menu"));
            connect(menu->addAction(QStringLiteral("Repetir")), &QAction::triggered, this, [this] { ++repeticoes; });
            connect(menu, &QMenu::aboutToShow, this,
                    [this, menu] { menus << menu->objectName() + QLatin1Char(' ') + REdLiq->text(); });
            if (auto *pb = qobject_cast<QPushButton *>(b))
                pb->setMenu(menu);
            else
                static_cast<QToolButton *>(b)->setMenu(menu);
        }
        for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
        for (QPushButton *b : {BtnAcresc, BtnNovo, BtnAbandonar, BtnFixar, BtnOpcoes})
            b->setAutoDefault(false);
        configuraCampos();
        defineBotaoAbandonar(BtnAbandonar);
        isentaSaida(BtnNovo);
        REdPreco->setText(QStringLiteral("10,00"));
        REdLiq->setText(QStringLiteral("11,00"));
        regraSaida(REdPreco, [this] {
            ++conferencias;
            if (REdPreco->text() == QLatin1String("0,00")) {
                MsgErro(QStringLiteral("Tem que ser informado valor"));
                return false;
            }
            return true;
        });
        acaoSaida(REdPreco, [this] {
            ++acoes;
            REdLiq->setText((Fixo::deTexto(REdPreco->text()) * Fixo::deTexto(QStringLiteral("1,1"))).arredonda(2).paraTexto(2));
            return true;
        });
        auto guarda = [this] { guardados << REdPreco->text() + QLatin1Char('/') + REdLiq->text(); };
        connect(BtnAcresc, &QPushButton::clicked, this, guarda);
        connect(BtnSoma, &QToolButton::clicked, this, guarda);
        connect(BtnNovo, &QPushButton::clicked, this, [this] { ++novos; });
        connect(BtnAbandonar, &QPushButton::clicked, this, [this] { ++abandonos; });
        defineTecla(Qt::Key_F5, guarda);
        // F7 sums only on the second page, as a key of a tab does.
        defineTecla(Qt::Key_F7, [this] { ++somas; }, [this] { return segundaPagina; });
    }

    template <class W>
    W *novo(const char *nome)
    {
        auto *w = new W(this);
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    }

    QLineEdit *EdCodigo, *REdPreco, *REdLiq, *EdObs;
    QPushButton *BtnAcresc, *BtnNovo, *BtnAbandonar, *BtnFixar, *BtnOpcoes;
    QToolButton *BtnSoma, *BtnLembrar, *BtnMais;
    QStringList guardados;
    QStringList marcas;   // each toggle: the button, its state, the net price then
    QStringList menus;    // each menu shown: the menu, the net price then
    int conferencias = 0, acoes = 0, novos = 0, abandonos = 0, somas = 0, repeticoes = 0;
    bool segundaPagina = false;
};

// The ways a user presses "A&crescentar" (or the form's F5, or the tool button) straight
// after typing in the price.
enum class Modo { Clique, Acelerador, TeclaF, BotaoSemFoco };

struct ModoPressao {
    const char *nome;
    Modo modo;
};

const ModoPressao modos[] = {
    {"mouse click", Modo::Clique},
    {"Alt+C", Modo::Acelerador},
    {"F5", Modo::TeclaF},
    {"a button that takes no focus", Modo::BotaoSemFoco},
};

void digita(QLineEdit *ed, const QString &texto)
{
    ed->setFocus(Qt::TabFocusReason);
    ed->selectAll();
    QTest::keyClick(ed, Qt::Key_Delete);
    QTest::keyClicks(ed, texto);
}

// Presses the button the way given; the animation of an accelerator's click is waited for.
void pressiona(FormItem &f, Modo modo)
{
    switch (modo) {
    case Modo::Clique:
        QTest::mouseClick(f.BtnAcresc, Qt::LeftButton);
        break;
    case Modo::Acelerador:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        vx::teste::EsperaCliquesAnimados();
        break;
    case Modo::TeclaF:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        break;
    case Modo::BotaoSemFoco:
        QTest::mouseClick(f.BtnSoma, Qt::LeftButton);
        break;
    }
}

class UiBotoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(AtivaJanela(&form));
    }
    GravadorMensagens msgs;
    FormItem form;
};

TEST_F(UiBotoes, ABotaoApertadoDeQualquerModoGuardaOQueATelaMostra)
{
    for (const ModoPressao &m : modos) {
        SCOPED_TRACE(m.nome);
        form.guardados.clear();
        form.acoes = 0;
        digita(form.REdPreco, QStringLiteral("12"));
        pressiona(form, m.modo);
        ASSERT_EQ(form.guardados.size(), 1) << msgs.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(form.guardados.first(), QStringLiteral("12,00/13,20"));
        EXPECT_EQ(form.REdLiq->text(), QStringLiteral("13,20"));
        EXPECT_EQ(form.acoes, 1) << "the action once, for one press";
    }
    // Enter on the button (reached by Tab from the price) presses it once, with the price done.
    form.guardados.clear();
    digita(form.REdPreco, QStringLiteral("7"));
    form.BtnAcresc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.BtnAcresc, Qt::Key_Return);
    EXPECT_EQ(form.guardados, QStringList{QStringLiteral("7,00/7,70")});
    EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(UiBotoes, RecusaDoCampoDetemOBotaoDeQualquerModo)
{
    for (const ModoPressao &m : modos) {
        SCOPED_TRACE(m.nome);
        form.guardados.clear();
        msgs.limpa();
        digita(form.REdPreco, QStringLiteral("0"));
        pressiona(form, m.modo);
        EXPECT_TRUE(form.guardados.isEmpty()) << form.guardados.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado valor")});
        EXPECT_EQ(QApplication::focusWidget(), form.REdPreco);
        EXPECT_EQ(form.REdLiq->text(), QStringLiteral("11,00"));
    }
}

TEST_F(UiBotoes, AbandonarEBotaoIsentoNaoConferemOCampo)
{
    // "Novo" (exempt) by its accelerator and by a click: no check, no action, the work done.
    struct {
        const char *nome;
        std::function<void()> aperta;
    } const casos[] = {
        {"Alt+N", [this] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
             vx::teste::EsperaCliquesAnimados();
         }},
        {"click", [this] { QTest::mouseClick(form.BtnNovo, Qt::LeftButton); }},
    };
    int esperados = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        digita(form.REdPreco, QStringLiteral("0"));
        const int antes = form.conferencias;
        c.aperta();
        EXPECT_EQ(form.novos, ++esperados);
        EXPECT_EQ(form.conferencias, antes);
        EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    }
    digita(form.REdPreco, QStringLiteral("0"));
    const int antes = form.conferencias;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    vx::teste::EsperaCliquesAnimados();
    EXPECT_EQ(form.abandonos, 1);
    EXPECT_EQ(form.conferencias, antes);
}

// A key of the form applies only where it belongs; where it does not, it neither completes
// the field nor does the work.  Where it does, the field is completed (seen as a move to
// nowhere) and a refusal stops it.
TEST_F(UiBotoes, TeclaDoFormSoOndeValeEDepoisDoCampo)
{
    digita(form.REdPreco, QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(form.somas, 0);
    EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    form.segundaPagina = true;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(form.somas, 0);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado valor")});
    digita(form.REdPreco, QStringLiteral("5"));
    QWidget *destino = form.REdPreco;
    form.regraSaida(form.EdObs, [] { return true; });
    form.acaoSaida(form.REdPreco, [&] {
        destino = form.destinoSaida();
        return true;
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(form.somas, 1);
    EXPECT_EQ(destino, nullptr) << "a key of the form goes to no control";
    EXPECT_EQ(QApplication::focusWidget(), form.REdPreco);
    // Tab: the control entered.
    digita(form.REdPreco, QStringLiteral("6"));
    form.REdLiq->setFocusPolicy(Qt::NoFocus);
    QTest::keyClick(form.REdPreco, Qt::Key_Tab);
    EXPECT_EQ(destino, form.EdObs);
    // A button that takes no focus: that button.
    digita(form.REdPreco, QStringLiteral("7"));
    QTest::mouseClick(form.BtnSoma, Qt::LeftButton);
    EXPECT_EQ(destino, form.BtnSoma);
}

// A button that keeps a state, pressed by its accelerator straight after typing the price:
// the price is completed first, the button toggles once per press (its state seen with the
// net price of the price typed), and a price refused leaves it as it was.
TEST_F(UiBotoes, AceleradorDeBotaoDeEstadoConcluiOCampoEAlternaUmaVez)
{
    struct Caso {
        QAbstractButton *botao;
        Qt::Key letra;
    } const casos[] = {{form.BtnFixar, Qt::Key_F}, {form.BtnLembrar, Qt::Key_L}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        const QString nome = c.botao->objectName();
        form.marcas.clear();
        form.acoes = 0;
        digita(form.REdPreco, QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), c.letra, Qt::AltModifier);
        vx::teste::EsperaCliquesAnimados();
        EXPECT_EQ(form.marcas, QStringList{nome + QStringLiteral(" sim 13,20")});
        EXPECT_TRUE(c.botao->isChecked());
        EXPECT_EQ(form.acoes, 1) << "the price's action once, for one press";
        digita(form.REdPreco, QStringLiteral("13"));
        QTest::keyClick(QApplication::focusWidget(), c.letra, Qt::AltModifier);
        vx::teste::EsperaCliquesAnimados();
        EXPECT_EQ(form.marcas, (QStringList{nome + QStringLiteral(" sim 13,20"), nome + QStringLiteral(" não 14,30")}));
        EXPECT_FALSE(c.botao->isChecked());
        // Refused: no toggle, the focus back in the price.
        msgs.limpa();
        digita(form.REdPreco, QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), c.letra, Qt::AltModifier);
        vx::teste::EsperaCliquesAnimados();
        EXPECT_EQ(form.marcas.size(), 2) << form.marcas.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(c.botao->isChecked());
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado valor")});
        EXPECT_EQ(QApplication::focusWidget(), form.REdPreco);
    }
    EXPECT_TRUE(form.guardados.isEmpty());
}

// A button with a menu, pressed by its accelerator straight after typing the price: the price
// is completed first and the menu opens (once), its items left to the user; Escape closes it
// with nothing done.  A price refused opens no menu.
TEST_F(UiBotoes, AceleradorDeBotaoComMenuConcluiOCampoEAbreOMenu)
{
    struct Caso {
        QAbstractButton *botao;
        Qt::Key letra;
    } const casos[] = {{form.BtnOpcoes, Qt::Key_O}, {form.BtnMais, Qt::Key_M}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.botao->objectName().toStdString());
        const QString menu = c.botao->objectName() + QStringLiteral("Menu");
        form.menus.clear();
        form.acoes = 0;
        // The menu seen open is closed by Escape, as the user would: once it is shown, that
        // is once its window has the focus.  Closed before that, the offscreen platform's
        // late focus change lands on the closed menu and leaves the form without the focus.
        int vistos = 0;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, &vigia, [&] {
            auto *aberto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (aberto && aberto->windowHandle() && QGuiApplication::focusWindow() == aberto->windowHandle()) {
                ++vistos;
                QTest::keyClick(aberto, Qt::Key_Escape);
            }
        });
        vigia.start(0);
        digita(form.REdPreco, QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), c.letra, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return vistos > 0 && !QApplication::activePopupWidget(); }, 10000));
        vx::teste::EsperaCliquesAnimados();
        EXPECT_EQ(form.menus, QStringList{menu + QStringLiteral(" 13,20")});
        EXPECT_EQ(vistos, 1);
        EXPECT_EQ(form.acoes, 1) << "the price's action once, for one press";
        EXPECT_EQ(form.repeticoes, 0) << "no item of the menu chosen";
        // Refused: no menu.
        msgs.limpa();
        digita(form.REdPreco, QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), c.letra, Qt::AltModifier);
        QTest::qWait(200);
        vx::teste::EsperaCliquesAnimados();
        EXPECT_EQ(form.menus.size(), 1) << form.menus.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado valor")});
        EXPECT_EQ(QApplication::focusWidget(), form.REdPreco);
        vigia.stop();
    }
    EXPECT_TRUE(form.guardados.isEmpty());
}

TEST_F(UiBotoes, ConcluiCampoSemSairDele)
{
    digita(form.REdPreco, QStringLiteral("20"));
    EXPECT_TRUE(form.concluiCampo());
    EXPECT_EQ(form.REdPreco->text(), QStringLiteral("20,00"));
    EXPECT_EQ(form.REdLiq->text(), QStringLiteral("22,00"));
    EXPECT_EQ(QApplication::focusWidget(), form.REdPreco);
    digita(form.REdPreco, QStringLiteral("0"));
    EXPECT_FALSE(form.concluiCampo());
    EXPECT_EQ(form.REdLiq->text(), QStringLiteral("22,00"));
}

} // namespace
