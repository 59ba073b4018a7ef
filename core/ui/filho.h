#pragma once
// A widget of a form's Designer file, found by its name.  A form built without a widget its
// code needs is a programming error, told at once (when the form is made) rather than as a
// crash when the widget is first used.

#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace vx {

// The widget named nome.  When the form has none: nullptr if it is not required (a field one
// variant of the form leaves out), else std::logic_error "<forma> without <nome>" (forma:
// "supplier form").
template <class W>
W *Filho(QWidget *form, const char *nome, const char *forma, bool exigido = true)
{
    W *w = form->findChild<W *>(QString::fromLatin1(nome));
    if (!w && exigido)
        throw std::logic_error(std::string(forma) + " without " + nome);
    return w;
}

} // namespace vx
