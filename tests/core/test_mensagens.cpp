#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"
#include "support/teclas_adiante.h"
#include "core/texto1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vx;
using vx::teste::GravadorMensagens;

TEST(Mensagens, GravadorGuardaTipoETextoERespondePerguntas)
{
    GravadorMensagens g;
    MsgErro(QStringLiteral("Data inválida."));
    g.responde(BotaoMsg::Nao);
    EXPECT_FALSE(MsgSimNao(QStringLiteral("Deseja continuar?")));
    g.responde(BotaoMsg::Sim);
    EXPECT_TRUE(MsgSimNao(QStringLiteral("Tem certeza?"), TipoMsg::Cuidado));
    ASSERT_EQ(g.mensagens().size(), 3);
    EXPECT_EQ(g.mensagens()[0].tipo, TipoMsg::Erro);
    EXPECT_EQ(g.mensagens()[0].texto, QStringLiteral("Data inválida."));
    EXPECT_EQ(g.mensagens()[1].tipo, TipoMsg::Confirmacao);
    EXPECT_EQ(g.mensagens()[2].tipo, TipoMsg::Cuidado);
}

// A refusal that follows what a routine had to say: the form shows the routine's messages
// first, in their order, then the refusal's own; a routine's silent outcome adds nothing.
TEST(Mensagens, OutcomeShowsEarlierMessagesFirst)
{
    const ResultadoRegra fator = ResultadoRegra::recusa(QStringLiteral("Unidade não localizada"));
    const ResultadoRegra porta = ResultadoRegra::recusa(QStringLiteral("Porta fechada"), TipoMsg::Cuidado)
                                     .depoisDe(ResultadoRegra::recusa(QStringLiteral("Arquivo não localizado")));
    const ResultadoRegra r = ResultadoRegra::recusa(QStringLiteral("Rotina cancelada"))
                                 .depoisDe(ResultadoRegra())
                                 .depoisDe(porta)
                                 .depoisDe(fator);
    EXPECT_EQ(r.mensagem, QStringLiteral("Rotina cancelada"));
    GravadorMensagens g;
    EXPECT_FALSE(MostraResultado(r));
    // Each depoisDe puts the outcome it is given in front of what was there.
    EXPECT_EQ(g.textos(), (QStringList{QStringLiteral("Unidade não localizada"), QStringLiteral("Arquivo não localizado"),
                                       QStringLiteral("Porta fechada"), QStringLiteral("Rotina cancelada")}));
    ASSERT_EQ(g.mensagens().size(), 4);
    EXPECT_EQ(g.mensagens()[2].tipo, TipoMsg::Cuidado);
    EXPECT_EQ(g.mensagens()[3].tipo, TipoMsg::Erro);

    g.limpa();
    EXPECT_TRUE(MostraResultado(ResultadoRegra().depoisDe(ResultadoRegra())));
    EXPECT_TRUE(g.vazio());
}

TEST(Mensagens, TitulosEBotoesEmPortugues)
{
    EXPECT_EQ(TituloMsg(TipoMsg::Erro), QStringLiteral("Erro"));
    EXPECT_EQ(TituloMsg(TipoMsg::Cuidado), QStringLiteral("Cuidado"));
    EXPECT_EQ(TituloMsg(TipoMsg::Informacao), QStringLiteral("Informação"));
    EXPECT_EQ(TituloMsg(TipoMsg::Confirmacao), QStringLiteral("Confirmação"));
    EXPECT_EQ(TextoBotao(BotaoMsg::Sim), QStringLiteral("&Sim"));
    EXPECT_EQ(TextoBotao(BotaoMsg::Nao), QStringLiteral("&Não"));
    EXPECT_EQ(TextoBotao(BotaoMsg::Ok), QStringLiteral("OK"));
    EXPECT_EQ(TextoBotao(BotaoMsg::Cancelar), QStringLiteral("Cancelar"));
}

TEST(Texto1252, IdaEVoltaDeTodosOsBytes)
{
    QByteArray todos;
    for (int b = 1; b < 256; ++b)
        todos.append(static_cast<char>(b));
    EXPECT_EQ(ParaCp1252(DeCp1252(todos)), todos);
    EXPECT_EQ(ParaCp1252(QStringLiteral("São João €")), QByteArray("S\xE3o Jo\xE3o \x80"));
    EXPECT_EQ(ParaCp1252(QString(QChar(0x4E2D))), QByteArray("?"));
}

// Where the real message box opens: over the middle of the window it belongs to, also when
// no window has the focus (a window manager that gives none, or none at all), and inside the
// screen.
TEST(Mensagens, CaixaCentradaNaJanela)
{
    struct Caso {
        const char *nome;
        QRect janela;
        bool semFoco;
    } const casos[] = {
        {"active window", QRect(120, 90, 560, 400), false},
        {"no active window", QRect(20, 20, 400, 300), true},   // off the screen's middle (800 x 600)
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QDialog janela;
        janela.setWindowTitle(QStringLiteral("Formulário"));
        janela.setGeometry(c.janela);
        ASSERT_TRUE(vx::teste::AtivaJanela(&janela));
        if (c.semFoco) {
            QApplication::setActiveWindow(nullptr);
            ASSERT_EQ(QApplication::activeWindow(), nullptr);
        }
        QRect caixa;
        QString titulo;
        QTimer relogio;
        relogio.setInterval(10);
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!m || !m->isVisible())
                return;
            caixa = m->frameGeometry();
            titulo = m->windowTitle();
            for (QAbstractButton *b : m->buttons())
                if (b->text() == QStringLiteral("&Sim")) {
                    b->click();
                    return;
                }
        });
        relogio.start();
        EXPECT_TRUE(MsgSimNao(QStringLiteral("Deseja listar a confirmação?")));
        relogio.stop();
        ASSERT_TRUE(caixa.isValid());
        EXPECT_EQ(titulo, QStringLiteral("Confirmação"));
        const QPoint centro = janela.frameGeometry().center();
        EXPECT_LE(std::abs(caixa.center().x() - centro.x()), 2) << caixa.center().x() << " " << centro.x();
        EXPECT_LE(std::abs(caixa.center().y() - centro.y()), 2) << caixa.center().y() << " " << centro.y();
    }
}

// The keyboard at the real question box: it answers to Enter (its default button, "&Sim"),
// Esc (its last button) and Alt with a button's letter; the space bar answers only once the
// user went to a button (Tab, an arrow).  A letter without Alt, or the space bar before that,
// answers nothing.  Keys typed before the box appeared (waiting for the window the user typed
// in) and the keys the box did not take are given back, in the order typed, to that window
// once the box is gone.
TEST(Mensagens, CaixaSoRespondeAsTeclasDaPergunta)
{
    struct Tecla {
        int tecla;
        Qt::KeyboardModifiers mod;
        const char *texto;
    };
    const Tecla space{Qt::Key_Space, Qt::NoModifier, " "}, letraN{Qt::Key_N, Qt::NoModifier, "n"},
        letraS{Qt::Key_S, Qt::NoModifier, "s"}, enter{Qt::Key_Return, Qt::NoModifier, "\r"},
        esc{Qt::Key_Escape, Qt::NoModifier, ""}, tab{Qt::Key_Tab, Qt::NoModifier, ""},
        altN{Qt::Key_N, Qt::AltModifier, "n"};
    struct Caso {
        const char *nome;
        const char *antes;          // typed before the box appeared
        QList<Tecla> naCaixa;       // typed at the box, in this order
        bool sim;                   // the answer
        const char *campo;          // the field's text once the box is gone
    } const casos[] = {
        {"Enter: the default button", "", {space, letraN, enter}, true, " n"},
        {"a letter without Alt answers nothing", "", {letraN, letraS, esc}, false, "ns"},
        {"Alt and the letter", "", {altN}, false, ""},
        {"the space bar after the user went to a button", "", {tab, space}, false, ""},
        {"keys typed before the box appeared", "BANCO DO BRASIL", {space, enter}, true, "BANCO DO BRASIL "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QDialog janela;
        auto *campo = new QLineEdit(&janela);
        janela.resize(300, 100);
        ASSERT_TRUE(vx::teste::AtivaJanela(&janela));
        campo->setFocus();
        // The keys typed before: waiting for the window when the box comes up.
        vx::teste::TeclasNaFila(&janela, QString::fromLatin1(c.antes));
        bool feito = false;
        QTimer relogio;
        relogio.setInterval(10);
        QElapsedTimer visivel;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!m || !m->isVisible() || feito)
                return;
            // Typed once the box is in front, as the user sees it: a button's letter is
            // looked for in the active window, and a loaded machine can show the box a moment
            // before it makes it active.  Not waiting for ever: a box never made active is
            // typed at after a while, and the case then fails by what it shows.
            if (!visivel.isValid())
                visivel.start();
            if (!m->isActiveWindow() && visivel.elapsed() < 20000)
                return;
            feito = true;
            for (const Tecla &t : c.naCaixa) {
                for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent e(tipo, t.tecla, t.mod, QString::fromLatin1(t.texto));
                    QCoreApplication::sendEvent(m->windowHandle(), &e);
                }
                QCoreApplication::processEvents();
            }
            // Still up: no key answered.  A button's letter clicks it a moment later, from a
            // timer that a loaded machine can hold back well beyond a fixed short wait (every
            // case answers, so the wait ends as soon as the box goes).
            QPointer<QMessageBox> caixa(m);
            if (!QTest::qWaitFor([&] { return !caixa || !caixa->isVisible(); }, 20000) && caixa) {
                feito = false;
                caixa->done(QMessageBox::Cancel);
            }
        });
        relogio.start();
        EXPECT_EQ(MsgSimNao(QStringLiteral("Deseja incluir novo Banco")), c.sim);
        relogio.stop();
        EXPECT_TRUE(feito) << "the box stayed up";
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(campo->text(), QString::fromLatin1(c.campo));
    }
}
