#pragma once
// The sale release: an order item whose price differs from the registered one is added
// only after a release user (or the full-access user) approves it.  LiberaVenda warns and,
// unless the logged-in user has full access, asks for a release user's name and password
// in TFPALiberar.  Stored names and passwords are compared enciphered, never deciphered.

#include "core/ui/formbase.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class TFPALiberar;
}

namespace vx {

class TFPALiberar : public FormBase {
    Q_OBJECT
public:
    // sufixo: the caption is "Liberar Venda - " followed by it.
    explicit TFPALiberar(QWidget *pai = nullptr, const QString &sufixo = QString());
    ~TFPALiberar() override;

    QLineEdit *EdUsuario = nullptr;
    QLineEdit *MEdSenha = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void FormShow();
    // Closes the dialog with OK when the user may release and the password is right;
    // otherwise a message and the focus on the field to correct.
    void BtnConfirmarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFPALiberar *ui;
    QString sufixo_;
};

// The text LiberaVenda gives when the release was not given.
inline const char *const VendaCancelada = "*** Venda Cancelada ***";

// Warns that the price differs and returns the name of the user who released the sale:
// the logged-in user when he has full access (no dialog), else the user typed in the
// dialog; "*** Venda Cancelada ***" when the dialog was cancelled.
QString LiberaVenda();

} // namespace vx
