/*
 * Sends text and decimal-coded control strings to a printer port or plain file, or to a temporary
 * file that is then shown in a window. The first output opens a job, later output is appended to
 * it, and EndPrint or Cancela closes it, so the port, preview flag and opening codes must be set
 * before anything is written. A preview job takes the same path with the port swapped and the
 * control strings blanked, the caller's values being held aside until the job ends. Failures to
 * open or write reach the caller as exceptions.
 */
#include "reporting/texto/tplpt.h"

#include "core/arquivoini.h"
#include "core/texto1252.h"
#include "core/ui/modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>

#include <array>
#include <cerrno>

namespace vx {

ErroImpressao::ErroImpressao(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
{
}

namespace {

QString &iniPrograma()
{
    static QString caminho;
    return caminho;
}

} // namespace

QString ArquivoIniPrograma()
{
    if (!iniPrograma().isEmpty())
        return iniPrograma();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DatabaseName.INI"));
}

void DefineArquivoIniPrograma(const QString &caminho)
{
    iniPrograma() = caminho;
}

QString ResolvePorta(const QString &porta)
{
    QString nome = porta.trimmed();
    // Windows accepts "LPT1:" as well as "LPT1".
    if (nome.endsWith(QLatin1Char(':')))
        nome.chop(1);
    // LPT1 to LPT9, COM1 to COM9 and PRN count as devices; anything else, such as "LPT10" or a
    // file path, comes back trimmed and is opened as a path.
    static const QRegularExpression reDispositivo(QStringLiteral("^(LPT|COM)([1-9])$|^PRN$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = reDispositivo.match(nome);
    if (!m.hasMatch())
        return porta.trimmed();
    const QString chave = nome.toUpper();
    const ArquivoIni ini(ArquivoIniPrograma());
    const QString configurada = ini.leTexto(QStringLiteral("PORTAS"), chave).trimmed();
    if (!configurada.isEmpty())
        return configurada;
    // PRN without an entry of its own follows the one for LPT1.
    if (chave == QLatin1String("PRN")) {
        const QString lpt1 = ini.leTexto(QStringLiteral("PORTAS"), QStringLiteral("LPT1")).trimmed();
        return lpt1.isEmpty() ? QStringLiteral("/dev/lp0") : lpt1;
    }
    // Linux numbers these devices from zero: "lpt2:" is read as LPT2 and becomes /dev/lp1, and
    // COM1 becomes /dev/ttyS0.
    const int n = m.captured(2).toInt() - 1;
    if (m.captured(1).toUpper() == QLatin1String("LPT"))
        return QStringLiteral("/dev/lp%1").arg(n);
    return QStringLiteral("/dev/ttyS%1").arg(n);
}

// ---------------------------------------------------------------------------------------

struct TPLPT::Salvo
{
    // A Salvo exists just while a preview job is under way, and its presence, not the Preview
    // flag, tells the end of the job that there are settings to restore.
    QString Port;
    QStringList controles;
};

namespace {

// Why the port's device or file could not be opened or written, in the user's words (the
// system's text is English).
QString motivoPortaLPT(const QString &destino, int erroSistema, const QString &textoSistema)
{
    if (destino.isEmpty())
        return QStringLiteral("nenhuma porta foi indicada para a impressora de texto");
    const QFileInfo info(destino);
    switch (erroSistema) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        // The folder is tested first, since a missing folder and a missing file give the same
        // system code.
        if (!QFileInfo(info.absolutePath()).isDir())
            return QStringLiteral("a pasta \"%1\" não existe").arg(info.absolutePath());
        return destino.startsWith(QLatin1String("/dev/"))
                   ? QStringLiteral("o dispositivo não existe (impressora desligada, desconectada ou não instalada)")
                   : QStringLiteral("o arquivo não existe");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de gravação");
    case EBUSY:
        return QStringLiteral("a porta está em uso por outro programa");
    case ENOSPC:
        return QStringLiteral("não há espaço no disco");
    case EIO:
        return QStringLiteral("a impressora não respondeu (erro de entrada e saída)");
    default:
        return textoSistema;
    }
}

// The control strings from PrintBegin to ResetPrinter, in declaration order: what a
// preview job keeps and clears.
constexpr int QtControles = 20;

std::array<QString *, QtControles> controlesDe(TPLPT &p)
{
    // Saving and restoring both go by this order. A new control string needs QtControles raised
    // with it: a count higher than the list leaves null pointers, which the preview would follow.
    return {&p.PrintBegin, &p.PrintEnd, &p.EjectPage, &p.BoldOn, &p.BoldOff, &p.ItalicOn,
            &p.ItalicOff, &p.CondensedOn, &p.CondensedOff, &p.DoubleStrikeOn, &p.DoubleStrikeOff,
            &p.UnderlineOn, &p.UnderlineOff, &p.UnidirOn, &p.UnidirOff, &p.EndPaperOn,
            &p.EndPaperOff, &p.HeightPageLine, &p.HeightLine, &p.ResetPrinter};
}

} // namespace

TPLPT::TPLPT(QObject *owner)
    : QObject(owner),
      Port(QStringLiteral("LPT1")),
      PrintBegin(QStringLiteral("#27#120#48")),
      PrintEnd(QStringLiteral("#27#50")),
      EjectPage(QStringLiteral("#12")),
      BoldOn(QStringLiteral("#27#69")),
      BoldOff(QStringLiteral("#27#70")),
      ItalicOn(QStringLiteral("#27#52")),
      ItalicOff(QStringLiteral("#27#53")),
      CondensedOn(QStringLiteral("#15")),
      CondensedOff(QStringLiteral("#18")),
      DoubleStrikeOn(QStringLiteral("#27#87#49")),
      DoubleStrikeOff(QStringLiteral("#27#87#48")),
      UnderlineOn(QStringLiteral("#27#45#49")),
      UnderlineOff(QStringLiteral("#27#45#48")),
      UnidirOn(QStringLiteral("#27#85#49")),
      UnidirOff(QStringLiteral("#27#85#48")),
      EndPaperOn(QStringLiteral("#27#57")),
      EndPaperOff(QStringLiteral("#27#56")),
      ResetPrinter(QStringLiteral("#27#64"))
{
}

TPLPT::~TPLPT()
{
    // A job still open at the end of the run is closed without its closing codes.
    fechaArquivo();
}

// "#27#69" is split into 27 and 69 and gives two bytes. An empty string gives none, while an empty
// part, as in "#27##69" or after a closing "#", throws. Text without the leading "#" loses its
// first digit: "27#69" reads as 7 and 69.
QByteArray TPLPT::CodeToStr(const QString &codigos)
{
    QByteArray r;
    if (codigos.isEmpty())
        return r;
    // The first character opens the first code, whatever it is.
    const QStringList partes = codigos.mid(1).split(QLatin1Char('#'));
    for (const QString &p : partes) {
        // Blanks may lead a code, as the decimal reader allows; nothing may follow it.
        bool ok = false;
        const int v = p.toInt(&ok, 10);
        if (!ok || p.isEmpty() || p.back().isSpace())
            throw ErroImpressao(QStringLiteral("'%1' não é um valor inteiro válido").arg(p));
        // Just the low eight bits are kept, so 300 goes out as 44.
        r.append(char(v & 0xFF));
    }
    return r;
}

QString TPLPT::AlignText(const QString &Text, int Width, int Mode)
{
    // Text is never cut: one as long as Width or longer is returned whole. With modes other than 1
    // and 2 a shorter one goes out unpadded.
    if (Text.size() >= Width)
        return Text;
    const int d = Width - int(Text.size());
    if (Mode == 1)
        return QString(d + 1, QLatin1Char(' ')) + Text;
    if (Mode == 2) {
        const QString lado(d / 2 + 1, QLatin1Char(' '));
        return lado + Text + lado;
    }
    return Text;
}

QString TPLPT::pastaPrevia() const
{
    if (!m_pastaPrevia.isEmpty())
        return m_pastaPrevia;
    // The process number keeps two running copies of the program from writing the same preview
    // file.
    return QDir::temp().filePath(QStringLiteral("vorelix-lpt-%1").arg(QCoreApplication::applicationPid()));
}

QString TPLPT::arquivoPrevia() const
{
    return QDir(pastaPrevia()).filePath(QStringLiteral("PrvPADF.pat"));
}

QString TPLPT::destinoAtual() const
{
    return m_arquivo ? m_arquivo->fileName() : QString();
}

void TPLPT::BeginPrint()
{
    // A job left open (by a caller that did not end it) is closed first, so that its file
    // is not leaked and a preview's settings are not saved over; its text stays as written.
    fechaArquivo();
    restauraPrevia();

    QString destino;
    if (Preview) {
        // The controls are cleared below so that the job's opening, eject and closing codes write
        // nothing into the text to be shown.
        m_salvo = std::make_unique<Salvo>();
        m_salvo->Port = Port;
        for (QString *c : controlesDe(*this)) {
            m_salvo->controles << *c;
            c->clear();
        }
        Port = QStringLiteral("PrvPADF.pat");
        QDir().mkpath(pastaPrevia());
        destino = arquivoPrevia();
    } else {
        destino = ResolvePorta(Port);
    }

    auto arquivo = std::make_unique<QFile>(destino);
    // A device that is not there is never made a plain file of (as the administrator could).
    const bool semDispositivo = destino.startsWith(QLatin1String("/dev/")) && !QFileInfo::exists(destino);
    // Cleared because an open that fails without setting errno would otherwise be explained by an
    // older error.
    errno = 0;
    // The open comes last in the test, so an empty name or a missing device is refused before a
    // file could be created.
    if (destino.isEmpty() || semDispositivo || !arquivo->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const int erroSistema = semDispositivo ? ENOENT : errno;
        const QString erro = motivoPortaLPT(destino, erroSistema, arquivo->errorString());
        // The job stays closed and the printer keeps its settings.
        restauraPrevia();
        throw ErroImpressao(QStringLiteral("Não foi possível imprimir na porta \"%1\" (%2): %3.").arg(Port, destino, erro));
    }
    m_arquivo = std::move(arquivo);
    Printing = true;
    LineCount = 0;
    // The file must be in place by now, as escreve throws without one. If this send fails, the job
    // stays open for the caller to end.
    enviaControle(PrintBegin);
}

void TPLPT::EndPrint(bool Eject)
{
    if (!Printing || !m_arquivo)
        return;
    const bool previa = m_salvo != nullptr;
    try {
        if (Eject)
            enviaControle(EjectPage);
        enviaControle(PrintEnd);
    } catch (...) {
        Cancela();
        throw;
    }
    // The file is closed before mostraPrevia reads it, and the settings are back before the window
    // opens. Preview keeps its value here; Cancela is what clears it.
    fechaArquivo();
    Printing = false;
    LineCount = 0;
    if (previa) {
        restauraPrevia();
        mostraPrevia();
    }
}

void TPLPT::Cancela()
{
    // Noted before restauraPrevia drops m_salvo, since it decides whether the preview file is
    // removed. Bytes already sent to a device are not taken back.
    const bool previa = m_salvo != nullptr;
    fechaArquivo();
    Printing = false;
    LineCount = 0;
    restauraPrevia();
    if (previa)
        QFile::remove(arquivoPrevia());
    Preview = false;
}

void TPLPT::fechaArquivo()
{
    if (m_arquivo) {
        m_arquivo->close();
        m_arquivo.reset();
    }
}

void TPLPT::restauraPrevia()
{
    // Outside a preview job there is nothing to restore, so this can be called in any state.
    // Control strings changed during a preview are overwritten by the saved ones.
    if (!m_salvo)
        return;
    Port = m_salvo->Port;
    const auto ctl = controlesDe(*this);
    for (int i = 0; i < QtControles; ++i)
        *ctl[size_t(i)] = m_salvo->controles.value(i);
    m_salvo.reset();
}

void TPLPT::garanteJob()
{
    // Opens the job on the first output; a Port set later does not move a job already open.
    if (!Printing)
        BeginPrint();
}

void TPLPT::escreve(const QByteArray &bytes)
{
    if (!m_arquivo)
        throw ErroImpressao(QStringLiteral("Erro de E/S: nenhum trabalho de impressão aberto"));
    if (bytes.isEmpty())
        return;
    errno = 0;
    // Flushed at each write so that a printer failure shows up in the call that caused it rather
    // than at close.
    if (m_arquivo->write(bytes) != bytes.size() || !m_arquivo->flush()) {
        const int erroSistema = errno;
        throw ErroImpressao(QStringLiteral("Falha na impressão na porta \"%1\" (%2): %3.")
                                .arg(Port, m_arquivo->fileName(),
                                     motivoPortaLPT(m_arquivo->fileName(), erroSistema, m_arquivo->errorString())));
    }
}

void TPLPT::enviaControle(const QString &codigos)
{
    escreve(CodeToStr(codigos));
}

// The methods generated here open the job even in preview, where they then send no code.
#define VX_ENVIO(metodo, propriedade) \
    void TPLPT::metodo()              \
    {                                 \
        garanteJob();                 \
        if (!Preview)                 \
            enviaControle(propriedade); \
    }

VX_ENVIO(SendBoldOn, BoldOn)
VX_ENVIO(SendBoldOff, BoldOff)
VX_ENVIO(SendCondensedOn, CondensedOn)
VX_ENVIO(SendCondensedOff, CondensedOff)
VX_ENVIO(SendDoubleStrikeOn, DoubleStrikeOn)
VX_ENVIO(SendDoubleStrikeOff, DoubleStrikeOff)
VX_ENVIO(SendUnidirOn, UnidirOn)
VX_ENVIO(SendUnidirOff, UnidirOff)
VX_ENVIO(SendEndPaperOn, EndPaperOn)
VX_ENVIO(SendEndPaperOff, EndPaperOff)
VX_ENVIO(SendHeightPageLine, HeightPageLine)
VX_ENVIO(SendHeightLine, HeightLine)

#undef VX_ENVIO

void TPLPT::NewPage()
{
    garanteJob();
    // A preview gets no form feed, so a page break leaves no mark in its text.
    if (!Preview)
        enviaControle(EjectPage);
    LineCount = 0;
}

void TPLPT::NewLine()
{
    garanteJob();
    escreve(QByteArrayLiteral(" \r\n"));
    ++LineCount;
}

void TPLPT::WriteText(int Width, const QString &Text, int Mode)
{
    garanteJob();
    // Alignment counts characters, so it comes before the conversion to bytes. The line stays open
    // and LineCount is unchanged, unlike in WriteLine.
    escreve(ParaCp1252(AlignText(Text, Width, Mode)));
}

void TPLPT::WriteLine(int Width, const QString &Text, int Mode)
{
    garanteJob();
    escreve(ParaCp1252(AlignText(Text, Width, Mode)) + QByteArrayLiteral("\r\n"));
    ++LineCount;
}

void TPLPT::mostraPrevia()
{
    QFile f(arquivoPrevia());
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) {
        bytes = f.readAll();
        f.close();
    }
    // Removed before the window opens, so no copy stays on disk while the user reads. A file that
    // could not be read gives an empty preview.
    QFile::remove(arquivoPrevia());
    QString texto = DeCp1252(bytes);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    TFPreviewLPT janela(PreviewTitle, texto);
    ExecutaModal(janela);
}

// ---------------------------------------------------------------------------------------

TFPreviewLPT::TFPreviewLPT(const QString &titulo, const QString &texto, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TFPreviewLPT"));
    setWindowTitle(QString());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    QFont fonte(QStringLiteral("Courier New"), 10);
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setBold(true);
    // QFontInfo tells which font was really found. Columns line up just with a fixed pitch, so the
    // system's fixed font steps in when the match for Courier New lacks one.
    if (!QFontInfo(fonte).fixedPitch()) {
        fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fonte.setPointSize(10);
        fonte.setBold(true);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_rotulo = new QLabel(textoRotulo(titulo), this);
    m_rotulo->setObjectName(QStringLiteral("LblPreview"));
    m_rotulo->setFont(fonte);
    QPalette pr = m_rotulo->palette();
    pr.setColor(QPalette::WindowText, Qt::red);
    m_rotulo->setPalette(pr);
    layout->addWidget(m_rotulo);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MmPreview"));
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setFont(fonte);
    m_memo->setReadOnly(true);
    // A printed line has to stay on one row for its columns to be read.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->clear();
    m_memo->setPlainText(texto);
    // With the focus in the memo, keys go there first; the filter sees them before the memo does.
    m_memo->installEventFilter(this);
    layout->addWidget(m_memo, 1);

    setWindowState(Qt::WindowMaximized);
}

QString TFPreviewLPT::textoRotulo(const QString &previewTitle)
{
    const QString dica = QStringLiteral("Tecle <ESC> para sair!");
    if (previewTitle.trimmed().isEmpty())
        return dica;
    return previewTitle + QStringLiteral("     -----     ") + dica;
}

// Returns true when the key is used up. Page Down has no text and passes on, and Ctrl+C gives a
// control character and passes too, so copying still works; a letter, Enter or Tab stops here.
bool TFPreviewLPT::PreviewKeyPress(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Character keys are swallowed; moving keys still scroll the text.
    const QString t = evento->text();
    return !t.isEmpty() && (t.at(0).isPrint() || t.at(0) == QLatin1Char('\r') || t.at(0) == QLatin1Char('\t'));
}

bool TFPreviewLPT::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && PreviewKeyPress(static_cast<QKeyEvent *>(evento)))
        return true;
    return QDialog::eventFilter(alvo, evento);
}

void TFPreviewLPT::keyPressEvent(QKeyEvent *evento)
{
    if (PreviewKeyPress(evento))
        return;
    QDialog::keyPressEvent(evento);
}

TPLPT &PRNLPT()
{
    // Created on first use as a child of the application object, which deletes it at the end and
    // so closes a job still open. The first call has to come after that object exists.
    static TPLPT *instancia = new TPLPT(QCoreApplication::instance());
    return *instancia;
}

} // namespace vx
