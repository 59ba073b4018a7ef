#pragma once
// The ways a user presses a button straight after typing in a field: its accelerator
// (Alt+letter, sent where the focus is), Enter on the button (the focus taken to it first,
// as Tab would), a mouse click.  For the tables of cases of the forms' tests.

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vx::teste {

enum class Pressao { Acelerador, EnterNoBotao, Clique };

struct ModoPressao {
    const char *nome;
    Pressao modo;
};

inline constexpr ModoPressao ModosPressao[] = {
    {"accelerator", Pressao::Acelerador},
    {"Enter on the button", Pressao::EnterNoBotao},
    {"click", Pressao::Clique},
};

// The letter after the "&" of the button's text.
inline Qt::Key TeclaDoAcelerador(const QAbstractButton *b)
{
    const QKeySequence s = QKeySequence::mnemonic(b->text());
    return s.isEmpty() ? Qt::Key_unknown : Qt::Key(s[0].key());
}

// An accelerator shows the button pressed and clicks it a moment later, from a timer.  Waits
// until no button of the application is left pressed, that is until every such click ran,
// however long a loaded machine makes that moment (a fixed wait is not enough there).
inline void EsperaCliquesAnimados(int limiteMs = 20000)
{
    const bool soltos = QTest::qWaitFor(
        [] {
            const auto widgets = QApplication::allWidgets();
            for (QWidget *w : widgets)
                if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isDown())
                    return false;
            return true;
        },
        limiteMs);
    if (!soltos)
        ADD_FAILURE() << "a button is still pressed " << limiteMs << " ms after its accelerator";
    QCoreApplication::processEvents();
}

// Presses b the way given; the pressed look of an accelerator's click is waited for.
inline void Pressiona(QPushButton *b, Pressao p)
{
    switch (p) {
    case Pressao::Acelerador:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(b),
                        TeclaDoAcelerador(b), Qt::AltModifier);
        EsperaCliquesAnimados();
        break;
    case Pressao::EnterNoBotao:
        b->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() == b)
            QTest::keyClick(b, Qt::Key_Return);
        break;
    case Pressao::Clique:
        QTest::mouseClick(b, Qt::LeftButton);
        break;
    }
}

} // namespace vx::teste
