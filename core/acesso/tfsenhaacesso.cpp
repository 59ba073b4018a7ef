/*
 * Runs the login, registers the first user while the users table is empty, and reads and writes
 * the maintenance switch. Each showing reopens the users dataset; the exit of the name edit then
 * places its cursor on the user's row, and the exit of the password edit checks that row and
 * enables "Ok". done() fades the window out, checks the server's clock and either sets
 * UsuarioAtual and opens the session's rows or ends the program through encerra(). Both dialogs
 * work on the same dataset, so its cursor is state handed from one step to the next.
 */
#include "core/acesso/tfsenhaacesso.h"

#include "ui_TFFirstLogin.h"
#include "ui_TFSenhaAcesso.h"

#include "core/acesso/acesso.h"
#include "core/acesso/figuras.h"
#include "core/acesso/tfsobre.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria_dados.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace vx {

TFSenhaAcesso *FSenhaAcesso = nullptr;

namespace {

const QString Cifrar = QStringLiteral("C");

// This is the data module's own dataset and not a copy: the users form moves the same cursor.
// FModule must exist before the first call.
db::DataSet *senhas()
{
    return FModule->IBDSSenha;
}

// The dataset is closed before its SQL is replaced, so open() runs the new text and the rows come
// fresh from the database.
void reabre(db::DataSet *ds, const QString &sql)
{
    ds->close();
    ds->setSql(sql);
    ds->open();
}

// Locates the users row of an enciphered name (the stored text compared without regard
// to letter case).
bool localizaCifrado(const QString &cifrado)
{
    db::DataSet *ds = senhas();
    // A closed dataset is opened with whatever SQL it already holds; during a login that is the
    // select set by FormShow.
    if (!ds->active())
        ds->open();
    return ds->locate(QStringLiteral("USUARIO"), {cifrado}, db::LocSemCaixa);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Maintenance access switch

bool AcessoManutencaoLigado()
{
    // The order of the tests matters: each pointer is checked before it is used. Without a live
    // connection the switch counts as off.
    if (!FModule || !FModule->conexao() || !FModule->conexao()->conectado())
        return false;
    try {
        const QVariant v = FModule->conexao()->valor(QStringLiteral("select MANUTENCAO from CONTROLE"));
        // Trimmed and compared without regard to case, so " sim " is on, while an empty text or
        // any other word is off.
        return v.toString().trimmed().compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0;
    } catch (const db::ErroBanco &) {
        return false;   // a database made before the switch existed
    }
}

// Gives true only when the update ran. A refusal or a database error has already been shown to the
// user, so the caller needs no message of its own, only to put its control back.
bool DefineAcessoManutencao(bool ligado)
{
    if (!Administrador) {
        MsgErro(QStringLiteral("Somente um usuário com acesso geral pode ligar ou desligar o acesso de manutenção."));
        return false;
    }
    try {
        // The update has no where clause, just as the select that reads the switch has none:
        // CONTROLE is treated as a table of one row.
        FModule->conexao()->executa(QStringLiteral("update CONTROLE set MANUTENCAO = ?"),
                                    {ligado ? QStringLiteral("Sim") : QStringLiteral("Não")});
    } catch (const db::ErroBanco &e) {
        MsgErro(QStringLiteral("Não foi possível gravar o acesso de manutenção.\r\r") + e.mensagem());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// First user

TFFirstLogin::TFFirstLogin(QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::FramelessWindowHint), ui(new Ui::TFFirstLogin)
{
    ui->setupUi(this);
    CaixaAlta(ui->Edit1);
    defineBotaoAbandonar(ui->BtnAband);
    // Both buttons go to one handler, which tells them apart by the pointer it receives.
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(ui->BtnGravar); });
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { BtnGravarClick(ui->BtnAband); });

    // The colour must be set before pintaObs(), which writes whatever CorObs holds into the label.
    CorObs = QColor(Qt::red);
    pintaObs();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The colour changes once a second, so a full red and blue cycle takes two seconds.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFFirstLogin::Timer1Timer);
    Timer1->start();
}

TFFirstLogin::~TFFirstLogin()
{
    // This frees only the generated structure; the widgets and Timer1 are children of the dialog
    // and go with it.
    delete ui;
}

QLineEdit *TFFirstLogin::Edit1() const { return ui->Edit1; }
QLineEdit *TFFirstLogin::MaskEdit1() const { return ui->MaskEdit1; }
QLineEdit *TFFirstLogin::MaskEdit2() const { return ui->MaskEdit2; }
QPushButton *TFFirstLogin::BtnGravar() const { return ui->BtnGravar; }
QPushButton *TFFirstLogin::BtnAband() const { return ui->BtnAband; }
QLabel *TFFirstLogin::LabelObs() const { return ui->Label5; }

void TFFirstLogin::pintaObs()
{
    // name() gives the colour as #rrggbb, so red becomes "color: #ff0000;".
    ui->Label5->setStyleSheet(QStringLiteral("color: %1;").arg(CorObs.name()));
}

void TFFirstLogin::Timer1Timer()
{
    CorObs = CorObs == QColor(Qt::red) ? QColor(Qt::blue) : QColor(Qt::red);
    pintaObs();
}

void TFFirstLogin::BtnGravarClick(QPushButton *botao)
{
    // Gravando must be set before done(), because FormCloseQuery reads it to know whether there is
    // something to check and write.
    Gravando = botao == ui->BtnGravar;
    done(Gravando ? QDialog::Accepted : ResultadoAbortar);
}

// Checks and writes in one go, so the dialog cannot accept a user that was not posted. Each
// refused entry puts the focus on the edit to be corrected and keeps the dialog open.
bool TFFirstLogin::FormCloseQuery()
{
    if (!Gravando)
        return true;
    // A name of blanks would be registered but could never log in (the login trims it).
    const QString nome = ui->Edit1->text().trimmed();
    if (nome.isEmpty()) {
        MsgErro(QStringLiteral("Usuário não informado."));
        ui->Edit1->setFocus();
        return false;
    }
    if (ui->MaskEdit1->text().isEmpty()) {
        MsgErro(QStringLiteral("Senha não informado."));
        ui->MaskEdit1->setFocus();
        return false;
    }
    if (ui->MaskEdit1->text() != ui->MaskEdit2->text()) {
        MsgErro(QStringLiteral("Confirmação da senha incorreta."));
        ui->MaskEdit1->setFocus();
        return false;
    }

    db::DataSet *ds = senhas();
    const QString usuario = CifraNomeUsuario(nome);
    try {
        // A row that already carries this name is edited and keeps its CODIGO; only an unknown
        // name gets a new row.
        if (localizaCifrado(usuario)) {
            ds->edit();
        } else {
            const QString codigo = BuscaMaiorValor(QStringLiteral("Codigo"), QStringLiteral("Senha"));
            if (codigo.isEmpty())
                return false;  // the server's failure was shown
            ds->append();
            ds->campo(QStringLiteral("CODIGO")).setAsString(codigo);
            ds->campo(QStringLiteral("USUARIO")).setAsString(usuario);
        }
        ds->campo(QStringLiteral("SENHA")).setAsString(CifraSenhaUsuario(ui->MaskEdit1->text()));
        // The marker is computed from the row's own CODIGO, so CODIGO must be in the row first;
        // the append branch has set it by now.
        ds->campo(QStringLiteral("ACESSO")).setAsString(MarcaAcessoTotal(ds->campo(QStringLiteral("CODIGO")).asLargeInt()));
        ds->post();
    } catch (...) {
        // The dataset is shared, so a half-filled row is dropped before the exception travels on.
        // Otherwise the next user of the dataset would find it still in edit state.
        if (ds->emEdicao())
            ds->cancel();
        throw;
    }
    return true;
}

// accept(), reject() and the buttons all end here. When FormCloseQuery refuses, returning without
// the base call keeps the modal loop running, with the typed text and the blinking label
// untouched.
void TFFirstLogin::done(int resultado)
{
    if (!FormCloseQuery())
        return;
    Timer1->stop();
    FormBase::done(resultado);
}

// ---------------------------------------------------------------------------------------
// Login

TFSenhaAcesso::TFSenhaAcesso(QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::FramelessWindowHint), ui(new Ui::TFSenhaAcesso)
{
    ui->setupUi(this);
    setFixedSize(sizeHint());
    CaixaAlta(ui->Edit1);

    // Created but not started: FormShow starts it once a user is known to exist, and the timer's
    // own slot stops it at full opacity.
    TimerAlphaBV = new QTimer(this);
    TimerAlphaBV->setObjectName(QStringLiteral("TimerAlphaBV"));
    TimerAlphaBV->setInterval(10);
    connect(TimerAlphaBV, &QTimer::timeout, this, &TFSenhaAcesso::TimerAlphaBVTimer);

    connect(ui->Edit1, &QLineEdit::textChanged, this, &TFSenhaAcesso::Edit1Change);
    connect(ui->BotaoOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BotaoAbandonar, &QPushButton::clicked, this, &TFSenhaAcesso::BotaoAbandonarClick);
    // Every exit counts here, also towards "&Abandonar": the abandon button is not declared
    // to the form base (Escape is handled below).
    acaoSaida(ui->Edit1, [this] { return Edit1Exit(); });
    acaoSaida(ui->MaskEdit1, [this] { return MaskEdit1Exit(); });
}

TFSenhaAcesso::~TFSenhaAcesso()
{
    delete ui;
}

QLineEdit *TFSenhaAcesso::Edit1() const { return ui->Edit1; }
QLineEdit *TFSenhaAcesso::MaskEdit1() const { return ui->MaskEdit1; }
QPushButton *TFSenhaAcesso::BotaoOk() const { return ui->BotaoOk; }
QPushButton *TFSenhaAcesso::BotaoAbandonar() const { return ui->BotaoAbandonar; }
QLabel *TFSenhaAcesso::Imagem() const { return ui->Image1; }

// Alpha is kept even where the window has no opacity, because the fade-in timer and the fade-out
// loop count on it to reach their end. The window takes a fraction: 51 becomes 51 / 255 = 0.2.
void TFSenhaAcesso::defineAlpha(int valor)
{
    Alpha = valor;
    // Platforms without windows on a screen have no opacity (and complain at every step).
    static const bool semOpacidade = QGuiApplication::platformName() == QLatin1String("offscreen")
                                     || QGuiApplication::platformName() == QLatin1String("minimal");
    if (!semOpacidade)
        setWindowOpacity(valor / 255.0);
}

void TFSenhaAcesso::showEvent(QShowEvent *evento)
{
    // Centres the window in the screen area left free by task bars. In an area of 1920 x 1040 from
    // (0, 0), a 400 x 300 window goes to (959 - 199, 519 - 149) = (760, 370).
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    FormBase::showEvent(evento);
    Mostrando = true;
    // The destructor clears Mostrando on every way out of FormShow, an exception included. A flag
    // left set would make later calls of encerra() postpone their closing.
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{Mostrando};
    FormShow();
}

void TFSenhaAcesso::FormShow()
{
    // The same dialog is shown again after a logoff, so the flags of the previous showing must be
    // cleared or encerra() and done() would return early.
    Encerrado = false;
    Fechando = false;
    Administrador = false;
    defineAlpha(0);
    ui->Image1->setPixmap(FImagem ? FImagem->Imagem()->pixmap() : FiguraLogin());

    // Only the users are read to show the login; the company and settings rows are read
    // once it is accepted (abreDadosDaSessao).
    reabre(senhas(), QStringLiteral("select * from Senha"));

    bool continua = true;
    // An empty table opens the first-user dialog from inside the show event. The login stays
    // transparent meanwhile, since Alpha is 0 and the timer starts only afterwards.
    if (senhas()->isEmpty()) {
        auto primeiro = std::make_unique<TFFirstLogin>(this);
        continua = ExecutaModal(*primeiro) == QDialog::Accepted;
    }

    if (continua) {
        // Only the password is cleared; the name of the previous login stays in Edit1.
        ui->MaskEdit1->clear();
        ui->BotaoOk->setEnabled(false);
        Administrador = false;
        ui->Edit1->setFocus();
        TimerAlphaBV->start();
    } else {
        MsgCuidado(QStringLiteral("Primeiro usuário não cadastrado\r\rAcesso ao sistema negado"));
        encerra();
    }
}

void TFSenhaAcesso::TimerAlphaBVTimer()
{
    // The limit makes the fade end exactly at 255 even if PassoAlpha did not divide it: with steps
    // of 20, 240 would be followed by 255 and not 260.
    defineAlpha(qMin(255, Alpha + PassoAlpha));
    if (Alpha > 254)
        TimerAlphaBV->stop();
}

// A password accepted for one name must not leave "Ok" enabled for another, so each change of the
// name asks for the password again.
void TFSenhaAcesso::Edit1Change()
{
    ui->BotaoOk->setEnabled(false);
    ui->MaskEdit1->clear();
}

bool TFSenhaAcesso::localizaUsuario(const QString &nome)
{
    return localizaCifrado(CifraNomeUsuario(nome));
}

// Leaves the users dataset on the row of the typed name, where the password check expects it.
// False refuses the exit, after a message.
bool TFSenhaAcesso::Edit1Exit()
{
    const QString nome = ui->Edit1->text().trimmed().toUpper();
    if (nome.isEmpty()) {
        // encerra() ends the login, so the exit is allowed: there is no name left to correct.
        encerra();
        return true;
    }
    if (nome == UsuarioManutencao)
        return true;  // the maintenance code is checked with the password
    if (!localizaUsuario(nome)) {
        MsgErro(QStringLiteral("O Usuário não está cadastrado."));
        return false;
    }
    db::DataSet *ds = senhas();
    const qint64 codigo = ds->campo(QStringLiteral("CODIGO")).asLargeInt();
    const QString acesso = ds->campo(QStringLiteral("ACESSO")).asString();
    // The marker must be one of the two computed from this row's own CODIGO. Any other text is
    // refused here, before the password is looked at.
    if (acesso != MarcaAcessoTotal(codigo) && acesso != MarcaAcessoComum(codigo)) {
        MsgErro(QStringLiteral("Usuário cadastrado de maneira incorreta."));
        return false;
    }
    return true;
}

bool TFSenhaAcesso::MaskEdit1Exit()
{
    const QString senha = ui->MaskEdit1->text();
    // An empty password lets the focus move on without a message, for instance back to the name;
    // nothing is accepted on this path.
    if (senha.isEmpty())
        return true;
    const QString nome = ui->Edit1->text().trimmed().toUpper();
    bool aceita = false;
    bool total = false;
    if (nome != UsuarioManutencao) {
        // The name's row, as its exit left it (located again should the cursor have moved).
        db::DataSet *ds = senhas();
        const QString usuario = CifraNomeUsuario(nome);
        const bool naLinha = ds->active() && !ds->isEmpty()
                             && ds->campo(QStringLiteral("USUARIO")).asString().compare(usuario, Qt::CaseInsensitive) == 0;
        if (naLinha || localizaUsuario(nome)) {
            // The typed password is enciphered and the two enciphered texts are compared exactly,
            // unlike the name, where letter case is ignored.
            aceita = ds->campo(QStringLiteral("SENHA")).asString() == CifraSenhaUsuario(senha);
            total = ds->campo(QStringLiteral("ACESSO")).asString()
                    == MarcaAcessoTotal(ds->campo(QStringLiteral("CODIGO")).asLargeInt());
        }
        if (!aceita)
            MsgErro(QStringLiteral("Senha incorreta, tente novamente."));
    } else {
        // The day's code admits only while the maintenance access is switched on; off, it is
        // refused as a wrong code is (without a word: nothing tells an outsider why).
        aceita = senha == CodigoManutencao(HojeLocal()) && AcessoManutencaoLigado();
        // Set even when the code was refused; it reaches Administrador only after the test of
        // aceita below.
        total = true;
    }
    // An earlier exit may have accepted a password, so a refusal also takes back the access level
    // and disables "Ok".
    if (!aceita) {
        Administrador = false;
        ui->BotaoOk->setEnabled(false);
        return false;
    }
    Administrador = total;
    ui->BotaoOk->setEnabled(true);
    ui->BotaoOk->setFocus();
    return true;
}

void TFSenhaAcesso::BotaoAbandonarClick()
{
    encerra();
}

void TFSenhaAcesso::keyPressEvent(QKeyEvent *evento)
{
    // The keypad flag is masked out, so Escape counts with or without it; with Ctrl, Shift or Alt
    // the key goes to the form base.
    const bool semModificador = (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (evento->key() == Qt::Key_Escape && semModificador) {
        ui->BotaoAbandonar->click();
        evento->accept();
        return;
    }
    FormBase::keyPressEvent(evento);
}

// Every failed login passes here. It calls the hook and then closes the dialog, unless done() is
// already closing it or it is not visible.
void TFSenhaAcesso::encerra()
{
    if (Encerrado)
        return;
    // Set before the hook runs, so a hook that leads back here returns at once and is not called
    // twice.
    Encerrado = true;
    if (EncerraPrograma)
        EncerraPrograma();
    if (Fechando || !isVisible())
        return;
    if (Mostrando) {
        // Closing from inside the showing would leave exec() waiting on a hidden dialog.
        QMetaObject::invokeMethod(
            this, [this] {
                // Tested again because the dialog may have been closed between the posting of this
                // call and its running.
                if (isVisible())
                    done(QDialog::Rejected);
            },
            Qt::QueuedConnection);
        return;
    }
    done(QDialog::Rejected);
}

void TFSenhaAcesso::abreDadosDaSessao()
{
    // The company row read afresh at every login; the settings row as it stands at the
    // login, kept for the session (a logoff closes it).
    reabre(FModule->IBDSEmpresa, QStringLiteral("select * from Empresa"));
    if (!FModule->IBDSControle->active())
        FModule->IBDSControle->open();
}

void TFSenhaAcesso::done(int resultado)
{
    // A second call arriving while the first is still at work goes straight to the base, so the
    // fade and the clock check do not run again.
    if (Fechando) {
        FormBase::done(resultado);
        return;
    }
    Fechando = true;
    // Stopped before the fade-out: a tick delivered by an event loop run further on would raise
    // the opacity again.
    TimerAlphaBV->stop();
    // Fade out before anything else.
    while (Alpha > 0)
        defineAlpha(qMax(0, Alpha - PassoAlpha));

    bool entrou = false;
    if (!Encerrado) {
        // Accepted alone does not prove a login; "Ok" must also be enabled, which only an accepted
        // password does.
        if (resultado != QDialog::Accepted || !ui->BotaoOk->isEnabled()) {
            encerra();
        } else if (ConfereDataHoraServidor()) {
            // Trimmed and put in capitals as in the exit checks, so the name kept is the one that
            // was verified.
            UsuarioAtual = ui->Edit1->text().trimmed().toUpper();
            entrou = true;
        } else {
            encerra();
        }
    }
    FormBase::done(entrou ? QDialog::Accepted : QDialog::Rejected);
    Fechando = false;
    // After the dialog closed: a failure to read leaves it closed, and whatever uses these
    // rows opens them again.
    if (entrou)
        abreDadosDaSessao();
}

} // namespace vx
