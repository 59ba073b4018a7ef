// The cheque printer: what the program passes to the printer's library layer, the
// questions and messages around it, and the driver that writes to the port.

#include "reporting/cheque/bemadp32.h"
#include "reporting/texto/tplpt.h"

#include "support/gravador_mensagens.h"
#include "support/qt_impressao.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// The last line of the messages for a cheque that was not printed. The expected texts join it to
// the reason, with "\r" as the line break.
const QString cancelada = QStringLiteral("Impressão do cheque cancelada");

class Cheque : public ::testing::Test
{
protected:
    // The values are awkward on purpose: a one-digit bank, and a name and city with outer spaces
    // and accents. The arguments recorded by the simulator then show which clean-up each one
    // receives.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        escreveConfig("[Sistema]\r\nPort=com1\r\n[001]\r\nNome=Banco Um\r\n");
        cheque = std::make_unique<TBemaDP32>(nullptr, &sim);
        cheque->defineArquivoConfiguracao(config());
        cheque->SetBanco(QStringLiteral("1"));
        cheque->SetValor(Fixo(1234.56));
        cheque->SetNominal(QStringLiteral("  João da Conceição Ñúñez  "));
        cheque->SetCidade(QStringLiteral(" São Paulo "));
        cheque->SetData(QDate(2024, 3, 5));
    }

    QString config() const { return pasta.filePath(QStringLiteral("BemaDP32.ini")); }
    // Replaces the whole file, so a test can change the settings before the next attempt to open
    // the port. A failed ASSERT leaves this helper but not the test that called it.
    void escreveConfig(const QByteArray &texto)
    {
        QFile f(config());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }

    QTemporaryDir pasta;
    teste::GravadorMensagens msgs;
    SimuladorDP32 sim;
    // Declared last so that it is destroyed first: its destructor may still call the library and
    // show a message, and needs sim and msgs alive for that.
    std::unique_ptr<TBemaDP32> cheque;
};


// One to three digits, after trimming, are filled with zeros to three, so " 12 " becomes "012".
// Anything else is kept as typed and is refused when printing, not when set.
TEST(ChequeBanco, ShortCodesGetZerosAndOtherCodesAreRefused)
{
    teste::GravadorMensagens msgs;
    SimuladorDP32 sim;
    TBemaDP32 c(nullptr, &sim);
    EXPECT_EQ(c.Banco(), QStringLiteral("000"));
    const struct {
        const char *dado;
        const char *lido;
        bool aceito;
    } casos[] = {
        {"1", "001", true}, {" 12 ", "012", true}, {"341", "341", true},
        {"12A", "12A", false}, {"1234", "1234", false}, {"", "", false}, {"-1", "-1", false},
    };
    for (const auto &k : casos) {
        // The component and both recorders serve all the cases, and unica() expects a single
        // message, so the records are emptied first.
        msgs.limpa();
        sim.chamadas.clear();
        c.SetBanco(QString::fromLatin1(k.dado));
        EXPECT_EQ(c.Banco(), QString::fromLatin1(k.lido)) << k.dado;
        if (!k.aceito) {
            // Never printed as another bank's cheque.
            EXPECT_FALSE(c.Imprimir()) << k.dado;
            // No call at all, not even IniciaPorta: the bank code is checked before the port is
            // opened.
            EXPECT_TRUE(sim.chamadas.isEmpty()) << k.dado;
            EXPECT_EQ(msgs.unica(), QStringLiteral("Código de banco inválido: \"") + QString::fromLatin1(k.lido)
                                        + QStringLiteral("\"\r") + cancelada);
        }
    }
}

TEST(ChequeTextos, PayeeAccentsDateAndAmount)
{
    EXPECT_EQ(TBemaDP32::TiraAcento(QStringLiteral("ÇçÁÄÀÃÂáäàãâÉËÈÊéëèêÍÏÌÎíïìîÓÖÒÕÔóöòõôÚÜÙÛúüùû")),
              QStringLiteral("CcAAAAAaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuu"));
    // The ordinal signs, the degree sign and Ñ are not in the replacement table and must come
    // through unchanged.
    EXPECT_EQ(TBemaDP32::TiraAcento(QStringLiteral("Nº 5ª ° Ñ")), QStringLiteral("Nº 5ª ° Ñ"));

    SimuladorDP32 sim;
    TBemaDP32 c(nullptr, &sim);
    c.SetData(QDate(2024, 3, 5));
    // The setting is a minimum number of digits for the year, not a cut: 2024 is written in full
    // under all three.
    for (TECh_DigAno d : {TECh_DigAno::da1, TECh_DigAno::da2, TECh_DigAno::da4}) {
        c.SetDigAno(d);
        EXPECT_EQ(c.textoData(), QStringLiteral("05032024"));
    }
    // Year 7 makes the minimum visible: 31 December gives "7", "07" or "0007" after "3112".
    c.SetData(QDate(7, 12, 31));
    const struct {
        TECh_DigAno d;
        const char *texto;
    } anos[] = {{TECh_DigAno::da1, "31127"}, {TECh_DigAno::da2, "311207"}, {TECh_DigAno::da4, "31120007"}};
    for (const auto &a : anos) {
        c.SetDigAno(a.d);
        EXPECT_EQ(c.textoData(), QString::fromLatin1(a.texto));
    }
    c.SetValor(Fixo(1234567.5));
    EXPECT_EQ(c.textoValor(), QStringLiteral("1.234.567,50"));
    c.SetValor(Fixo(0.07));
    EXPECT_EQ(c.textoValor(), QStringLiteral("0,07"));
}

TEST_F(Cheque, PrintsWithTheRightArgumentsAfterThePositionQuestion)
{
    // The answers are used in order. Não asks again and Sim goes on, which is why the same
    // question is expected twice.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    EXPECT_TRUE(cheque->Imprimir());
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Cheque posicionado na impressora \"DP20 Plus\"?"),
                                          QStringLiteral("Cheque posicionado na impressora \"DP20 Plus\"?")}));
    EXPECT_EQ(msgs.mensagens().first().botoes, (QList<BotaoMsg>{BotaoMsg::Sim, BotaoMsg::Nao, BotaoMsg::Cancelar}));
    ASSERT_EQ(sim.funcoes(), (QStringList{QStringLiteral("IniciaPorta"), QStringLiteral("ImprimeCheque")}));
    EXPECT_EQ(sim.chamadas[0].argumentos, QStringList{QStringLiteral("com1")});
    // The name loses its outer spaces and its accents, except on Ñ, so "João" arrives as "Joao".
    // The city is only trimmed and stays "São Paulo".
    EXPECT_EQ(sim.chamadas[1].argumentos,
              (QStringList{QStringLiteral("001"), QStringLiteral("1.234,56"), QStringLiteral("Joao da Conceicao Ñuñez"),
                           QStringLiteral("São Paulo"), QStringLiteral("05032024")}));
    EXPECT_TRUE(sim.chamadas[1].sextoNulo);

    // The second cheque of a run neither reads the settings file nor opens the port again.
    QFile::remove(config());
    cheque->SetSolicitarPosicionarCh(false);
    EXPECT_TRUE(cheque->Imprimir());
    // The simulator's list covers both cheques, and IniciaPorta appears once in it.
    EXPECT_EQ(sim.funcoes(), (QStringList{QStringLiteral("IniciaPorta"), QStringLiteral("ImprimeCheque"),
                                          QStringLiteral("ImprimeCheque")}));
}

// The caller's answer in place of the question: asked once the port is open, nothing
// shown by the component, a refusal prints nothing; a port that cannot be opened reports
// before any answer is sought.
TEST_F(Cheque, TheCallersAnswerReplacesTheQuestion)
{
    int perguntas = 0;
    EXPECT_FALSE(cheque->Imprimir([&] { ++perguntas; return false; }));
    EXPECT_EQ(perguntas, 1);
    // The port was opened before the answer was sought, and it stays open after the refusal; the
    // next call therefore adds ImprimeCheque without another IniciaPorta.
    EXPECT_EQ(sim.funcoes(), QStringList{QStringLiteral("IniciaPorta")});
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();

    EXPECT_TRUE(cheque->Imprimir([&] { ++perguntas; return true; }));
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(sim.funcoes(), (QStringList{QStringLiteral("IniciaPorta"), QStringLiteral("ImprimeCheque")}));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();

    // Without the position request the answer is not sought.
    cheque->SetSolicitarPosicionarCh(false);
    // The answer would be no, but the function is not called at all, so the cheque prints and the
    // counter stays at 2.
    EXPECT_TRUE(cheque->Imprimir([&] { ++perguntas; return false; }));
    EXPECT_EQ(perguntas, 2);

    // The form's question: Não asks again, Sim gives true, Cancelar false.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim, BotaoMsg::Cancelar});
    // The first call uses up Não and Sim and the second takes Cancelar, which makes three
    // questions for two calls.
    EXPECT_TRUE(TBemaDP32::PerguntaPosicionado());
    EXPECT_FALSE(TBemaDP32::PerguntaPosicionado());
    EXPECT_EQ(msgs.textos(), QStringList(3, QStringLiteral("Cheque posicionado na impressora \"DP20 Plus\"?")));

    SimuladorDP32 semPorta;
    semPorta.retornoIniciaPorta = 0;
    // A second component is needed because the fixture's one already has its port open and would
    // not try IniciaPorta again.
    TBemaDP32 outro(nullptr, &semPorta);
    outro.defineArquivoConfiguracao(config());
    outro.SetBanco(QStringLiteral("1"));
    msgs.limpa();
    EXPECT_FALSE(outro.Imprimir([&] { ++perguntas; return true; }));
    EXPECT_EQ(perguntas, 2);
    // The settings say "com1" and the library receives it that way, but the message shows the port
    // in capitals.
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Erro ao abrir a porta COM1\r") + cancelada,
                                          QStringLiteral("Impressora não está on-line\r") + cancelada}));
}

// Just the return code 1 counts as printed. Codes -3, -2 and 0 have a message, -1 and 5 fail
// silently, and switching the messages off hides the text without changing the result.
TEST_F(Cheque, EachReturnCodeGivesItsMessage)
{
    // Without the position question, any message recorded below comes from the return code.
    cheque->SetSolicitarPosicionarCh(false);
    const struct {
        int retorno;
        bool mostrar;
        const char *mensagem;
    } casos[] = {
        {1, true, nullptr},
        {-3, true, "Banco não localizado no arquivo \"BemaDP32.ini\"\r"},
        {-2, true, "Parâmetro inválido\r"},
        {0, true, "Erro de comunicação com a impressora\r"},
        {-1, true, nullptr},
        {5, true, nullptr},
        {-3, false, nullptr},
        {0, false, nullptr},
    };
    for (const auto &c : casos) {
        msgs.limpa();
        sim.retornoImprime = c.retorno;
        cheque->SetMostrarRetorno(c.mostrar);
        EXPECT_EQ(cheque->Imprimir(), c.retorno == 1) << c.retorno;
        if (c.mensagem) {
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem) + cancelada);
            EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Erro);
        } else {
            EXPECT_TRUE(msgs.vazio()) << c.retorno;
        }
    }
}

// The form the cheque rules call: the same messages, in the same order, come back in the
// outcome and nothing is shown until the form shows it.
TEST_F(Cheque, ImprimeDevolveAsMensagens)
{
    // An empty Port is reported with the same text as a settings file that was not found. The
    // fixture's port is not open yet, so this new file is the one read.
    escreveConfig("[Sistema]\r\nPort=\r\n");
    const ResultadoRegra r = cheque->Imprime({});
    EXPECT_FALSE(r.feito());
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    MostraResultado(r);
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Arquivo \"BemaDP32.ini\" não localizado\r") + cancelada,
                                          QStringLiteral("Impressora não está on-line\r") + cancelada}));
    EXPECT_TRUE(sim.chamadas.isEmpty());
}

TEST_F(Cheque, PortProblemsAndCancel)
{
    // No port in the settings: two messages, the library is not called.
    escreveConfig("[Sistema]\r\nPort=\r\n");
    EXPECT_FALSE(cheque->Imprimir());
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Arquivo \"BemaDP32.ini\" não localizado\r") + cancelada,
                                          QStringLiteral("Impressora não está on-line\r") + cancelada}));
    EXPECT_TRUE(sim.chamadas.isEmpty());

    // The port does not open: tried again at the next cheque.
    escreveConfig("[Sistema]\r\nPort=/dev/ttyUSB0\r\n");
    sim.retornoIniciaPorta = 0;
    msgs.limpa();
    EXPECT_FALSE(cheque->Imprimir());
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Erro ao abrir a porta /DEV/TTYUSB0\r") + cancelada,
                                          QStringLiteral("Impressora não está on-line\r") + cancelada}));
    sim.retornoIniciaPorta = 1;
    msgs.limpa();
    // The port now opens and the user cancels at the question. That stops the cheque but leaves
    // the port open, as the next check shows.
    msgs.responde(BotaoMsg::Cancelar);
    EXPECT_FALSE(cheque->Imprimir());
    EXPECT_TRUE(cheque->portaAberta());
    // One call for the refused attempt and one for the successful one; the attempt with the empty
    // Port never reached the library.
    EXPECT_EQ(sim.funcoes(), (QStringList{QStringLiteral("IniciaPorta"), QStringLiteral("IniciaPorta")}));

    // The port is closed when the component goes; a failure is told.
    sim.retornoFechaPorta = 0;
    msgs.limpa();
    // Destroying the component is what closes the port. The cheque is not at stake any more, so
    // the failure comes as a caution and not as an error.
    cheque.reset();
    EXPECT_EQ(sim.funcoes().last(), QStringLiteral("FechaPorta"));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Problemas ao tentar liberar a Porta.\rNova impressão de cheque poder ser inviável"));
    EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Cuidado);
}

// Uses the component without a simulator, so the calls reach the driver. An ordinary file stands
// for the port, which lets the test read back the bytes written.
TEST_F(Cheque, DriverWritesTheChequeToThePort)
{
    const QString porta = pasta.filePath(QStringLiteral("dp20.dev"));
    escreveConfig("[Sistema]\r\nPort=" + porta.toUtf8() + "\r\n[001]\r\n[237]\r\n");
    TBemaDP32 real;
    real.defineArquivoConfiguracao(config());
    real.SetSolicitarPosicionarCh(false);
    real.SetBanco(QStringLiteral("237"));
    real.SetValor(Fixo(50));
    // The tab inside the name must become a space, since tabs separate the fields of the line sent
    // to the port.
    real.SetNominal(QStringLiteral("Zé\tdas Couves"));
    real.SetCidade(QStringLiteral("Franca"));
    real.SetData(QDate(2024, 12, 1));
    EXPECT_TRUE(real.Imprimir());
    EXPECT_TRUE(msgs.vazio());

    real.SetBanco(QStringLiteral("104"));   // no section for this bank
    EXPECT_FALSE(real.Imprimir());
    EXPECT_EQ(msgs.unica(), QStringLiteral("Banco não localizado no arquivo \"BemaDP32.ini\"\r") + cancelada);

    msgs.limpa();
    // Bank 001 has its section in the settings, so the refusal can only come from the amount of
    // zero.
    real.SetBanco(QStringLiteral("1"));
    real.SetValor(Fixo(0));                  // nothing to pay
    EXPECT_FALSE(real.Imprimir());
    EXPECT_EQ(msgs.unica(), QStringLiteral("Parâmetro inválido\r") + cancelada);

    QFile f(porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One line: the two refused cheques wrote nothing. The component still exists at this point,
    // so the driver must have passed its data on by the time Imprimir() returned.
    EXPECT_EQ(f.readAll(), QByteArray("CHQ\t237\t50,00\tZe das Couves\tFranca\t01122024\r\n"));

    // Driver calls on their own: communication error without an open port.
    DriverDP32 d(config());
    EXPECT_EQ(d.Bematech_DP_ImprimeCheque(QStringLiteral("001"), QStringLiteral("1,00"), QString(), QString(),
                                          QStringLiteral("01012024"), nullptr),
              0);
    EXPECT_EQ(d.Bematech_DP_FechaPorta(), 0);
    EXPECT_EQ(d.Bematech_DP_IniciaPorta(pasta.filePath(QStringLiteral("nao/existe"))), 0);
    ASSERT_NE(d.Bematech_DP_IniciaPorta(porta), 0);
    // With the port open and the bank known, 31 February is what makes the driver answer -2; the
    // same kind of call with the port closed gave 0.
    EXPECT_EQ(d.Bematech_DP_ImprimeCheque(QStringLiteral("001"), QStringLiteral("1,00"), QString(), QString(),
                                          QStringLiteral("31022024"), nullptr),
              -2);
    EXPECT_EQ(d.Bematech_DP_FechaPorta(), 1);
}

TEST(ChequeConfiguracao, SettingsFileLivesInTheConfiguredFolder)
{
    QTemporaryDir pasta;
    // This file does not exist yet, so the first check sees the fallback, the folder of the
    // running program.
    DefineArquivoIniPrograma(pasta.filePath(QStringLiteral("DatabaseName.INI")));
    EXPECT_EQ(ArquivoConfiguracaoDP32(), QCoreApplication::applicationDirPath() + QStringLiteral("/BemaDP32.ini"));
    QFile ini(ArquivoIniPrograma());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[BemaDP32]\r\nPasta=/etc/vorelix\r\n");
    // The file must be closed before the next check, or the text could still be in the buffer when
    // the settings are read.
    ini.close();
    EXPECT_EQ(ArquivoConfiguracaoDP32(), QStringLiteral("/etc/vorelix/BemaDP32.ini"));
    // The path outlives this test, so it is reset; otherwise later tests would look in a temporary
    // folder that has been removed.
    DefineArquivoIniPrograma(QString());
}

} // namespace
