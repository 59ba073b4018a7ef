#pragma once
// The login dialog "Senha de Acesso" (instance FSenhaAcesso), shown modally at every start
// and every logoff, and the first-user dialog "Primeira Senha" it opens while no user is
// registered.
//
// The login checks the name and password against the users table SENHA (both stored
// enciphered, compared enciphered), tells full access from ordinary access by the row's
// access marker, admits "SUPERVISOR" with the day's maintenance code (only while a
// full-access user has switched the maintenance access on), checks the server's
// clock when it closes, and sets the process-wide UsuarioAtual and Administrador.  It
// leaves FModule->IBDSSenha on the logged-in user's row (the menu rights are read from it)
// and opens the company and settings datasets for the rest of the run.
//
// Every failure ends the program: an abandoned first-user dialog, a name left empty,
// "&Abandonar", closing without "Ok", the server's clock out of step.  The dialog then
// calls EncerraPrograma (the main form's hook; once per showing) and closes with
// QDialog::Rejected.  ExecutaModal(*FSenhaAcesso) == QDialog::Accepted exactly when the
// user is logged in.
//
// The dialog has no border; it appears transparent and fades in (TimerAlphaBV, 10 ms,
// +PassoAlpha of 255 per tick: opaque after 51 ticks) and fades out when it closes.

#include "core/ui/formbase.h"

#include <QColor>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace Ui {
class TFSenhaAcesso;
class TFFirstLogin;
}

namespace vx {

// The maintenance access switch, CONTROLE.MANUTENCAO ("Sim" on, anything else off; off in a
// new database).  Read from the database at each login, so a switch made at another station
// counts at once; a database without the column counts as off.
bool AcessoManutencaoLigado();
// Switches it (the users form): only a full-access user may, otherwise a message and false.
// Writes that one column, nothing else of the settings row.
bool DefineAcessoManutencao(bool ligado);

// Registers the first user, with full access, while the users table is empty.  Made for
// one showing by the login dialog.  "&Gravar" closes with Accepted once the name, the
// password and its confirmation are valid and the row is written; "&Abandonar" closes
// with ResultadoAbortar.
class TFFirstLogin : public FormBase
{
    Q_OBJECT
public:
    static constexpr int ResultadoAbortar = 3;

    explicit TFFirstLogin(QWidget *pai = nullptr);
    ~TFFirstLogin() override;

    QLineEdit *Edit1() const;
    QLineEdit *MaskEdit1() const;
    QLineEdit *MaskEdit2() const;
    QPushButton *BtnGravar() const;
    QPushButton *BtnAband() const;
    QLabel *LabelObs() const;  // the blinking reminder
    QColor corObs() const { return CorObs; }

    QTimer *Timer1 = nullptr;

public slots:
    void Timer1Timer();
    void done(int resultado) override;

private:
    void BtnGravarClick(QPushButton *botao);
    // True when the dialog may close: always after "&Abandonar"; after "&Gravar" only when
    // the user was written.
    bool FormCloseQuery();
    void pintaObs();

    Ui::TFFirstLogin *ui;
    bool Gravando = false;
    QColor CorObs;
};

class TFSenhaAcesso : public FormBase
{
    Q_OBJECT
public:
    explicit TFSenhaAcesso(QWidget *pai = nullptr);
    ~TFSenhaAcesso() override;

    // Ends the program (the main form's; tests set a flag).  Called at most once per
    // showing, at the moment the login fails.
    std::function<void()> EncerraPrograma;
    // The login failed during the last showing.
    bool programaEncerrado() const { return Encerrado; }

    QLineEdit *Edit1() const;
    QLineEdit *MaskEdit1() const;
    QPushButton *BotaoOk() const;
    QPushButton *BotaoAbandonar() const;
    QLabel *Imagem() const;

    QTimer *TimerAlphaBV = nullptr;
    // The opacity added at each tick of TimerAlphaBV, and taken at each step of the fade-out.
    static constexpr int PassoAlpha = 5;
    // Opacity 0..255.
    int AlphaBlendValue() const { return Alpha; }

public slots:
    void FormShow();
    void TimerAlphaBVTimer();
    void Edit1Change();
    void BotaoAbandonarClick();
    // FormClose: fade out, then log in (closed with "Ok", clock in step) or end the program.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool Edit1Exit();
    bool MaskEdit1Exit();
    void defineAlpha(int valor);
    void encerra();
    void abreDadosDaSessao();
    // Puts the users dataset on the row of the name typed; false when there is none.
    bool localizaUsuario(const QString &nome);

    Ui::TFSenhaAcesso *ui;
    int Alpha = 255;
    bool Encerrado = false;
    bool Mostrando = false;
    bool Fechando = false;
};

// The process-wide login dialog (made by criaFormulariosAcesso).
extern TFSenhaAcesso *FSenhaAcesso;

} // namespace vx
