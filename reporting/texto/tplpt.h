#pragma once
// TPLPT: the dot-matrix text printer (ESC/P) reached through a port or a print file.
//
// Control strings are kept as editable texts of decimal byte codes, each preceded by "#"
// ("#27#69" is ESC E).  A job opens at the first write (BeginPrint writes PrintBegin),
// text is written with a simple right or centre alignment, lines are counted, and a whole
// job can be diverted into a preview window instead of the printer.  Output bytes are
// Windows-1252.
//
// Ports on Linux: Port is a device path ("/dev/usb/lp0"), a file, or one of the names
// LPT1..LPT9, PRN, COM1..COM9.  Such a name is looked up in section "PORTAS" of the
// program's DatabaseName.INI (key = the name, value = the device or file it stands for,
// e.g. "LPT1=/dev/usb/lp0"); without a key, LPTn stands for /dev/lp(n-1), PRN for LPT1
// and COMn for /dev/ttyS(n-1).
//
// Preview: BeginPrint keeps Port and the 21 control strings, writes the job without any
// control code into "PrvPADF.pat" (in the preview folder, see pastaPrevia) and EndPrint
// shows that text in a modal window in a fixed-pitch font, then gives everything back.
//
// A job that fails half-way (a port that cannot be written, a layout error in the caller)
// is ended with Cancela(): the file is closed, the preview settings come back and Preview
// is switched off, so the next document starts on a clean printer.

#include <QByteArray>
#include <QDialog>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

class QFile;
class QLabel;
class QPlainTextEdit;

namespace vx {

// An input/output or conversion failure of the text printer; it reaches the application's
// error handling like any other error.
class ErroImpressao : public std::runtime_error
{
public:
    explicit ErroImpressao(const QString &mensagem);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The program's DatabaseName.INI (port names, printer sections of the layouts).  By
// default the file beside the program; settable for tests and other installations.
QString ArquivoIniPrograma();
void DefineArquivoIniPrograma(const QString &caminho);

// The device or file a port name stands for (see above); any other text is returned
// trimmed as it is.
QString ResolvePorta(const QString &porta);

class TPLPT : public QObject
{
    Q_OBJECT
public:
    explicit TPLPT(QObject *owner = nullptr);
    ~TPLPT() override;

    // --- published properties
    bool Preview = false;
    QString PreviewTitle;
    QString Port;
    QString PrintBegin;
    QString PrintEnd;
    QString EjectPage;
    QString BoldOn;
    QString BoldOff;
    QString ItalicOn;
    QString ItalicOff;
    QString CondensedOn;
    QString CondensedOff;
    QString DoubleStrikeOn;
    QString DoubleStrikeOff;
    QString UnderlineOn;
    QString UnderlineOff;
    QString UnidirOn;
    QString UnidirOff;
    QString EndPaperOn;
    QString EndPaperOff;
    QString HeightPageLine;
    QString HeightLine;
    QString ResetPrinter;
    int NumCaracters = 80;
    QString UserCaracter;

    // --- run-time state
    bool Printing = false;
    int LineCount = 0;

    // "#27#120#48" -> bytes 27, 120, 48.  The first character opens the first code
    // whatever it is; an empty code or one that is not a decimal integer throws
    // ErroImpressao.  An empty string gives no bytes.
    static QByteArray CodeToStr(const QString &codigos);
    // Mode 1: D + 1 blanks in front (D = Width - length); mode 2: D div 2 + 1 blanks on
    // each side; other modes, or a text of Width characters or more: unchanged.
    static QString AlignText(const QString &Text, int Width, int Mode);

    void BeginPrint();
    // Ends the job; in preview mode shows the preview window.  Nothing happens when no job
    // is open.
    void EndPrint(bool Eject);
    // Ends a job that failed: closes the output without the closing codes, gives the
    // preview settings back, switches preview off, removes the preview file.  Harmless when
    // no job is open.
    void Cancela();

    void SendBoldOn();
    void SendBoldOff();
    void SendCondensedOn();
    void SendCondensedOff();
    void SendDoubleStrikeOn();
    void SendDoubleStrikeOff();
    void SendUnidirOn();
    void SendUnidirOff();
    void SendEndPaperOn();
    void SendEndPaperOff();
    void SendHeightPageLine();
    void SendHeightLine();

    void NewPage();
    void NewLine();
    void WriteText(int Width, const QString &Text, int Mode);
    void WriteLine(int Width, const QString &Text, int Mode);

    // Folder of the preview file "PrvPADF.pat"; by default a folder of this process under
    // the system's temporary folder (two programs never share it).
    QString pastaPrevia() const;
    void definePastaPrevia(const QString &pasta) { m_pastaPrevia = pasta; }
    QString arquivoPrevia() const;

    // The device or file the job is being written to (empty when closed).
    QString destinoAtual() const;

private:
    void garanteJob();
    void enviaControle(const QString &codigos);
    void escreve(const QByteArray &bytes);
    void fechaArquivo();
    void restauraPrevia();
    void mostraPrevia();

    struct Salvo;
    std::unique_ptr<QFile> m_arquivo;
    std::unique_ptr<Salvo> m_salvo;   // settings kept by a preview job
    QString m_pastaPrevia;
};

// The preview window of a text-printer job: the job's text in a fixed-pitch font; Esc
// closes it, every other character key is swallowed.
class TFPreviewLPT : public QDialog
{
    Q_OBJECT
public:
    TFPreviewLPT(const QString &titulo, const QString &texto, QWidget *pai = nullptr);

    QLabel *rotulo() const { return m_rotulo; }
    QPlainTextEdit *memo() const { return m_memo; }

    static QString textoRotulo(const QString &previewTitle);

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool PreviewKeyPress(QKeyEvent *evento);

    QLabel *m_rotulo;
    QPlainTextEdit *m_memo;
};

// The shared instance of the main data module (FModule->PRNLPT), used by the layout
// engine and by the printouts that write lines to it directly.
TPLPT &PRNLPT();

} // namespace vx
