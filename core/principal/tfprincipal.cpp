#include "core/principal/tfprincipal.h"

#include "ui_TFPrincipal.h"

#include "core/acesso/errolog.h"
#include "core/acesso/tfsenhaacesso.h"
#include "core/arquivoini.h"
#include "core/configbd/tfconfigbd.h"
#include "core/configuracao/canal_configuracao.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/menus/menus_modulos.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/noticias/trssreader.h"
#include "core/principal/aplicacao.h"
#include "core/principal/lembrete_backup.h"
#include "core/relogio.h"
#include "core/schema/atualizacao.h"
#include "core/schema/catalogo.h"
#include "core/troca_arquivos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vx {

TFPrincipal *FPrincipal = nullptr;

QString TituloAplicacao()
{
    return QStringLiteral("Vorelix 4.0 Summit");
}

QString EnderecoNoticiasPadrao()
{
    return QStringLiteral("https://www.quelta.com.br/noticias/rss.xml");
}

QString ArquivoNoticias()
{
    return QStringLiteral("RSSVorelix40.xml");
}

QString MensagemFalhaConexao(const QString &caminho)
{
    return caminho + QStringLiteral("\r\r") + QStringLiteral("Arquivo e/ou Path inválido(s).  Configuração do ")
         + QStringLiteral("\"DatabaseName.INI\" incorreta.") + QStringLiteral("\r\r")
         + QStringLiteral("Maiores informações entre em contato com nosso suporte :") + QStringLiteral("\r")
         + QStringLiteral("e-mail : ") + EmailSuporte;
}

QString MotivoIniSemBanco(const QString &caminhoIni)
{
    const QFileInfo fi(caminhoIni);
    if (!fi.exists())
        return QString();
    const QString nome = QDir::toNativeSeparators(caminhoIni);
    if (!fi.isFile() || !fi.isReadable())
        return QStringLiteral("Não foi possível ler o arquivo \"%1\".\r\rInforme o banco de dados na tela a seguir.")
            .arg(nome);
    if (ArquivoIni(caminhoIni).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")).trimmed().isEmpty())
        return QStringLiteral("O arquivo \"%1\" não informa o banco de dados (Path da seção [DatabaseName]).\r\r"
                              "Informe o banco de dados na tela a seguir.")
            .arg(nome);
    return QString();
}

QString MensagemFalhaConexao(const QString &caminho, const db::ErroBanco &erro)
{
    return db::MensagemFalhaAbertura(caminho, erro) + QStringLiteral("\r\r")
         + QStringLiteral("Maiores informações entre em contato com nosso suporte :") + QStringLiteral("\r")
         + QStringLiteral("e-mail : ") + EmailSuporte;
}

namespace {

QString textoData(const QDate &d)
{
    return QStringLiteral("Data : ") + d.toString(QStringLiteral("dd/MM/yy"));
}

} // namespace

TFPrincipal::TFPrincipal(QWidget *pai)
    : QMainWindow(pai), ui(new Ui::TFPrincipal)
{
    ui->setupUi(this);
    if (!FPrincipal)
        FPrincipal = this;
    PastaPrograma = QCoreApplication::applicationDirPath();
    EnderecoNoticias = EnderecoNoticiasPadrao();
    encerra = [] { QCoreApplication::exit(0); };

    // Exceptions no handler caught go to the error log, which shows them.  A call that
    // failed because the connection was lost is only logged while the window follows the
    // connection: its question to reconnect says it was lost, and a box of the failed call
    // would come after the answer, stale.
    InstalaTratadorExcecao([](const QString &mensagem, const QString &detalhe) {
        if (mensagem.contains(db::MsgConexaoPerdida()) && FModule && FModule->IBDbMaster->aoPerder)
            RegistraErro(mensagem, detalhe);
        else
            GravaErro(mensagem, detalhe);
    });
    executaLogin = [this] {
        if (!FSenhaAcesso) {
            EncerraPrograma();
            return;
        }
        FSenhaAcesso->EncerraPrograma = [this] { EncerraPrograma(); };
        if (ExecutaModal(*FSenhaAcesso) != QDialog::Accepted && !encerrado_)
            EncerraPrograma();
    };

    StatusBar1 = ui->StatusBar1;
    // The status bar only shows; it takes no clicks.
    StatusBar1->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int larguras[5] = {110, 90, 120, 150, 250};
    for (int i = 0; i < 5; ++i) {
        auto *p = new QLabel(StatusBar1);
        p->setObjectName(QStringLiteral("Painel%1").arg(i));
        p->setFixedWidth(larguras[i]);
        p->setAlignment((i == 0 || i == 4 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(i == 0 ? QFrame::Raised : QFrame::Sunken);
        p->setTextFormat(Qt::PlainText);
        StatusBar1->addWidget(p);
        paineis_[i] = p;
    }

    DataInicio = HojeLocal();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // The menus, with the thin panel under them.
    GanchosMenu g = GanchosDosModulos();
    g.janela = [this]() -> QWidget * { return this; };
    g.defineTitulo = [this](const QString &t) { setWindowTitle(t); };
    g.efetuaLogoff = [this] { EfetuaLogoff(); };
    g.sair = [this] { EncerraPrograma(); };
    Menus = new MenusPrincipais(g, this);
    connect(Menus, &MenusPrincipais::dica, this, &TFPrincipal::ShowHint);

    auto *topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("Topo"));
    auto *l = new QVBoxLayout(topo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Menus->painel());
    Panel1 = new QFrame(topo);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(4);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    l->addWidget(Panel1);
    setMenuWidget(topo);
}

TFPrincipal::~TFPrincipal()
{
    Timer1->stop();
    noticias_.reset();
    if (FPrincipal == this)
        FPrincipal = nullptr;
    delete ui;
}

QLabel *TFPrincipal::Painel(int i) const
{
    return i >= 0 && i < 5 ? paineis_[i] : nullptr;
}

QString TFPrincipal::textoPainel(int i) const
{
    QLabel *p = Painel(i);
    return p ? p->text() : QString();
}

TFConfigBD *TFPrincipal::configBD()
{
    if (!FConfigBD)
        FConfigBD = new TFConfigBD(this);
    FConfigBD->PastaPrograma = PastaPrograma;
    return FConfigBD;
}

void TFPrincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (mostrado_)
        return;
    mostrado_ = true;
    // Inside the event loop, once the window is on the screen, so that ending the program
    // from the sequence leaves the loop.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

bool TFPrincipal::event(QEvent *e)
{
    if (e->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TFPrincipal::ShowHint(const QString &dica)
{
    paineis_[4]->setText(dica);
}

void TFPrincipal::EncerraPrograma()
{
    encerrado_ = true;
    Timer1->stop();
    if (encerra)
        encerra();
}

void TFPrincipal::FormShow()
{
    sequencia();
}

bool TFPrincipal::sequencia()
{
    if (encerrado_)
        return false;

    // 1. The banner rests from now.
    ReferenciaFaixa = AgoraLocal();

    // 2. Where the database is: asked when the program folder has no DatabaseName.INI, and
    // (said first) when the one there cannot be read or names no database.
    const QString caminhoIni = QDir(PastaPrograma).filePath(QStringLiteral("DatabaseName.INI"));
    const bool conectado = FModule && FModule->IBDbMaster->conectado();
    const QString semBanco = conectado ? QString() : MotivoIniSemBanco(caminhoIni);
    if (!semBanco.isEmpty())
        MsgErro(semBanco);
    if (!QFileInfo::exists(caminhoIni) || !semBanco.isEmpty()) {
        TFConfigBD *c = configBD();
        c->ResultadoGravar = TFConfigBD::ResultadoOk;
        if (ExecutaModal(*c) != TFConfigBD::ResultadoOk) {
            EncerraPrograma();
            return false;
        }
    }

    // 3. The INI.
    const ArquivoIni ini(caminhoIni);
    const QString caminho = ini.leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"));
    const int dias = ini.leInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), 7);
    const int ativo = ini.leInteiro(QStringLiteral("Backup"), QStringLiteral("Ativo"), 1);

    // 4. The connection (kept across logoffs).
    if (FModule && !FModule->IBDbMaster->conectado() && !conectaBanco(caminho, caminhoIni))
        return false;

    // 5. The general menu (a logoff always comes back to it).
    Menus->colocaMenu(Menus->MenuPrincipal());

    // 6.
    PrefixoTitulo = TituloAplicacao() + QStringLiteral(" - ");

    // 7. The login; a failed one ends the program.
    if (executaLogin)
        executaLogin();
    if (encerrado_)
        return false;
    if (aposLogin) {
        const std::function<void()> f = std::move(aposLogin);
        aposLogin = nullptr;
        f();
    }

    // 8 - 10. Status bar and caption.
    paineis_[1]->setText(QStringLiteral(" ") + UsuarioAtual);
    paineis_[2]->setText(textoData(HojeLocal()));
    setWindowTitle(Menus->tituloArea(0));

    // 11. The user's rights, then the settings.
    ConfiguraMenu(*Menus);

    // 12. The banner starts resting now.
    ReferenciaFaixa = AgoraLocal();
    paineis_[0]->setText(faixa::TextoDaFaixa());
    Timer1->start();

    // 13. The window is painted before any reminder.
    QCoreApplication::processEvents();

    // 14 - 15. The backup reminder.
    AvisaBackup(ativo, dias);

    // 16. The news column, once per run.
    criaNoticias();
    return true;
}

// The connection of step 4: the login of the INI (User, Password), the engine's reason
// when it fails, a database of an earlier schema version refused with the command that
// upgrades it, and the watch for a connection lost later in the session.
bool TFPrincipal::conectaBanco(const QString &caminho, const QString &caminhoIni)
{
    try {
        FModule->Conecta(caminho, TFModule::UsuarioBanco(caminhoIni), TFModule::SenhaBanco(caminhoIni));
        if (schema::VersaoDoBanco(*FModule->IBDbMaster) < schema::VersaoAtual()) {
            FModule->IBDbMaster->desconecta();
            MsgErro(schema::MensagemBancoAntigo(caminho));
            EncerraPrograma();
            return false;
        }
        AssumeSinaisDeEncerramento();
    } catch (const db::ErroBanco &e) {
        MsgErro(MensagemFalhaConexao(caminho, e));
        EncerraPrograma();
        return false;
    } catch (const std::exception &) {
        MsgErro(MensagemFalhaConexao(caminho));
        EncerraPrograma();
        return false;
    }
    acompanhaConexao();
    canalConfiguracao_ = std::make_unique<configuracao::CanalConfiguracao>(FModule->IBDbMaster);
    canalConfiguracao_->abre();
    // A set of files this station was writing when the program was killed: finished or undone.
    arquivos::RetomaTrocasInterrompidas(FModule->IBDbMaster);
    return true;
}

void TFPrincipal::acompanhaConexao()
{
    if (!FModule)
        return;
    QPointer<TFPrincipal> eu(this);
    FModule->IBDbMaster->aoPerder = [eu] {
        // Found inside a failing call: asked once that call has unwound.
        if (!eu)
            return;
        eu->guardaAbertos();
        QTimer::singleShot(0, eu.data(), [eu] {
            if (eu)
                eu->ofereceReconexao();
        });
    };
}

void TFPrincipal::guardaAbertos()
{
    abertosNaQueda_.clear();
    for (ModuloDados *m : ModuloDados::modulos())
        for (db::DataSet *d : m->dataSets())
            if (d->active())
                abertosNaQueda_.emplace_back(d, d->recNo());
}

void TFPrincipal::reabreGuardados()
{
    // Best effort, in the modules' order (masters before their details): a dataset that
    // cannot open now opens when a form asks for it.
    for (auto &[d, linha] : abertosNaQueda_) {
        if (!d || d->active())
            continue;
        try {
            d->open();
            d->setRecNo(linha);
        } catch (const std::exception &) {
        }
    }
    abertosNaQueda_.clear();
}

bool TFPrincipal::ofereceReconexao()
{
    if (!FModule || !FModule->IBDbMaster->perdida())
        return FModule && FModule->IBDbMaster->conectado();
    if (reconectando_ || encerrado_)
        return false;
    reconectando_ = true;
    struct Fim
    {
        bool &b;
        ~Fim() { b = false; }
    } fim{reconectando_};
    const QString pergunta = QStringLiteral("\r\rReconectar ao banco de dados agora ?\r(Não : o sistema será encerrado.)");
    QString texto = db::MsgConexaoPerdida() + pergunta;
    for (;;) {
        if (!MsgSimNao(texto, TipoMsg::Cuidado)) {
            abertosNaQueda_.clear();
            EncerraPrograma();
            return false;
        }
        try {
            FModule->IBDbMaster->reconecta();
            reabreGuardados();
            MsgInformacao(QStringLiteral("Conexão com o banco de dados restabelecida."));
            return true;
        } catch (const db::ErroBanco &e) {
            texto = MensagemFalhaConexao(FModule->IBDbMaster->caminho(), e) + pergunta;
        }
    }
}

void TFPrincipal::criaNoticias()
{
    if (noticiasCriadas_)
        return;
    noticiasCriadas_ = true;
    // A damaged news file is reported as any error; the start-up is over anyway.
    ExecutaProtegido([this] {
        noticias_ = std::make_unique<TRSSReader>(ArquivoNoticias(), EnderecoNoticias, this, PastaPrograma);
        return true;
    });
}

void TFPrincipal::Timer1Timer()
{
    const faixa::EstadoTeclas teclas = estadoTeclas ? estadoTeclas() : faixa::LeEstadoTeclas();
    paineis_[3]->setText(faixa::TextoTeclado(teclas.numLock, teclas.capsLock));

    const QDateTime agora = AgoraLocal();
    if (agora.date() != DataInicio)
        paineis_[2]->setText(textoData(agora.date()));

    QString texto = paineis_[0]->text();
    if (faixa::AvancaFaixa(texto, ReferenciaFaixa, agora))
        paineis_[0]->setText(texto);
}

void TFPrincipal::FechaConfiguracao()
{
    // The settings row holds what was read at login; the next login reads it afresh, so
    // the grid mode, the commission scheme, the backup date and the rest follow the row as
    // it is then.
    if (FModule && FModule->IBDSControle && FModule->IBDSControle->active())
        FModule->IBDSControle->close();
}

void TFPrincipal::EfetuaLogoff()
{
    FechaConfiguracao();
    const Qt::WindowStates estado = windowState();
    setWindowState((estado & ~(Qt::WindowMaximized | Qt::WindowFullScreen)) | Qt::WindowMinimized);
    sequencia();
    if (!encerrado_)
        setWindowState(estado);
}

} // namespace vx
