#pragma once
// The main form FPrincipal: the window that carries the four main menus and the status
// bar, and that owns the start-up sequence (database location, connection, login, menu
// rights, reminders).  A logoff runs the sequence again.
//
// Status bar, left to right: the scrolling banner, " " + the user, "Data : " + today, the
// keyboard state and the hint of the item or control under the mouse.  Timer1 (100 ms,
// started by the start-up sequence) keeps the keyboard state, the date and the banner
// up to date; its tick reads the station clock (vx::agoraLocal) and the lock keys through
// replaceable functions, so it can be driven without waiting.
//
// What the form needs from outside is replaceable: the login (executaLogin), the way the
// program ends (encerra), the lock keys (estadoTeclas), the program folder and the news
// feed address; a test sets them before FormShow().

#include "core/db/erro_banco.h"
#include "core/principal/faixa.h"

#include <QDate>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QStatusBar;
class QTimer;

namespace Ui {
class TFPrincipal;
}

namespace vx {

namespace configuracao {
class CanalConfiguracao;
}

namespace db {
class DataSet;
}
class MenusPrincipais;
class TFConfigBD;
class TRSSReader;

// The application title, set before any form is created.
QString TituloAplicacao();

// The news feed of the maker, and the file it is kept in (program folder).
QString EnderecoNoticiasPadrao();
QString ArquivoNoticias();

// Why the start-up asks for the database although DatabaseName.INI is there: the file cannot
// be read, or it names no database (an empty "Path"); empty when it names one or is missing.
QString MotivoIniSemBanco(const QString &caminhoIni);

// The connection failure message for a database location.
QString MensagemFalhaConexao(const QString &caminho);
// The same with the cause the engine gave: a sentence the user can act on, then the
// engine's own text.
QString MensagemFalhaConexao(const QString &caminho, const db::ErroBanco &erro);

class TFPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPrincipal(QWidget *pai = nullptr);
    ~TFPrincipal() override;

    // Components.
    QStatusBar *StatusBar1 = nullptr;
    QFrame *Panel1 = nullptr;   // the thin panel under the menu
    QTimer *Timer1 = nullptr;
    MenusPrincipais *Menus = nullptr;
    QLabel *Painel(int i) const;   // status panels 0..4
    QString textoPainel(int i) const;

    // Outside things the form uses.
    QString PastaPrograma;      // folder of DatabaseName.INI and the news file
    QString EnderecoNoticias;   // empty: the news column shows only the kept file
    // Shows the login; a failed or abandoned login calls EncerraPrograma().
    std::function<void()> executaLogin;
    // Run once, after the first login accepted and before the status bar and the menus are
    // set for the user: what the program makes only for a user who is in.
    std::function<void()> aposLogin;
    // Ends the program (default: the application leaves its event loops).
    std::function<void()> encerra;
    // The lock keys (default: the station's keyboard lights).
    std::function<faixa::EstadoTeclas()> estadoTeclas;

    // Private values of the form.
    QDate DataInicio;           // today when the form was created
    QDateTime ReferenciaFaixa;  // when the banner last came to rest

    // The start-up sequence; run when the form is first shown and again by a logoff.
    void FormShow();
    // One tick of the timer.
    void Timer1Timer();
    // The current hint into the last panel.
    void ShowHint(const QString &dica);
    // A confirmed logoff: the settings row closed (the next login opens it again), then
    // the start-up sequence again with the window minimised.
    void EfetuaLogoff();
    void FechaConfiguracao();
    // "Sai&r", a failed connection or login: the program ends.
    void EncerraPrograma();
    bool encerrado() const { return encerrado_; }

    // The connection to the database was lost during the session: says so and asks
    // whether to reconnect (again after a failed attempt) or to end the program.  True when
    // connected again.  Queued by the connection itself when it finds itself lost.
    bool ofereceReconexao();
    // Has the connection of the data modules queue ofereceReconexao when it finds itself
    // lost (done by the start-up once connected).
    void acompanhaConexao();

    TRSSReader *noticias() const { return noticias_.get(); }
    // The dialog the start-up shows when there is no DatabaseName.INI (FConfigBD, made
    // when the program did not make it), on this form's program folder.
    TFConfigBD *configBD();

protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    bool sequencia();
    void criaNoticias();
    bool conectaBanco(const QString &caminho, const QString &caminhoIni);

    Ui::TFPrincipal *ui;
    QLabel *paineis_[5] = {};
    std::unique_ptr<TRSSReader> noticias_;
    bool noticiasCriadas_ = false;
    bool mostrado_ = false;
    bool encerrado_ = false;
    bool reconectando_ = false;
    // The datasets open when the connection was lost (with their rows), opened again once
    // it is back.
    std::vector<std::pair<QPointer<db::DataSet>, int>> abertosNaQueda_;
    // Answers the settings tool while this program holds a local database
    // (core/configuracao/canal_configuracao.h).
    std::unique_ptr<configuracao::CanalConfiguracao> canalConfiguracao_;
    void guardaAbertos();
    void reabreGuardados();
};

extern TFPrincipal *FPrincipal;

} // namespace vx
