#pragma once
// The ways a user presses a button straight after typing in a field: its accelerator
// (Alt+letter, sent where the focus is), Enter on the button (the focus taken to it first,
// as Tab would), a mouse click.  For the tables of cases of the forms' tests.

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>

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

// Presses b the way given; the pressed look of an accelerator's click is waited for.
inline void Pressiona(QPushButton *b, Pressao p)
{
    switch (p) {
    case Pressao::Acelerador:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(b),
                        TeclaDoAcelerador(b), Qt::AltModifier);
        QTest::qWait(200);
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
