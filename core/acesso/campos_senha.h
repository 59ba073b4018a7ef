#pragma once
// The name, password and confirmation fields that the user forms (TFUsuario, TFUsuarioLib)
// share: a password is typed only once a name is there, and its confirmation only once the
// password is.

class QLineEdit;
class QPushButton;
class QWidget;

namespace vx::acesso {

struct CamposSenha {
    QLineEdit *nome;
    QLineEdit *senha;
    QLineEdit *confirmacao;
    QPushButton *abandonar;
};

// The application's focus moving from antigo to novo inside the form: entering a password
// field sends the focus back to the name, or from the confirmation to the password, while
// the earlier field is empty.  Heading for the abandon button leaves the focus alone.
void FocoMudou(const QWidget *form, const CamposSenha &campos, QWidget *antigo, QWidget *novo);

} // namespace vx::acesso
