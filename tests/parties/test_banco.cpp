// The bank register: a number typed is filled to three digits and loads its bank; a new
// number may be added; saving renames; deleting marks; the bank lookup list.

#include "test_fornecfunc_apoio.h"

#include "parties/bancoinc.h"
#include "support/teclas_adiante.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class Banco : public vx::teste::FornecFuncBanco {
protected:
    void SetUp() override
    {
        FornecFuncBanco::SetUp();
        executa(QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('001', 'BANCO DO BRASIL', 1)"));
        executa(QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('104', 'CAIXA', 1)"));
        executa(QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('237', 'BRADESCO', 3)"));
    }
    QString nome(const char *codigo)
    {
        return texto(QStringLiteral("select list(BANCO || '/' || FLAG, ';') from BANCO where CODIGO = ?"),
                     {QString::fromLatin1(codigo)});
    }
};


TEST_F(Banco, CodigoCompletadoCarregaERenomeia)
{
    TFBancoInc form;
    DialogosTeste d;
    d.espera<TFBancoInc>([&](TFBancoInc &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Banco"));
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        digita(f.EdCodigo, QStringLiteral("1"));
        vaiPara(f.EdBanco);
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("001"));
        EXPECT_EQ(f.EdBanco->text(), QStringLiteral("BANCO DO BRASIL"));
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
        f.EdBanco->selectAll();
        digita(f.EdBanco, QStringLiteral("banco do brasil s/a"));
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_TRUE(f.EdBanco->text().isEmpty());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nome("001"), QStringLiteral("BANCO DO BRASIL S/A/2"));
}

TEST_F(Banco, NumeroNovoIncluidoAteNoLugarDeUmExcluido)
{
    struct Caso {
        const char *digitado;
        const char *codigo;
        const char *esperado;
    } casos[] = {
        {"33", "033", "SANTANDER/1"},
        // The number of a deleted bank: the new bank beside the deleted row.
        {"237", "237", "BRADESCO/3;SANTANDER/1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        TFBancoInc form;
        DialogosTeste d;
        d.espera<TFBancoInc>([&](TFBancoInc &f) {
            digita(f.EdCodigo, QString::fromLatin1(c.digitado));
            vaiPara(f.EdBanco);
            EXPECT_EQ(msgs.unica(), QStringLiteral("Deseja incluir novo Banco"));
            EXPECT_FALSE(f.BtnExcluir->isEnabled());
            digita(f.EdBanco, QStringLiteral("santander"));
            f.BtnGravar->click();
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        EXPECT_EQ(nome(c.codigo), QString::fromLatin1(c.esperado));
    }
}

// A new bank's number and its name typed at speed, the question "Deseja incluir novo Banco"
// coming up in between (the real box, not the recorder): the name's words typed before the
// box appeared, and those typed at it, are no answer (the space bar none either); the user
// answers with Alt+S and the whole name is in the field, saved as typed.  Both with every key
// struck before the program read the number and with a key every 30 ms.
TEST_F(Banco, PerguntaNaoTomaAsTeclasDigitadasAdiante)
{
    using namespace vx::teste;
    for (const bool naFila : {true, false}) {
        SCOPED_TRACE(naFila ? "all queued before the number was read" : "a key every 30 ms");
        const QString teclas = QStringLiteral("999\tBANCO DO BRASIL");
        CanalMensagens *gravador = InstalaCanalMensagens(nullptr);
        QString pergunta;
        bool respondida = false;
        TFBancoInc form;
        DialogosTeste d;
        d.espera<TFBancoInc>([&](TFBancoInc &f) {
            f.EdCodigo->setFocus();
            std::unique_ptr<Datilografo> datilografo;
            QElapsedTimer relogio;
            relogio.start();
            // The user answers once he is done typing: Alt+S on the box.
            QTimer resposta;
            QObject::connect(&resposta, &QTimer::timeout, [&] {
                auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!m || !m->isVisible() || respondida || relogio.elapsed() < teclas.size() * 30 + 300)
                    return;
                pergunta = m->text();
                respondida = true;
                QKeyEvent alt(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
                QCoreApplication::sendEvent(m->windowHandle(), &alt);
            });
            resposta.start(20);
            if (naFila)
                TeclasNaFila(&f, teclas);
            else
                datilografo = std::make_unique<Datilografo>(&f, teclas);
            EXPECT_TRUE(QTest::qWaitFor([&] { return respondida; }, 5000));
            if (datilografo)
                datilografo->esperaTerminar();
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("999"));
            EXPECT_EQ(f.EdBanco->text(), QStringLiteral("BANCO DO BRASIL"));
            f.BtnGravar->click();
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        InstalaCanalMensagens(gravador);
        EXPECT_EQ(pergunta, QStringLiteral("Deseja incluir novo Banco"));
        EXPECT_EQ(nome("999"), QStringLiteral("BANCO DO BRASIL/1"));
        executa(QStringLiteral("delete from BANCO where CODIGO = '999'"));
    }
}

// The user answers "Deseja incluir novo Banco" (the real box) and types the new bank's name
// at once.  The keys struck before the answer's click (Alt+S presses its button a moment
// later), those the program reads while the box closes (the window system still sent them
// to the box) and those struck after it closed (waiting for the window that had the
// keyboard) all reach the name field, in the order typed, once the number's rule has gone
// on (its answer clears the name); none reaches the closed box, none is lost.  Answered
// "Não", the rule opens the bank list, and the same keys are its search.
TEST_F(Banco, TeclasDepoisDaRespostaChegamAoCampoSeguinte)
{
    using namespace vx::teste;
    struct Caso {
        const char *nome;
        int tecla;
        Qt::KeyboardModifiers mod;
        const char *texto;
        const char *antesDoClique;   // struck at the box, up still
        bool sim;
        const char *esperado;        // the name, or the list's search
    } const casos[] = {
        {"Alt+S", Qt::Key_S, Qt::AltModifier, "s", "BAN", true, "BANCO DO POVO"},
        {"Enter (its click at once)", Qt::Key_Return, Qt::NoModifier, "\r", "", true, "CO DO POVO"},
        {"Alt+N: the list", Qt::Key_N, Qt::AltModifier, "n", "BAN", false, "BANCO DO POVO"},
    };
    auto bate = [](QWindow *janela, QChar c) {
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(tipo, CodigoTecla(c), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(janela, &e);
        }
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CanalMensagens *gravador = InstalaCanalMensagens(nullptr);
        bool respondida = false;
        QString busca;
        TFBancoInc form;
        DialogosTeste d;
        d.espera<TFBancoInc>([&](TFBancoInc &f) {
            f.EdCodigo->setFocus();
            QTimer resposta;
            QObject::connect(&resposta, &QTimer::timeout, [&] {
                // Answered once it is up and has the keyboard (a button's letter needs that).
                auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!m || !m->isVisible() || respondida || QApplication::activeWindow() != m)
                    return;
                respondida = true;
                EXPECT_EQ(m->text(), QStringLiteral("Deseja incluir novo Banco"));
                QWindow *caixa = m->windowHandle();
                QWindow *janela = f.windowHandle();
                QObject::connect(m, &QDialog::finished, m, [&, caixa, janela] {
                    // Read while it closes: sent to the box by the window system.
                    for (const QChar ch : QStringLiteral("CO"))
                        bate(caixa, ch);
                    // Struck since: waiting for the window that takes the keyboard back.
                    for (const QChar ch : QStringLiteral(" DO POVO"))
                        FilaTecla(janela, ch);
                });
                // The answer, then keys at once: Alt and a letter clicks a moment later.
                for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent e(tipo, c.tecla, c.mod, QString::fromLatin1(c.texto));
                    QCoreApplication::sendEvent(caixa, &e);
                }
                for (const QChar ch : QString::fromLatin1(c.antesDoClique))
                    bate(caixa, ch);
            });
            resposta.start(10);
            TeclasNaFila(&f, QStringLiteral("998\t"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return respondida; }, 5000));
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            if (c.sim) {
                EXPECT_EQ(f.focusWidget(), f.EdBanco);
                EXPECT_EQ(f.EdBanco->text(), QString::fromLatin1(c.esperado));
                f.BtnGravar->click();
            }
            f.BtnAbandonar->click();
        });
        if (!c.sim)
            d.espera<TFBancoLoc>([&](TFBancoLoc &l) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return l.EdLoc->text().size() >= int(qstrlen(c.esperado)); }, 2000));
                busca = l.EdLoc->text();
                l.BtnAbandonar->click();
            });
        ExecutaModal(form);
        InstalaCanalMensagens(gravador);
        EXPECT_TRUE(respondida);
        if (c.sim) {
            EXPECT_EQ(nome("998"), QString::fromLatin1(c.esperado) + QStringLiteral("/1"));
        } else {
            EXPECT_EQ(busca, QString::fromLatin1(c.esperado));
            EXPECT_EQ(nome("998"), QString());
        }
        executa(QStringLiteral("delete from BANCO where CODIGO = '998'"));
    }
}

TEST_F(Banco, RecusasENaoIncluir)
{
    TFBancoInc form;
    DialogosTeste d;
    d.espera<TFBancoInc>([&](TFBancoInc &f) {
         for (const char *t : {"1a", "-1"}) {
             SCOPED_TRACE(t);
             msgs.limpa();
             digita(f.EdCodigo, QString::fromLatin1(t));
             vaiPara(f.EdBanco);
             EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
             EXPECT_TRUE(f.EdCodigo->hasFocus());
             f.EdCodigo->clear();
         }
         // A new number, then the name left empty.
         msgs.limpa();
         msgs.responde(BotaoMsg::Sim);
         digita(f.EdCodigo, QStringLiteral("341"));
         vaiPara(f.EdBanco);
         digita(f.EdBanco, QStringLiteral("  "));
         f.BtnGravar->click();
         EXPECT_EQ(msgs.textos().value(1), QStringLiteral("Tem que ser informado nome do Banco."));
         EXPECT_TRUE(f.EdBanco->hasFocus());
         // Not added: the list, abandoned, sends the focus back to the number.
         f.EdCodigo->setFocus(Qt::TabFocusReason);
         f.EdCodigo->setText(QStringLiteral("999"));
         msgs.responde(BotaoMsg::Nao);
         vaiPara(f.EdBanco);
         EXPECT_EQ(f.focusWidget(), f.EdCodigo);
         EXPECT_TRUE(f.EdBanco->text().trimmed().isEmpty());
         f.BtnAbandonar->click();
     })
        .espera<TFBancoLoc>([](TFBancoLoc &l) { l.BtnAbandonar->click(); });
    ExecutaModal(form);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from BANCO")), 3);
}

TEST_F(Banco, ListaEscolhidaEExclusao)
{
    TFBancoInc form;
    msgs.responde(BotaoMsg::Sim);
    DialogosTeste d;
    d.espera<TFBancoInc>([&](TFBancoInc &f) {
         // No number: the list at once.
         f.EdCodigo->setFocus(Qt::TabFocusReason);
         vaiPara(f.EdBanco);
         EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("104"));
         EXPECT_EQ(f.EdBanco->text(), QStringLiteral("CAIXA"));
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         f.BtnExcluir->click();
         EXPECT_EQ(msgs.unica(), QStringLiteral("Banco : CAIXA\r\rConfirma Exclusão ?"));
         EXPECT_TRUE(f.EdCodigo->text().isEmpty());
         f.BtnAbandonar->click();
     })
        .espera<TFBancoLoc>([](TFBancoLoc &l) {
            EXPECT_EQ(l.windowTitle(), QStringLiteral("Banco"));
            digita(l.EdLoc, QStringLiteral("a"));
            l.BtnBusca->click();
            // In number order, deleted banks left out.
            ASSERT_EQ(l.dataSet()->recordCount(), 2);
            EXPECT_EQ(l.dataSet()->campo(QStringLiteral("CODIGO")).asString(), QStringLiteral("001"));
            l.dataSet()->next();
            l.BtnExportar->click();
        });
    ExecutaModal(form);
    EXPECT_EQ(nome("104"), QStringLiteral("CAIXA/3"));
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from BANCO")), 3);
}

} // namespace
