// The text printer: control strings, alignment, the job on a port or file, the preview,
// and a failing job that must not spoil the next one.

#include "reporting/texto/tplpt.h"

#include "support/arquivo_teste.h"
#include "support/dialogos_teste.h"
#include "support/qt_impressao.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Fixture that sends all output into a temporary folder: the port is the plain file saida.prn, so
// a test compares the exact bytes a printer would get, and preview files go to a subfolder beside
// it.
class TextoImpressora : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs with paths into a folder
        // that was not made.
        ASSERT_TRUE(pasta.isValid());
        // The INI path is set through a free function and not kept in the fixture, so TearDown has
        // to set it again or the next test would still point into this deleted folder.
        DefineArquivoIniPrograma(pasta.filePath(QStringLiteral("DatabaseName.INI")));
        prn.Port = saida();
        prn.definePastaPrevia(pasta.filePath(QStringLiteral("previa")));
    }
    void TearDown() override { DefineArquivoIniPrograma(QString()); }

    QString saida() const { return pasta.filePath(QStringLiteral("saida.prn")); }

    // Declared before the printer, so destroyed after it: the folder still exists while the
    // printer object goes away.
    QTemporaryDir pasta;
    TPLPT prn;
};


// The width only decides whether to pad and is no upper limit: with D = width - length, "abc" in
// 10 gives D = 7, hence 8 blanks in front in mode 1 and 4 on each side in mode 2. D = 0 must skip
// the padding, since the same formula would still add one blank.
TEST(TextoImpressoraAlinhamento, PadsButNeverCuts)
{
    struct Caso {
        const char *texto;
        int largura;
        int modo;
        const char *esperado;
    } casos[] = {
        {"abc", 10, 1, "        abc"},        // D + 1 blanks in front: 11 characters
        {"abc", 10, 2, "    abc    "},        // D odd: D div 2 + 1 each side, 11 characters
        {"abcd", 10, 2, "    abcd    "},      // D even: 12 characters
        {"abcdefghijk", 10, 1, "abcdefghijk"},  // longer than the width: unchanged
        {"abcdefghij", 10, 2, "abcdefghij"},   // exactly the width: unchanged
        {"abc", 10, 0, "abc"},                // mode 0 never pads
        {"abc", 10, 7, "abc"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TPLPT::AlignText(QString::fromUtf8(c.texto), c.largura, c.modo), QString::fromUtf8(c.esperado))
            << c.texto << " " << c.largura << " " << c.modo;
}

// Codes are decimal numbers, each running up to the next '#'. An empty string means no bytes at
// all, which is how a printer function is left unset, while a code without digits is an error.
TEST(TextoImpressoraCodigos, DecimalCodesBecomeBytes)
{
    EXPECT_EQ(TPLPT::CodeToStr(QString()), QByteArray());
    EXPECT_EQ(TPLPT::CodeToStr(QStringLiteral("#27#120#48")), QByteArray("\x1b\x78\x30"));
    EXPECT_EQ(TPLPT::CodeToStr(QStringLiteral("#12")), QByteArray("\x0c"));
    // Built by count, because a QByteArray made from the literal "\0" would be empty and the test
    // would miss the zero byte.
    EXPECT_EQ(TPLPT::CodeToStr(QStringLiteral("#0")), QByteArray(1, '\0'));
    EXPECT_EQ(TPLPT::CodeToStr(QStringLiteral("#300")), QByteArray(1, char(300 & 0xFF)));  // low eight bits
    // The first character opens the first code whatever it is.
    EXPECT_EQ(TPLPT::CodeToStr(QStringLiteral("x27#69")), QByteArray("\x1b\x45"));
    // The '2' is taken as the opening character and dropped, which leaves the code 7.
    EXPECT_EQ(TPLPT::CodeToStr(QStringLiteral("27")), QByteArray("\x07"));
    // Each string holds a code that is empty (at the end, or between two '#') or has something
    // other than digits in it, a trailing blank included.
    for (const char *ruim : {"#", "x", "#27#", "#27##69", "#2A", "#27 "})
        EXPECT_THROW(TPLPT::CodeToStr(QString::fromLatin1(ruim)), ErroImpressao) << ruim;
}

// Follows one whole job and compares the file at the end. LineCount is checked on the way:
// WriteLine and NewLine raise it, WriteText does not, and NewPage and EndPrint set it back to 0.
TEST_F(TextoImpressora, JobWithTheDefaultControlStrings)
{
    EXPECT_FALSE(prn.Printing);
    prn.WriteLine(10, QStringLiteral("Ação"), 1);   // opens the job: PrintBegin first
    EXPECT_TRUE(prn.Printing);
    EXPECT_EQ(prn.LineCount, 1);
    prn.SendBoldOn();
    prn.SendCondensedOn();
    prn.SendDoubleStrikeOn();
    prn.SendUnidirOn();
    prn.SendEndPaperOn();
    prn.SendHeightLine();   // empty: nothing
    // D is 2, so mode 2 puts 2 div 2 + 1 = 2 blanks on each side; no line end follows, so the
    // NewLine below finishes this same line.
    prn.WriteText(3, QStringLiteral("x"), 2);
    prn.NewLine();
    EXPECT_EQ(prn.LineCount, 2);
    prn.NewPage();
    EXPECT_EQ(prn.LineCount, 0);
    prn.SendBoldOff();
    prn.SendCondensedOff();
    prn.SendDoubleStrikeOff();
    prn.SendUnidirOff();
    prn.SendEndPaperOff();
    // With true the eject string goes out before PrintEnd; the order matters, because PrintEnd
    // closes the job.
    prn.EndPrint(true);
    EXPECT_FALSE(prn.Printing);
    EXPECT_EQ(prn.LineCount, 0);

    // The escapes are split from the next letter or digit where that is also a hex digit ("\x1b"
    // "E", "\x1b" "9"), as the compiler would otherwise read it as part of the escape. "\x1bW1"
    // needs no split.
    const QByteArray esperado = QByteArray("\x1bx0")                       // PrintBegin
                                + QByteArray("       A\xe7\xe3o\r\n")     // Windows-1252
                                + "\x1b" "E" "\x0f" "\x1bW1" "\x1bU1" "\x1b" "9"
                                + "  x  "
                                + " \r\n"                                  // NewLine: one blank
                                + "\x0c"                                   // NewPage
                                + "\x1b" "F" "\x12" "\x1bW0" "\x1bU0" "\x1b" "8"
                                + "\x0c"                                   // EndPrint with eject
                                + "\x1b" "2";                              // PrintEnd
    EXPECT_EQ(teste::ConteudoArquivo(saida()), esperado);
}

// A port name is looked up first in the [PORTAS] section, then turned into a device by its number
// less one (LPT1 gives lp0, COM2 gives ttyS1); other text is taken as a path with the outer blanks
// removed.
TEST_F(TextoImpressora, PortNameMapsToTheConfiguredDevice)
{
    QFile ini(ArquivoIniPrograma());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PORTAS]\r\nLPT2=" + saida().toUtf8() + "\r\n");
    // Closing writes the buffered text out; ResolvePorta would otherwise find the file still
    // empty.
    ini.close();

    // The key is found although the name comes in lower case and with a colon at the end.
    EXPECT_EQ(ResolvePorta(QStringLiteral("lpt2:")), saida());
    EXPECT_EQ(ResolvePorta(QStringLiteral("LPT1")), QStringLiteral("/dev/lp0"));
    EXPECT_EQ(ResolvePorta(QStringLiteral("COM2")), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(ResolvePorta(QStringLiteral(" /tmp/x.prn ")), QStringLiteral("/tmp/x.prn"));

    prn.Port = QStringLiteral("LPT2");
    // Without begin and end strings the file holds the text alone.
    prn.PrintBegin.clear();
    prn.PrintEnd.clear();
    prn.WriteLine(0, QStringLiteral("ok"), 0);
    // Asked while the job is open: the destination is the mapped file and not the name in Port.
    EXPECT_EQ(prn.destinoAtual(), saida());
    prn.EndPrint(false);
    EXPECT_EQ(teste::ConteudoArquivo(saida()), QByteArray("ok\r\n"));
}

// A preview job swaps the printer's own settings for its duration. The test checks both halves: no
// control bytes reach the text, and every string and the port come back after EndPrint.
TEST_F(TextoImpressora, PreviewShowsOnlyTheTextAndGivesTheSettingsBack)
{
    prn.Preview = true;
    prn.PreviewTitle = QStringLiteral("Visualização do documento fiscal emitido");
    const QString portaAntes = prn.Port;
    prn.BoldOn = QStringLiteral("#1#2");

    // Opens the preview job like any other output call; the bold string set above is already
    // blanked by then, so its bytes do not show up in the text.
    prn.SendBoldOn();
    EXPECT_EQ(prn.BoldOn, QString());   // cleared while the preview job runs
    prn.WriteLine(0, QStringLiteral("linha 1"), 0);
    prn.NewLine();
    prn.WriteLine(10, QStringLiteral("fim"), 1);
    EXPECT_EQ(prn.LineCount, 3);
    prn.NewPage();                      // no form feed, but the count starts again
    EXPECT_EQ(prn.LineCount, 0);

    // The handler has to be queued before EndPrint, which shows the window and does not return
    // until it is closed.
    teste::DialogosTeste dialogos;
    QString texto, rotulo;
    // Starts as true so that the check below also fails if the handler never runs.
    bool arquivoExistia = true;
    dialogos.espera<TFPreviewLPT>([&](TFPreviewLPT &f) {
        texto = f.memo()->toPlainText();
        rotulo = f.rotulo()->text();
        // Read while the window is open: by then the text is loaded and the preview file is
        // already deleted.
        arquivoExistia = QFile::exists(prn.arquivoPrevia());
        f.reject();
    });
    prn.EndPrint(true);

    // Zero means the window did appear and used up the handler.
    EXPECT_EQ(dialogos.pendentes(), 0);
    EXPECT_EQ(texto, QStringLiteral("linha 1\n \n        fim"));
    EXPECT_EQ(rotulo, QStringLiteral("Visualização do documento fiscal emitido     -----     Tecle <ESC> para sair!"));
    EXPECT_FALSE(arquivoExistia);
    EXPECT_FALSE(QFile::exists(saida()));   // the printer was never touched
    EXPECT_EQ(prn.Port, portaAntes);
    EXPECT_EQ(prn.BoldOn, QStringLiteral("#1#2"));
    EXPECT_EQ(prn.PrintBegin, QStringLiteral("#27#120#48"));
    EXPECT_EQ(prn.EjectPage, QStringLiteral("#12"));
    EXPECT_EQ(prn.ResetPrinter, QStringLiteral("#27#64"));
    EXPECT_FALSE(prn.Printing);
}

// The keys are sent to the text box and not to the window, since the box has the focus in use and
// must pass Esc on while dropping the rest.
TEST(TextoImpressoraPrevia, EscClosesAndOtherKeysAreSwallowed)
{
    // A title of blanks only counts as none, so the separator is left out too.
    EXPECT_EQ(TFPreviewLPT::textoRotulo(QStringLiteral("   ")), QStringLiteral("Tecle <ESC> para sair!"));
    TFPreviewLPT janela(QString(), QStringLiteral("abc"));
    janela.show();
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers at once, so the result can be checked on the next line without running an
    // event loop.
    QCoreApplication::sendEvent(janela.memo(), &letra);
    EXPECT_EQ(janela.memo()->toPlainText(), QStringLiteral("abc"));
    EXPECT_TRUE(janela.isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QCoreApplication::sendEvent(janela.memo(), &esc);
    EXPECT_FALSE(janela.isVisible());
}

// Opening happens inside the first output call, so that call throws; Printing must stay false or
// the next call would write to a job that has no device.
TEST_F(TextoImpressora, PortThatCannotBeOpenedLeavesThePrinterAsItWas)
{
    prn.Port = pasta.filePath(QStringLiteral("nao/existe/porta"));
    EXPECT_THROW(prn.WriteLine(0, QStringLiteral("x"), 0), ErroImpressao);
    EXPECT_FALSE(prn.Printing);

    // A preview that fails to open gives its settings back at once.
    prn.Preview = true;
    // No folder can be created under /proc, whatever the user's rights, so opening the preview
    // file fails.
    prn.definePastaPrevia(QStringLiteral("/proc/sem-permissao"));
    EXPECT_THROW(prn.BeginPrint(), ErroImpressao);
    EXPECT_FALSE(prn.Printing);
    EXPECT_EQ(prn.PrintBegin, QStringLiteral("#27#120#48"));
    // The preview had put its own target in Port; the value set above must be back although the
    // job never started.
    EXPECT_EQ(prn.Port, pasta.filePath(QStringLiteral("nao/existe/porta")));
}

// What the user reads when the text printer cannot be reached: the port, the device and the
// reason in Portuguese (the system's own text is English).
TEST_F(TextoImpressora, PortaQueNaoAbreDizPortaEMotivo)
{
    // The message shows the port as given and the device it resolves to; they are equal here
    // because a path resolves to itself. A missing entry in /dev points to the printer, a missing
    // folder elsewhere is named.
    struct Caso {
        QString porta;
        QString mensagem;
    };
    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/porta"));
    const Caso casos[] = {
        {QStringLiteral("/dev/vorelix-lp-ausente"),
         QStringLiteral("Não foi possível imprimir na porta \"/dev/vorelix-lp-ausente\" (/dev/vorelix-lp-ausente): o dispositivo não "
                        "existe (impressora desligada, desconectada ou não instalada).")},
        {semPasta, QStringLiteral("Não foi possível imprimir na porta \"%1\" (%1): a pasta \"%2\" não existe.")
                       .arg(semPasta, pasta.filePath(QStringLiteral("nao/existe")))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porta.toStdString());
        prn.Port = c.porta;
        try {
            prn.WriteLine(0, QStringLiteral("x"), 0);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "printed";
        } catch (const ErroImpressao &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        EXPECT_FALSE(prn.Printing);
    }
}

// Cancela ends a job without showing the window, deletes the preview file, switches Preview off
// and restores the settings.
TEST_F(TextoImpressora, CancelledPreviewJobLeavesACleanPrinter)
{
    prn.Preview = true;
    prn.WriteLine(0, QStringLiteral("meio trabalho"), 0);
    // Makes the later check mean something: the file was there and Cancela removed it.
    ASSERT_TRUE(QFile::exists(prn.arquivoPrevia()));
    prn.Cancela();
    EXPECT_FALSE(prn.Printing);
    EXPECT_FALSE(prn.Preview);
    EXPECT_FALSE(QFile::exists(prn.arquivoPrevia()));
    EXPECT_EQ(prn.Port, saida());
    EXPECT_EQ(prn.CondensedOn, QStringLiteral("#15"));

    // The next job goes to the printer, whole.
    prn.WriteLine(0, QStringLiteral("novo"), 0);
    prn.EndPrint(false);
    // PrintBegin and PrintEnd around the text prove that the blanked strings are back, and nothing
    // of the cancelled text is left.
    EXPECT_EQ(teste::ConteudoArquivo(saida()), QByteArray("\x1bx0novo\r\n\x1b" "2"));
}

TEST_F(TextoImpressora, BadControlStringInTheMiddleOfAJob)
{
    // A bad string is accepted when assigned and fails only when it is sent, here after a line has
    // already gone out.
    prn.BoldOn = QStringLiteral("#27#X");
    prn.WriteLine(0, QStringLiteral("a"), 0);
    EXPECT_THROW(prn.SendBoldOn(), ErroImpressao);
    // The caller's error handling ends the job; the printer is ready for the next one.
    prn.Cancela();
    EXPECT_FALSE(prn.Printing);
    prn.BoldOn = QStringLiteral("#27#69");
    prn.SendBoldOn();
    prn.EndPrint(false);
    // The file holds only the second job, whose opening replaced the "a" of the cancelled one.
    EXPECT_EQ(teste::ConteudoArquivo(saida()), QByteArray("\x1bx0\x1b" "E" "\x1b" "2"));
}

} // namespace
