/*
 * Corrects the focus after it has moved: FocoMudou lets through only the moves that start inside
 * the visible form and still stand, then entraSenha picks the earlier field that is empty.
 */
#include "core/acesso/campos_senha.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace vx::acesso {

namespace {

void entraSenha(const CamposSenha &c, QLineEdit *campo)
{
    if (c.abandonar->hasFocus())
        return;
    // A name of blanks alone counts as empty, while a password of blanks counts as typed.
    if (c.nome->text().trimmed().isEmpty())
        c.nome->setFocus();
    else if (campo == c.confirmacao && c.senha->text().isEmpty())
        c.senha->setFocus();
}

} // namespace

void FocoMudou(const QWidget *form, const CamposSenha &campos, QWidget *antigo, QWidget *novo)
{
    if (!form->isVisible() || !antigo || !novo || antigo->window() != form)
        return;
    // The exit rule that ran before may have sent the focus elsewhere.
    if (QApplication::focusWidget() != novo)
        return;
    if (novo == campos.senha || novo == campos.confirmacao)
        entraSenha(campos, static_cast<QLineEdit *>(novo));
}

} // namespace vx::acesso
