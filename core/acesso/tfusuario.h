#pragma once
// The users form "Cadastro de Usuário" (instance FUsuario, kept for the whole run, full
// access only): the program's users (table SENHA) and, item by item, the menu items each
// ordinary user sees (table ACESSO).  Names and item names are stored upper case and
// enciphered under the user key; a full-access user keeps no ACESSO rows.  Every save of an
// ordinary user keeps the rows of the always-granted items (logoff, exit, help), which
// unticking never removes.  Rights take effect at the user's next login.
//
// Below the list, "ChBoxManutencao" shows and switches the maintenance access of the login
// (the day's code with "SUPERVISOR"): a setting of the installation, not of the user shown,
// written as soon as it is ticked, and only by a full-access user (otherwise disabled).
//
// The item list shows every item of the four main menus in order (separators left out),
// indented by level; the hidden list beside it holds each line's item name.

#include "core/ui/formbase.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Ui {
class TFUsuario;
}

namespace vx {

class TFUsuario : public FormBase
{
    Q_OBJECT
public:
    explicit TFUsuario(QWidget *pai = nullptr);
    ~TFUsuario() override;

    QLineEdit *Edit1() const;
    QLineEdit *MaskEdit1() const;
    QLineEdit *MaskEdit2() const;
    QCheckBox *CheckBox1() const;
    QCheckBox *ChBoxManutencao() const;
    QListWidget *CheckListBox1() const;
    QListWidget *CheckListBox2() const;
    QPushButton *BotaoGravar() const;
    QPushButton *BotaoAbandonar() const;
    QPushButton *BotaoExcluir() const;

    // The line of the item list for an item name (-1 when not listed).
    int linhaDoItem(const QString &nomeItem) const;
    bool marcado(int linha) const;
    void marca(int linha, bool sim);

public slots:
    void FormShow();
    void Edit1Change();
    void CheckBox1Click();
    void CheckListBox1Click();
    void ChBoxManutencaoClick();
    void BotaoGravarClick();
    void BotaoExcluirClick();
    // Clears the form for the next user.
    void LimpaCampos();
    // Shows the typed user's rights: general access from his users row, or the items he
    // holds.  A name not registered yet starts with nothing ticked.
    void CarregaAcessos();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool Edit1Exit();
    void focoMudou(QWidget *antigo, QWidget *novo);
    void marcaTodos(bool sim);
    // Reopens the rights dataset on the rows of an enciphered user name.
    void abreAcessos(const QString &usuario);

    Ui::TFUsuario *ui;
    bool Marcando = false;
};

extern TFUsuario *FUsuario;

} // namespace vx
