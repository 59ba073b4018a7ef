#include "core/configbd/tfconfigbd.h"

#include "ui_TFConfigBD.h"

#include "core/arquivoini.h"
#include "core/configbd/caminho_banco.h"
#include "core/configbd/secao_backup.h"
#include "core/mensagens.h"
#include "core/ui/modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace vx {

TFConfigBD *FConfigBD = nullptr;

namespace {

// Caption and Qt pattern of each entry of the filter list, in its order.
struct Filtro {
    const char *qt;
};
const Filtro Filtros[] = {
    {"Arquivos FireBird (*.fdb *.FDB)"},
    {"Arquivos Interbase (*.gdb *.GDB)"},
    {"Todos os Arquivos (*)"},
};

// A name the database engine takes as "server:path" rather than a local file (a drive
// letter alone, "C:\...", is not a server).
bool nomeDeServidor(const QString &s)
{
    const int doisPontos = s.indexOf(QLatin1Char(':'));
    return doisPontos > 1 && !s.startsWith(QLatin1Char('/'));
}

} // namespace

TFConfigBD::TFConfigBD(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFConfigBD)
{
    ui->setupUi(this);
    ignoraMudanca(ui->EdAtual);
    PastaPrograma = QCoreApplication::applicationDirPath();
    montagens = [] { return configbd::LeMontagens(); };
    defineBotaoAbandonar(ui->BotaoAbandonar);

    connect(ui->EdArquivo, &QLineEdit::textChanged, this, [this] { DriveComboBox1Change(); });
    connect(ui->FilterComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { DriveComboBox1Change(); });
    connect(ui->FilterComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { DriveComboBox1Change(); });
    connect(ui->BtnProcurar, &QPushButton::clicked, this, [this] { BtnProcurarClick(); });
    connect(ui->BotaoGravar, &QPushButton::clicked, this, [this] {
        if (BotaoGravarClick() && ResultadoGravar != 0)
            done(ResultadoGravar);
    });
    connect(ui->BotaoAbandonar, &QPushButton::clicked, this, [this] { done(ResultadoAbandono); });
}

TFConfigBD::~TFConfigBD()
{
    if (FConfigBD == this)
        FConfigBD = nullptr;
    delete ui;
}

QString TFConfigBD::arquivo() const
{
    return ui->EdArquivo->text().trimmed();
}

QString TFConfigBD::filtroEscolha() const
{
    // The chosen filter first: the chooser starts with it.
    const int atual = ui->FilterComboBox1->currentIndex();
    QStringList filtros;
    const int n = int(sizeof Filtros / sizeof Filtros[0]);
    if (atual >= 0 && atual < n)
        filtros << QString::fromUtf8(Filtros[atual].qt);
    for (int i = 0; i < n; ++i)
        if (i != atual)
            filtros << QString::fromUtf8(Filtros[i].qt);
    return filtros.join(QStringLiteral(";;"));
}

QString TFConfigBD::caminhoIni() const
{
    return QDir(PastaPrograma).filePath(QStringLiteral("DatabaseName.INI"));
}

QString TFConfigBD::caminhoAtual() const
{
    return ArquivoIni(caminhoIni()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"));
}

void TFConfigBD::FormShow()
{
    PastaAtual = PastaPrograma;
    // The location in use, so the user knows what a save would replace.
    const QString atual = caminhoAtual();
    ui->EdAtual->setText(atual.isEmpty() ? QStringLiteral("(não configurado)") : atual);
    ui->EdAtual->setCursorPosition(0);
    ui->EdAtual->setToolTip(atual);
    {
        const QSignalBlocker b(ui->EdArquivo);
        ui->EdArquivo->clear();
    }
    ui->BotaoGravar->setEnabled(false);
    ui->EdArquivo->setFocus();
}

void TFConfigBD::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFConfigBD::DriveComboBox1Change()
{
    ui->BotaoGravar->setEnabled(true);
}

void TFConfigBD::BtnProcurarClick()
{
    const QString escolhido = EscolheArquivo(this, windowTitle(), PastaAtual, filtroEscolha());
    if (escolhido.isEmpty())
        return;
    PastaAtual = QFileInfo(escolhido).absolutePath();
    ui->EdArquivo->setText(QDir::cleanPath(escolhido));
    DriveComboBox1Change();
}

bool TFConfigBD::BotaoGravarClick()
{
    if (!ui->BotaoGravar->isEnabled())
        return false;

    QString f = arquivo();
    QString caminho;
    if (!f.isEmpty()) {
        const QList<configbd::Montagem> m = montagens ? montagens() : QList<configbd::Montagem>{};
        configbd::Compartilhamento c;
        if (configbd::CompartilhamentoDe(f, m, c)) {
            caminho = configbd::CaminhoBanco(f, m);
        } else if (nomeDeServidor(f)) {
            caminho = f;
        } else {
            // A file of this station: it must be there (a name typed by hand is taken
            // from the program folder).
            const QFileInfo info(QDir(PastaPrograma), f);
            if (info.isFile())
                caminho = QDir::cleanPath(info.absoluteFilePath());
        }
    }
    if (caminho.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o arquivo"));
        FormShow();
        return false;
    }

    // Owner-only: the file keeps the database password (a new one is made so, an old one
    // made so now).
    configbd::ProtegeArquivoIni(caminhoIni());
    ArquivoIni ini(caminhoIni(), true);
    // A failure names the file and the cause; the file stays as it was.
    if (!ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), caminho)) {
        MsgErro(ini.erro());
        return false;
    }
    // A new INI (or one without backup settings) gets them for this database.
    if (!configbd::GravaSecaoBackup(ini, caminho)) {
        MsgErro(ini.erro());
        return false;
    }
    FormShow();
    return true;
}

void TFConfigBD::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        QString pasta = QDir::toNativeSeparators(PastaPrograma);
        if (!pasta.endsWith(QDir::separator()))
            pasta += QDir::separator();
        ShowMessage(pasta);
        return;
    }
    FormBase::keyPressEvent(e);
}

} // namespace vx
