// The error log ErroSystem.GES: read back and deciphered field by field.

#include "core/acesso/errolog.h"
#include "core/usecundaria.h"
#include "support/dialogos_teste.h"
#include "test_modulos_comum.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace vx;
using vx::teste::AtivaJanela;

namespace {

// One line of the log: a type of two plain characters, then the fields in file order. leLog builds
// these through leRegistro, and the tests compare the sequence of types before looking into the
// fields.
struct Registro {
    QString tipo;
    QStringList campos;  // deciphered
};

// Splits a line into its fields (lengths of three hexadecimal digits) and deciphers them.
Registro leRegistro(const QString &linha)
{
    Registro r{linha.left(2), {}};
    int p = 2;
    while (p < linha.size()) {
        // Three hexadecimal digits: a sign ("-03") is no length, and a negative one would
        // never move on.
        const QString digitos = linha.mid(p, 3);
        // mid() returns fewer than three characters near the end of the line, so a cut-off length
        // is refused here.
        bool ok = digitos.size() == 3;
        for (const QChar c : digitos)
            ok = ok && QStringLiteral("0123456789abcdefABCDEF").contains(c);
        const int n = ok ? digitos.toInt(&ok, 16) : 0;
        if (!ok || n < 0 || p + 3 + n > linha.size()) {
            // ADD_FAILURE marks the test as failed without leaving the function, which has to
            // return a value; the fields read so far are still returned.
            ADD_FAILURE() << "bad field at " << p << " of " << linha.toStdString();
            break;
        }
        // The length counts ciphered characters, not those of the plain value: 30 characters of
        // text are written with length 03F, which is 63.
        r.campos << Cripto(QStringLiteral("D"), linha.mid(p + 3, n), ChaveLogErro);
        p += 3 + n;
    }
    return r;
}

// Returns an empty list when the file cannot be opened, and then leaves bruto untouched. A caller
// passes bruto to check the line endings, which are stripped from the records.
QList<Registro> leLog(const QString &caminho, QByteArray *bruto = nullptr)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tudo = f.readAll();
    if (bruto)
        *bruto = tudo;
    QList<Registro> r;
    // The line break after the last record leaves an empty last piece, which is skipped. Latin-1
    // turns each byte into one character, so the lengths in the record still match.
    for (const QByteArray &l : tudo.split('\n'))
        if (!l.isEmpty())
            r << leRegistro(QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l));
    return r;
}

// Reduces the records to their types, so that one assertion checks how many there are and in what
// order before a test indexes them.
QStringList tipos(const QList<Registro> &rs)
{
    QStringList t;
    for (const Registro &r : rs)
        t << r.tipo;
    return t;
}

// Pads with blanks on the right up to n characters and never cuts: "PI" with 255 becomes two
// letters and 253 blanks, while a longer value comes back whole.
QString larga(const QString &v, int n)
{
    return v.leftJustified(n, QLatin1Char(' '));
}

// The blank at the end makes both words five characters wide, as the log writes them.
const QString Sim = QStringLiteral("True ");
const QString Nao = QStringLiteral("False");

// Points the error log at a file in a temporary directory of its own, so each test starts without
// a log and its first error has to write the header.
class ErroLog : public vx::teste::ModulosBanco
{
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is logged to a
        // bad path.
        ASSERT_TRUE(pasta.isValid());
        arquivo = pasta.filePath(QStringLiteral("ErroSystem.GES"));
        DefineArquivoErroLog(arquivo);
    }
    void TearDown() override
    {
        // The path is a setting outside the fixture, so it is dropped before the temporary
        // directory is deleted with the fixture.
        DefineArquivoErroLog(QString());
        ModulosBanco::TearDown();
    }
    template <class W>
    static W *novo(QDialog &pai, const char *nome)
    {
        // The dialog owns the widget as its parent. The layout must already exist, since it is
        // used without a check. The object name is what the log records, and the expected records
        // follow the order of creation.
        auto *w = new W(&pai);
        w->setObjectName(QString::fromLatin1(nome));
        pai.layout()->addWidget(w);
        return w;
    }

    QTemporaryDir pasta;
    QString arquivo;
};


TEST(ErroLogCampo, TamanhoEmHexadecimalSeguidoDoTextoCifrado)
{
    const QString trinta = larga(QStringLiteral("Vorelix"), 30);
    const QString c = CodificaCampo(trinta);
    // The ciphered text has two characters for each plain one plus three more: 2 * 30 + 3 = 63, or
    // 03F.
    EXPECT_TRUE(c.startsWith(QStringLiteral("03F"))) << c.toStdString();
    EXPECT_EQ(c.mid(3), Cripto(QStringLiteral("C"), trinta, ChaveLogErro));
    // Even an empty value takes three ciphered characters, so its length is 003 and not 000.
    EXPECT_EQ(CodificaCampo(QString()), QStringLiteral("0037A9"));
}

// The length has three hexadecimal digits: a longer value is cut to the 2,046 characters
// that fit in 0xFFF, so a reader taking three digits and then that many characters always
// lands on the next field.  The long values are the fuzzed messages that once broke the
// framing.
TEST(ErroLogCampo, ValorLongoECortadoParaCaberNaLargura)
{
    // The cases stand on both sides of the limit. With 2n + 3 ciphered characters, 2045 gives 4093
    // (FFD) and 2046 gives 4095 (FFF); 2047 would need 4097, which no longer fits in three digits.
    const struct {
        int tamanho;
        QChar letra;
        QString prefixo;   // the width written
        int guardados;     // characters that survive
    } casos[] = {
        {2045, QLatin1Char('x'), QStringLiteral("FFD"), 2045},
        {2046, QLatin1Char('x'), QStringLiteral("FFF"), 2046},
        {2047, QLatin1Char('x'), QStringLiteral("FFF"), 2046},
        {2100, QLatin1Char('x'), QStringLiteral("FFF"), 2046},
        {100000, QChar(0x00E7), QStringLiteral("FFF"), 2046},   // "ç"
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tamanho);
        const QString valor(c.tamanho, c.letra);
        // A short second field follows the long one: it can only be read back if the length
        // written for the first is exact.
        const QString segundo = QStringLiteral("depois");
        const QString registro = QStringLiteral("10") + CodificaCampo(valor) + CodificaCampo(segundo);
        // Read back as a reader frames the record: type, then width and text per field.
        int pos = 2;
        QStringList campos;
        while (pos < registro.size()) {
            bool ok = false;
            const int largura = registro.mid(pos, 3).toInt(&ok, 16);
            ASSERT_TRUE(ok);
            campos << Cripto(QStringLiteral("D"), registro.mid(pos + 3, largura), ChaveLogErro);
            pos += 3 + largura;
        }
        EXPECT_EQ(registro.mid(2, 3), c.prefixo);
        // Fatal, because the next lines index both fields.
        ASSERT_EQ(campos.size(), 2);
        EXPECT_EQ(campos[0], valor.left(c.guardados));
        EXPECT_EQ(campos[1], segundo);
    }
}

TEST_F(ErroLog, PrimeiroErroCriaOCabecalhoEOsSeguintesSoAcrescentam)
{
    // The values carry their punctuation and accents, so the header checks below show what is
    // removed before writing.
    outra().executa(QStringLiteral("update EMPRESA set CNPJ = ?, CGF = ?, CEP = ?, FONE = ?, ENDER = ?, EMAIL = ?"),
                    {QStringLiteral("12.345.678/0001-95"), QStringLiteral("06.123.456-7"), QStringLiteral("60.000-123"),
                     QStringLiteral("(85) 3224-5566"), QStringLiteral("Avenida Dom Luís, 1200"), QStringLiteral("contato@empresa.com.br")});
    UsuarioAtual = QStringLiteral("MARIA");

    QDialog janela;
    janela.setObjectName(QStringLiteral("FCadTeste"));
    new QVBoxLayout(&janela);
    // The label leaves no record: the expected types hold only the two edits and the check box.
    novo<QLabel>(janela, "Label1")->setText(QStringLiteral("Nome"));
    novo<QLineEdit>(janela, "EdNome")->setText(QStringLiteral("JOÃO"));
    QLineEdit *cidade = novo<QLineEdit>(janela, "EdCidade");
    cidade->setEnabled(true);
    QCheckBox *ativo = novo<QCheckBox>(janela, "ChBoxAtivo");
    ativo->setChecked(true);
    ativo->setEnabled(false);
    janela.show();
    // GravaErro is not given the window, so it has to be the active one for its name and controls
    // to reach the log. Focus is set afterwards, as the focused control is recorded too.
    ASSERT_TRUE(AtivaJanela(&janela));
    cidade->setFocus();

    GravaErro(QStringLiteral("Conversão inválida: 'abc'"));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Conversão inválida: 'abc'"));
    EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Simples);

    QByteArray bruto;
    QList<Registro> rs = leLog(arquivo, &bruto);
    // One line break for each of the five records: header, error, two edits and the check box.
    EXPECT_EQ(bruto.count("\r\n"), 5);
    ASSERT_EQ(tipos(rs), (QStringList{"00", "10", "20", "20", "25"}));

    const QStringList cab = rs[0].campos;
    ASSERT_EQ(cab.size(), 13);
    EXPECT_EQ(cab[0], larga(QCoreApplication::applicationName(), 30));
    EXPECT_EQ(cab[1], QStringLiteral("12345678000195"));
    EXPECT_EQ(cab[2], QStringLiteral("061234567"));
    // The header loses its accents but keeps upper and lower case ("Luís" becomes "Luis"), while
    // the error text further down keeps them.
    EXPECT_EQ(cab[3], larga(QStringLiteral("RAZAO SOCIAL DA EMPRESA"), 60));
    EXPECT_EQ(cab[4], larga(QStringLiteral("Avenida Dom Luis, 1200"), 40));
    EXPECT_EQ(cab[5], QString(20, QLatin1Char(' ')));
    EXPECT_EQ(cab[7], larga(QStringLiteral("FORTALEZA"), 30));
    EXPECT_EQ(cab[8], QStringLiteral("CE"));
    EXPECT_EQ(cab[9], QStringLiteral("60000123"));
    EXPECT_EQ(cab[10], QStringLiteral("  8532245566"));
    // The ten digits of the phone are aligned to the right in twelve places, hence the two leading
    // blanks.
    EXPECT_EQ(cab[11], QString(12, QLatin1Char(' ')));
    EXPECT_EQ(cab[12], larga(QStringLiteral("contato@empresa.com.br"), 60));

    // The date and time are compared with fixed text, so the test depends on a clock that stands
    // still. The message comes last and is not padded.
    EXPECT_EQ(rs[1].campos, (QStringList{larga(QStringLiteral("1.1"), 10), larga(VersaoArquivo(), 20),
                                         QStringLiteral("20240517"), QStringLiteral("103015"),
                                         larga(QStringLiteral("MARIA"), 15), larga(QStringLiteral("FCadTeste"), 40),
                                         larga(QStringLiteral("EdCidade"), 40), QStringLiteral("Conversão inválida: 'abc'")}));
    // An edit is written as name, enabled, text and visible.
    EXPECT_EQ(rs[2].campos, (QStringList{larga(QStringLiteral("EdNome"), 20), Sim, larga(QStringLiteral("JOÃO"), 255), Sim}));
    EXPECT_EQ(rs[3].campos, (QStringList{larga(QStringLiteral("EdCidade"), 20), Sim, QString(255, QLatin1Char(' ')), Sim}));
    // A check box has its state before the other two flags: checked, then not enabled, then
    // visible.
    EXPECT_EQ(rs[4].campos, (QStringList{larga(QStringLiteral("ChBoxAtivo"), 20), Sim, Nao, Sim}));

    // The next error: no second header.
    ativo->setChecked(false);
    GravaErro(QStringLiteral("Outra"));
    rs = leLog(arquivo);
    // The second error adds four records to the first five, so its error record is at index 5 and
    // its check box at index 8.
    ASSERT_EQ(tipos(rs), (QStringList{"00", "10", "20", "20", "25", "10", "20", "20", "25"}));
    EXPECT_EQ(rs[5].campos.value(7), QStringLiteral("Outra"));
    EXPECT_EQ(rs[8].campos.value(1), Nao);
}

TEST_F(ErroLog, CadaTipoDeControleDaJanelaAtiva)
{
    QDialog janela;
    janela.setObjectName(QStringLiteral("FTipos"));
    new QVBoxLayout(&janela);
    QLineEdit *cep = novo<QLineEdit>(janela, "MEdCEP");
    cep->setInputMask(QStringLiteral("99.999-999"));
    // The mask adds its separators, and the log keeps the text as displayed: 60.000-123. A masked
    // edit also has a type of its own, 21 instead of 20.
    cep->setText(QStringLiteral("60000123"));
    auto *uf = novo<QComboBox>(janela, "CBoxUF");
    uf->addItems({QStringLiteral("CE"), QStringLiteral("PI")});
    uf->setCurrentIndex(1);
    novo<QComboBox>(janela, "CBoxCidade")->setEditable(true);  // its edit is part of it
    auto *grupo = novo<QGroupBox>(janela, "RGrpTipo");
    auto *gl = new QVBoxLayout(grupo);
    for (const char *n : {"RBtnA", "RBtnB", "RBtnC"}) {
        auto *rb = new QRadioButton(QString::fromLatin1(n), grupo);
        rb->setObjectName(QString::fromLatin1(n));
        gl->addWidget(rb);
    }
    grupo->findChild<QRadioButton *>(QStringLiteral("RBtnC"))->setChecked(true);
    novo<QGroupBox>(janela, "GBoxSemRadio");
    novo<QPushButton>(janela, "BtnGravar")->setEnabled(false);
    novo<QSpinBox>(janela, "SEdDias");
    auto *lista = novo<QListWidget>(janela, "LBoxItens");
    lista->addItems({QStringLiteral("um"), QStringLiteral("dois")});
    lista->setCurrentRow(1);
    // The list has an item but no current row, so its text is expected as 255 blanks.
    novo<QListWidget>(janela, "LBoxVazia")->addItem(QStringLiteral("x"));
    // Hidden explicitly, the button stays hidden when the window is shown, yet it still gets a
    // record.
    novo<QToolButton>(janela, "SBtnPath")->setVisible(false);
    novo<QLabel>(janela, "Label1");
    janela.show();
    ASSERT_TRUE(AtivaJanela(&janela));

    GravaErro(QStringLiteral("x"));
    const QList<Registro> rs = leLog(arquivo);
    // The group without radio buttons, the spin box and the label leave no record. Neither do the
    // single radio buttons nor the edit inside the editable combo box.
    ASSERT_EQ(tipos(rs), (QStringList{"00", "10", "21", "22", "22", "23", "24", "26", "26", "27"}));
    EXPECT_EQ(rs[2].campos, (QStringList{larga(QStringLiteral("MEdCEP"), 20), Sim, larga(QStringLiteral("60.000-123"), 255), Sim}));
    EXPECT_EQ(rs[3].campos, (QStringList{larga(QStringLiteral("CBoxUF"), 20), Sim, larga(QStringLiteral("PI"), 255), Sim}));
    // The position of the checked button counts from zero, in three digits: RBtnC is the third, so
    // 002.
    EXPECT_EQ(rs[5].campos, (QStringList{larga(QStringLiteral("RGrpTipo"), 20), Sim, QStringLiteral("002"), Sim}));
    EXPECT_EQ(rs[6].campos, (QStringList{larga(QStringLiteral("BtnGravar"), 20), Nao, Sim}));
    EXPECT_EQ(rs[7].campos, (QStringList{larga(QStringLiteral("LBoxItens"), 20), larga(QStringLiteral("dois"), 255), Sim, Sim}));
    EXPECT_EQ(rs[8].campos, (QStringList{larga(QStringLiteral("LBoxVazia"), 20), QString(255, QLatin1Char(' ')), Sim, Sim}));
    EXPECT_EQ(rs[9].campos, (QStringList{larga(QStringLiteral("SBtnPath"), 20), Sim, Nao}));
    // A value longer than its width is written whole.
    EXPECT_EQ(rs[1].campos.value(5), larga(QStringLiteral("FTipos"), 40));
}

// Uses TEST without the fixture, so there is no company data and no window. It therefore makes its
// own directory and message recorder, the latter before the error is raised.
TEST(ErroLogSemBanco, SemEmpresaNemJanelaOCabecalhoFicaEmBrancoENadaFalha)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("ErroSystem.GES"));
    DefineArquivoErroLog(arquivo);
    vx::teste::GravadorMensagens msgs;
    const QString antes = UsuarioAtual;
    UsuarioAtual = QStringLiteral("UM NOME DE USUARIO MUITO LONGO");
    GravaErro(QStringLiteral("Sem nada"));
    // The user and the path are restored before the first assertion on the log, because a failed
    // ASSERT leaves the test at once.
    UsuarioAtual = antes;
    DefineArquivoErroLog(QString());

    const QList<Registro> rs = leLog(arquivo);
    // With no active window there are no control records, only the header and the error.
    ASSERT_EQ(tipos(rs), (QStringList{"00", "10"}));
    ASSERT_EQ(rs[0].campos.size(), 13);
    EXPECT_EQ(rs[0].campos[1], QString(14, QLatin1Char(' ')));
    // Blank data takes a different form in each field: 14 blanks for the CNPJ, an empty field for
    // the state and eight zeros for the CEP.
    EXPECT_EQ(rs[0].campos[8], QString());
    EXPECT_EQ(rs[0].campos[9], QStringLiteral("00000000"));
    EXPECT_EQ(rs[1].campos.value(4), QStringLiteral("UM NOME DE USUARIO MUITO LONGO"));  // never cut
    EXPECT_EQ(rs[1].campos.value(5), QString(40, QLatin1Char(' ')));
    EXPECT_EQ(rs[1].campos.value(6), QString(40, QLatin1Char(' ')));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Sem nada"));
}


// The reader of this test stops at a malformed length (a sign, a negative number, letters
// that are no hexadecimal digit) with a failure, instead of reading for ever.
TEST(LeitorDoLogDeErros, ComprimentoMalFormadoParaComFalha)
{
    // The macro passes only if the call reports exactly one non-fatal failure containing this
    // text. The position is 2 because the type takes the first two characters.
    EXPECT_NONFATAL_FAILURE(leRegistro(QStringLiteral("10-03abc")), "bad field at 2");
    EXPECT_NONFATAL_FAILURE(leRegistro(QStringLiteral("10-01x")), "bad field at 2");
    EXPECT_NONFATAL_FAILURE(leRegistro(QStringLiteral("10zz1a")), "bad field at 2");
    // Here the length is well formed but too long: five characters are announced and two follow,
    // so 2 + 3 + 5 = 10 passes the line's size of 7.
    EXPECT_NONFATAL_FAILURE(leRegistro(QStringLiteral("10005ab")), "bad field at 2");
}

} // namespace
