#include "core/backup/tfbackup.h"

#include "ui_TFBackup.h"

#include "core/arquivoini.h"
#include "core/backup/compactacao.h"
#include "core/backup/log_backup.h"
#include "core/backup/motor_backup.h"
#include "core/db/conexao.h"
#include "core/falha_arquivo.h"
#include "core/gravacao_arquivo.h"
#include "core/mensagens.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/tfmodule.h"
#include "core/principal/aplicacao.h"
#include "core/principal/tfprincipal.h"
#include "core/relogio.h"
#include "core/temporarios.h"
#include "core/ui/larguras.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidgetItem>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace vx {

namespace {

const QString SecaoBackup = QStringLiteral("Backup");
const QString AguardeUmMomento = QStringLiteral("Aguarde um momento");

QString arquivoIniDe(const QString &pasta)
{
    return QDir(pasta).filePath(QStringLiteral("DatabaseName.INI"));
}

QString comSeparador(const QString &pasta)
{
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))
        return pasta;
    return pasta + QLatin1Char('/');
}

int posicaoBarra(qint64 feito, qint64 tamanho)
{
    return 1 + int(std::llround(double(feito) * 10000.0 / double(tamanho)));
}

} // namespace

TFBackup::TFBackup(QWidget *pai, const QString &pastaPrograma)
    : FormBase(pai), ui(new Ui::TFBackup)
{
    ui->setupUi(this);
    setFixedSize(size());
    setSizeGripEnabled(false);

    static const int larguras[3] = {150, 150, 50};
    for (int i = 0; i < 3; ++i) {
        auto *painel = new QLabel(ui->SBarArq);
        painel->setObjectName(QStringLiteral("SBarArqPainel%1").arg(i + 1));
        painel->setTextFormat(Qt::PlainText);
        painel->setMinimumWidth(larguras[i]);
        if (i < 2) {
            painel->setFixedWidth(larguras[i]);
            painel->setAlignment(Qt::AlignCenter);
            ui->SBarArq->addWidget(painel);
        } else {
            painel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui->SBarArq->addWidget(painel, 1);
        }
        PainelSBar[i] = painel;
    }

    PastaPrograma = pastaPrograma;
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnGerar, &QPushButton::clicked, this, &TFBackup::BtnGerarClick);
    connect(ui->SBtnPath, &QToolButton::clicked, this, &TFBackup::SBtnPathClick);
    FormCreate();
}

TFBackup::~TFBackup()
{
    delete ui;
}

QLabel *TFBackup::painelSBarArq(int i) const
{
    return (i >= 1 && i <= 3) ? PainelSBar[i - 1] : nullptr;
}

void TFBackup::FormCreate()
{
    if (PastaPrograma.isEmpty())
        PastaPrograma = QCoreApplication::applicationDirPath();
    PastaPrograma = QDir::cleanPath(PastaPrograma);
    const ArquivoIni ini(arquivoIniDe(PastaPrograma));
    // A folder written by hand without its closing separator still takes the file name
    // after a separator.
    PastaZip = comSeparador(ini.leTexto(SecaoBackup, QStringLiteral("PathBck"), comSeparador(PastaPrograma)));

    ui->StrGridStatus->setRowCount(1);
    ui->StrGridStatus->setColumnWidth(0, 230);
    ui->StrGridStatus->setColumnWidth(1, 80);
    ui->StrGridStatus->setColumnWidth(2, 90);
    ui->StrGridStatus->setColumnWidth(3, 100);
    AjustaColunasAoCabecalho(ui->StrGridStatus);
}

void TFBackup::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

QString TFBackup::nomeProposto() const
{
    return PastaZip + backup::NomeBackup(AgoraLocal(), QStringLiteral(".zip"));
}

void TFBackup::FormShow()
{
    ui->EdPath->setText(nomeProposto());
    ui->BtnGerar->setEnabled(true);
    ui->EdPath->setFocus();
}

void TFBackup::SBtnPathClick()
{
    QString nome = EscolheArquivoGravar(this, QStringLiteral("Criar novo arquivo Zip"), nomeProposto(),
                                        QStringLiteral("Arquivo ZIP (*.zip)"));
    if (nome.isEmpty())
        return;
    if (QFileInfo(nome).suffix().isEmpty())
        nome += QLatin1String(".zip");
    ui->EdPath->setText(nome);
}

void TFBackup::done(int resultado)
{
    // The work in progress owns the form until it ends.
    if (Executando)
        return;
    FormBase::done(resultado);
}

void TFBackup::repinta()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    UltimaPintura.start();
}

void TFBackup::repintaAsVezes()
{
    // The service gives thousands of lines a second: painting after each one would make
    // the painting the slowest part of the backup.
    if (!UltimaPintura.isValid() || UltimaPintura.elapsed() >= 40)
        repinta();
}

void TFBackup::BtnGerarClick()
{
    if (!ui->BtnGerar->isEnabled() || Executando)
        return;
    try {
        executaBackup();
    } catch (const db::ErroBanco &e) {
        // The engine words its errors in English: say first, in Portuguese, what failed, and
        // why when it is the server or the file that could not be reached.
        Executando = false;
        QString texto = QStringLiteral("O backup não foi feito: o serviço de backup do banco de dados informou um erro.\r\r");
        const QString causa = db::TextoCausa(e.causaConexao());
        if (!causa.isEmpty() && !e.mensagem().startsWith(causa))
            texto += causa + QStringLiteral("\r\r");
        relataErro(texto + e.mensagem(), e.detalhe());
    } catch (const std::exception &e) {
        Executando = false;
        relataErro(QStringLiteral("O backup não foi feito.\r\r") + MensagemDe(e));
    }
    Executando = false;
}

void TFBackup::relataErro(const QString &texto, const QString &detalhe)
{
    // A failure of the backup service (or of what follows it) goes to the application's
    // error handler, which writes it to the error log and shows it.
    TrataExcecao(texto, detalhe);
}

// The zip's progress shown on the bars and the status panels.
backup::EventosZip TFBackup::eventosZip()
{
    backup::EventosZip ev;
    ev.novoArquivo = [this](const QString &arquivo, qint64 tamanho) {
        PainelSBar[2]->setText(QFileInfo(arquivo).fileName());
        ui->PBarArq1->setValue(1);
        TamArq = tamanho;
        FeitoArq = 0;
        repintaAsVezes();
    };
    ev.progresso = [this](qint64 bytes) {
        FeitoArq += bytes;
        FeitoLote += bytes;
        if (TamArq != 0)
            ui->PBarArq1->setValue(posicaoBarra(FeitoArq, TamArq));
        if (TamLote != 0)
            ui->PBarArq2->setValue(posicaoBarra(FeitoLote, TamLote));
        repintaAsVezes();
    };
    ev.fimLote = [this] {
        for (QLabel *p : PainelSBar)
            p->clear();
        ui->PBarArq1->setValue(1);
        ui->PBarArq2->setValue(1);
    };
    ev.totalArquivos = [this](int n) {
        PainelSBar[1]->setText(QStringLiteral("Total de Arquivos : ") + QString::number(n));
    };
    ev.tamanhoTotal = [this](qint64 bytes) {
        PainelSBar[0]->setText(QStringLiteral("Tamanho Total : ") + QString::number(bytes / 1024) + QStringLiteral(" Kb"));
        ui->PBarArq2->setValue(1);
        TamLote = bytes;
        FeitoLote = 0;
    };
    return ev;
}

// The zip's name, the settings' database and the one the program uses, as the form and the
// settings file give them; none when the user must fix something first (told here) or
// chose not to go on.
std::optional<TFBackup::PedidoBackup> TFBackup::pedidoBackup()
{
    // The name of the backup just made, left as it was: a new backup gets a new name rather
    // than writing over the one made.
    if (!ZipFeito.isEmpty() && ui->EdPath->text().trimmed() == ZipFeito)
        ui->EdPath->setText(nomeProposto());
    ZipFeito.clear();
    PedidoBackup p;
    p.nomeZip = ui->EdPath->text().trimmed();
    if (p.nomeZip.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado nome e endereço do arquivo"));
        ui->EdPath->setFocus();
        return std::nullopt;
    }

    p.pastaGbk = QDir(PastaPrograma).filePath(backup::PastaBackup);
    if (!CriaPasta(p.pastaGbk)) {
        ui->PnlStatus->setText(QStringLiteral("Falha na criação da pasta para a cópia de segurança"));
        return std::nullopt;
    }

    ArquivoIni ini(arquivoIniDe(PastaPrograma));
    p.ini = ini.caminho();
    p.servidor = ini.leTexto(SecaoBackup, QStringLiteral("ServerName"));
    p.banco = ini.leTexto(SecaoBackup, QStringLiteral("DatabaseName"));
    if (p.servidor.isEmpty() || p.banco.isEmpty()) {
        MsgErro(QStringLiteral("Seção [Backup]\r\rParâmetros :\rServerName=") + p.servidor + QStringLiteral("\r")
                + QStringLiteral("DatabaseName=") + p.banco + QStringLiteral("\r\r")
                + QStringLiteral("Configuração do \"DatabaseName.INI\" para backup incorreta.") + QStringLiteral("\r\r")
                + QStringLiteral("Maiores informações entre em contato com nosso suporte :") + QStringLiteral("\r")
                + QStringLiteral("e-mail : ") + EmailSuporte);
        return std::nullopt;
    }

    p.bancoSistema = (FModule && FModule->IBDbMaster) ? FModule->IBDbMaster->caminho() : QString();
    if (p.banco != p.bancoSistema) {
        if (!MsgSimNao(QStringLiteral("Arquivo configurado para o backup :\r") + p.banco + QStringLiteral("\r\r")
                       + QStringLiteral("Arquivo configurado para uso do sistema :") + QStringLiteral("\r") + p.bancoSistema
                       + QStringLiteral("\r\r") + QStringLiteral("Endereço do backup difere do endereço de uso do sistema.")
                       + QStringLiteral("\r\r") + QStringLiteral("Continua backup com arquivo configurado para o mesmo ?")))
            return std::nullopt;
    }
    return p;
}

void TFBackup::executaBackup()
{
    const std::optional<PedidoBackup> p = pedidoBackup();
    if (!p)
        return;

    // What killed backups left in the folder: their ".gbk" under the temporary name, never
    // under a backup's name (the ones that a backup running now holds stay).
    RemoveTemporariosAbandonados(p->pastaGbk, {QStringLiteral("~Backup_*.gbk.*.gerando"), QStringLiteral("Backup_*.gbk.parcial")});

    // From here on the form belongs to the work: no input, no closing.
    Executando = true;
    ui->BtnGerar->setEnabled(false);
    const QString gbk = QDir(p->pastaGbk).filePath(backup::NomeBackup(AgoraLocal(), QStringLiteral(".gbk")));
    ui->PnlStatus->setText(QStringLiteral("Criando arquivo GBK"));
    ui->PnlQuant->setText(QStringLiteral("Executando a primeira etapa do Backup"));
    ui->PnlArq->setText(gbk);
    ui->MmGbk->clear();
    repinta();

    IBGBKService.ServerName = p->servidor;
    IBGBKService.DatabaseName = backup::BancoDoBackup(p->servidor, p->banco, p->bancoSistema);
    defineDestinoGbk(gbk);
    IBGBKService.usuario = TFModule::UsuarioBanco(p->ini);
    IBGBKService.senha = TFModule::SenhaBanco(p->ini);
    primeiraEtapa(gbk);
    segundaEtapa(*p, gbk);
}

// The zip of the ".gbk" and the settings files, then the backup recorded and the form given
// back to the user.
void TFBackup::segundaEtapa(const PedidoBackup &p, const QString &gbk)
{
    // Second stage: the zip.
    ui->PnlStatus->setText(QStringLiteral("Criando arquivo Zip"));
    ui->PnlQuant->setText(QStringLiteral("Iniciando a segunda etapa do Backup"));
    ui->PnlArq->setText(AguardeUmMomento);
    repinta();
    ui->PnlStatus->setText(QStringLiteral("Adicionando arquivos ao Zip"));
    repinta();

    // A name without a folder goes into the program folder, as the proposals do, so the
    // folder kept for the next backup is a real one.
    const QString zip = QDir::cleanPath(QDir(PastaPrograma).absoluteFilePath(QDir::fromNativeSeparators(p.nomeZip)));
    backup::EventosZip ev = eventosZip();

    QStringList arquivos{gbk};
    arquivos << backup::ArquivosIni(PastaPrograma);
    QString erro;
    const backup::ResultadoZip r = backup::AdicionaAoZip(zip, arquivos, ev, 9, &erro);
    if (r != backup::ResultadoZip::Ok) {
        ev.fimLote();
        ui->PnlStatus->setText(r == backup::ResultadoZip::Erro ? QStringLiteral("Erro de compactação")
                                                               : QStringLiteral("Falha na compactação"));
        ZipMasterBackupDirUpdate(zip);
        Executando = false;
        if (r == backup::ResultadoZip::Erro)
            MsgErro(QStringLiteral("O backup não foi feito.\r\r") + erro);
        return;
    }
    ui->PnlStatus->setText(QStringLiteral("Compactação concluída"));
    ZipMasterBackupDirUpdate(zip);
    repinta();

    backup::RegistraMovBck(zip);
    PastaZip = comSeparador(backup::PastaDeArquivo(zip));
    // The backup is made: a settings file that cannot take its folder (a full disk) stays as
    // it was, and the user hears of it once the backup is recorded.
    ArquivoIni ini(p.ini);
    const bool pastaGuardada = ini.gravaTexto(SecaoBackup, QStringLiteral("PathBck"), PastaZip);
    backup::GravaDtBackup();
    if (!pastaGuardada)
        MsgCuidado(QStringLiteral("O backup foi feito em \"%1\", mas a pasta dele não foi guardada para o próximo "
                                  "backup.\r\r")
                       .arg(QDir::toNativeSeparators(zip))
                   + ini.erro());

    // The name field and the panel both name the zip made; the next backup proposes its own
    // name in the new folder.
    Executando = false;
    ZipFeito = zip;
    ui->EdPath->setText(zip);
    ui->BtnGerar->setEnabled(true);
    ui->EdPath->setFocus();
}

// A database on a server (on this machine or another: backup::BancoDoBackup) sends its
// backup through the service connection and this program writes it: the server may not
// reach (or be allowed to write) the program folder.  A database file of this machine is
// backed up by the engine inside this program, with its verbose listing; the file is made
// owner-only first (the engine keeps the mode of the file it overwrites).
void TFBackup::defineDestinoGbk(const QString &gbk)
{
    GravadorGbk.reset();
    if (db::Conexao::caminhoLocal(IBGBKService.DatabaseName)) {
        IBGBKService.ArquivoLocal.clear();
        OpcoesGravacao opcoes;
        opcoes.soDono = true;
        GravadorGbk = std::make_unique<GravadorArquivo>(gbk, opcoes);
        if (!GravadorGbk->abre()) {
            const QString erro = GravadorGbk->erro();
            GravadorGbk.reset();
            throw std::runtime_error(erro.toStdString());
        }
        IBGBKService.BackupFile = QStringList{GravadorGbk->temporario()};
    } else {
        IBGBKService.ArquivoLocal = gbk;
        IBGBKService.BackupFile.clear();
    }
}

void TFBackup::primeiraEtapa(const QString &gbk)
{
    // What failed is removed and never taken for a backup: the engine's file under its
    // temporary name; the final name only ever holds a complete one.
    auto abandona = [this] {
        GravadorGbk.reset();
        ui->PnlStatus->setText(QStringLiteral("Falha na criação do arquivo GBK"));
        ui->PnlArq->setText(QStringLiteral("Backup cancelado"));
        Executando = false;
    };
    try {
        IBGBKService.Verbose = true;
        IBGBKService.Attach();
        ui->PnlStatus->setText(QStringLiteral("Backup do arquivo GDB"));
        ui->PnlArq->setText(AguardeUmMomento);
        repinta();
        IBGBKService.ServiceStart();
        // The tool's lines, in Portuguese and without the details of each step.
        backup::LogBackup log;
        while (!IBGBKService.Eof()) {
            QString linha;
            if (IBGBKService.GetNextLine(linha)) {
                const QString traduzida = log.traduz(linha);
                if (!traduzida.isEmpty()) {
                    ui->PnlArq->setText(traduzida);
                    ui->MmGbk->appendPlainText(traduzida);
                }
            }
            repintaAsVezes();
        }
        IBGBKService.Detach();
    } catch (const db::ErroBanco &e) {
        IBGBKService.Detach();
        const QString alvo = GravadorGbk ? GravadorGbk->temporario() : gbk;
        const QString problema = ProblemaDeGravacao(alvo);
        abandona();
        if (problema.isEmpty())
            throw;
        // A disk that filled or refused the file: said in Portuguese before the engine's words.
        throw db::ErroBanco(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.\r\r%3")
                                .arg(QDir::toNativeSeparators(gbk), problema, e.mensagem()));
    } catch (...) {
        IBGBKService.Detach();
        abandona();
        throw;
    }
    if (!GravadorGbk)
        return;   // received from a server: ServicoBackup put it in place whole
    // What the engine wrote, synced and put under its name.
    if (!GravadorGbk->conclui()) {
        const QString erro = GravadorGbk->erro();
        abandona();
        throw std::runtime_error(erro.toStdString());
    }
    GravadorGbk.reset();
}

void TFBackup::ZipMasterBackupDirUpdate(const QString &zip)
{
    const QList<backup::EntradaZip> entradas = QFileInfo(zip).isFile() ? backup::EntradasZip(zip)
                                                                       : QList<backup::EntradaZip>();
    QTableWidget *grade = ui->StrGridStatus;
    grade->clearContents();
    grade->setRowCount(std::max<int>(1, entradas.size()));
    for (int i = 0; i < entradas.size(); ++i) {
        const backup::EntradaZip &e = entradas[i];
        grade->setItem(i, 0, new QTableWidgetItem(e.nome));
        grade->setItem(i, 1, new QTableWidgetItem(QString::number(e.compactado)));
        grade->setItem(i, 2, new QTableWidgetItem(QString::number(e.tamanho)));
        grade->setItem(i, 3, new QTableWidgetItem(e.dataHora.toString(QStringLiteral("dd/MM/yy  hh:mm"))));
    }
    ui->PnlQuant->setText(ZeroEsquerda(QString::number(entradas.size()), 3) + QStringLiteral(" arquivo(s) compactado(s)"));

    const QString status = ui->PnlStatus->text();
    if (status == QStringLiteral("Criando novo arquivo Zip") || status == QStringLiteral("Adicionando arquivos ao Zip"))
        ui->PnlArq->setText(AguardeUmMomento);
    else if (status == QStringLiteral("Erro de compactação") || status == QStringLiteral("Falha na compactação"))
        ui->PnlArq->setText(QStringLiteral("Compactação cancelada"));
    else if (status == QStringLiteral("Compactação concluída"))
        ui->PnlArq->setText(QStringLiteral("Arq. Comp. : ") + zip);
}

void RegistraFormularioBackup()
{
    // The program folder is the main form's, as for the database location dialog: the
    // settings file read and the backup folder are those of the running program.
    RegistraForm(QStringLiteral("TFBackup"), [](QWidget *pai, const AjustesAbertura &) -> QDialog * {
        return new TFBackup(pai, FPrincipal ? FPrincipal->PastaPrograma : QString());
    });
}

} // namespace vx
