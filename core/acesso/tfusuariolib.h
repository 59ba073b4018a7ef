#pragma once
// The release users form "Liberar Usuário": the list of users allowed to release a sale
// whose price differs from the registered one (table VUSUARIO, separate from the program's
// users).  Name and password are stored enciphered under the release user's own upper-case
// name; a deleted release user stays in the table with FLAG 3 and is never found again, so
// the name may be registered anew.
//
// Opened from its menu item with the standard opener (made for one showing).

#include "core/ui/formbase.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class TFUsuarioLib;
}

namespace vx {

class TFUsuarioLib : public FormBase
{
    Q_OBJECT
public:
    explicit TFUsuarioLib(QWidget *pai = nullptr);
    ~TFUsuarioLib() override;

    QLineEdit *Edit1() const;
    QLineEdit *MaskEdit1() const;
    QLineEdit *MaskEdit2() const;
    QPushButton *BotaoGravar() const;
    QPushButton *BotaoAbandonar() const;
    QPushButton *BotaoExcluir() const;

    // A release user's name (upper case) or password as stored: enciphered under the name.

public slots:
    void FormShow();
    void Edit1Change();
    void BotaoGravarClick();
    void BotaoExcluirClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool Edit1Exit();
    void focoMudou(QWidget *antigo, QWidget *novo);
    // Reopens the dataset on the live row of the name; true when there is one.
    bool localiza(const QString &nome);

    Ui::TFUsuarioLib *ui;
};

} // namespace vx
