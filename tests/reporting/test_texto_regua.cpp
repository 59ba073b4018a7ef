// The layout ruler print and the layout transfer file PRNLPT.INI.

#include "widget_teste.h"

#include "reporting/exportacao/tftableexport.h"
#include "reporting/texto/registro_impressao.h"
#include "reporting/texto/tfarqprnlpt.h"
#include "reporting/texto/tfprnlpt.h"
#include "reporting/texto/transferencia.h"

#include "core/acesso/errolog.h"
#include "core/arquivoini.h"
#include "core/menus/registro_formularios.h"
#include "core/db/conexao.h"
#include "support/arquivo_teste.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"
#include "support/qt_impressao.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::WidgetDe;

namespace {

// Drives the two layout forms through their widgets and checks what they leave behind: bytes in a
// file used as printer port, rows in test databases, keys in PRNLPT.INI, and the messages shown.
// The ruler tests set mode, codes and line count, click once and compare the file byte by byte.
// The transfer tests go through copia, which fills the form and clicks; an export has to write the
// INI file before an import can read it. Answers to questions are queued in msgs before the click
// that asks them. The closing test opens the forms by their registered names.
class LayoutRegua : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        DefineArquivoErroLog(pasta.filePath(QStringLiteral("ErroSystem.GES")));
        // The port is a plain file in the temporary folder, so the exact bytes of a job can be
        // read back.
        form.PRNLPT.Port = saida();
        form.show();
    }
    // The log path is set through a free function and outlives the fixture, so it is put back
    // before the temporary folder goes.
    void TearDown() override { DefineArquivoErroLog(QString()); }
    QString saida() const { return pasta.filePath(QStringLiteral("regua.prn")); }

    QTemporaryDir pasta;
    teste::GravadorMensagens msgs;
    TFPRNLPT form;
};


TEST(LayoutReguaTextos, RulersFillTheLinesOfEachMode)
{
    // Widths of the ruler alone. With the two-digit line number in front, the printed lines come
    // to 136, 80 and 40 columns.
    const int larguras[] = {134, 78, 38};
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(TFPRNLPT::Regua(t, true).size(), larguras[t]);
        EXPECT_EQ(TFPRNLPT::Regua(t, false).size(), larguras[t]);
    }
    // Blanks around the number are dropped before the zeros are added: " 7 " gives "07". The width
    // is a minimum, so "123" at width 2 comes back whole instead of being cut.
    EXPECT_EQ(TFPRNLPT::StrZero(QStringLiteral(" 7 "), 2), QStringLiteral("07"));
    EXPECT_EQ(TFPRNLPT::StrZero(QStringLiteral("123"), 2), QStringLiteral("123"));
}

TEST_F(LayoutRegua, PrintsTheRulersOfTheChosenMode)
{
    const QByteArray normal = TFPRNLPT::Regua(1, true).toLatin1();
    const QByteArray comprimidaN = TFPRNLPT::Regua(0, true).toLatin1();
    const QByteArray comprimidaP = TFPRNLPT::Regua(0, false).toLatin1();
    const QByteArray expandida = TFPRNLPT::Regua(2, true).toLatin1();
    struct Caso {
        const char *nome;
        QRadioButton *tipo;
        const char *memo;
        int linhas;
        bool ejeta;
        // Bytes in the order sent: mode codes, the codes from the memo, the numbered lines, a form
        // feed if asked for, then ESC 2. The literals are split, as in "\x1b" "F", because a hex
        // escape swallows every hex digit after it; unsplit, the F would become part of the
        // escape.
        QByteArray esperado;
    } casos[] = {
        {"one line: a single numbered ruler", WidgetDe<QRadioButton>(form, "RBtnNormal"), "", 1, false,
         "\x1bx0\x1b" "F\x1bW0\x12" "00" + normal + "\r\n\x1b" "2"},
        {"three condensed lines after raw codes, ejected", WidgetDe<QRadioButton>(form, "RBtnComprimido"), "#27#64\n#27#51#24", 3, true,
         "\x1bx0\x1b" "F\x1bW0\x0f" "\x1b@\x1b" "3\x18" "00" + comprimidaN + "\r\n01" + comprimidaP + "\r\n02"
             + comprimidaN + "\r\n\x0c\x1b" "2"},
        {"expanded", WidgetDe<QRadioButton>(form, "RBtnExpandido"), "", 2, false,
         "\x1bx0\x1b" "F\x12\x1bW1" "00" + expandida + "\r\n01" + expandida + "\r\n\x1b" "2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        c.tipo->setChecked(true);
        // Each #n in the memo stands for one byte given in decimal, and the line break between
        // codes sends nothing: #27#51#24 arrives as ESC, '3' and \x18.
        WidgetDe<QPlainTextEdit>(form, "MmConfigIni")->setPlainText(QString::fromLatin1(c.memo));
        WidgetDe<QSpinBox>(form, "SEdFim")->setValue(c.linhas);
        WidgetDe<QCheckBox>(form, "ChBoxEjectPage")->setChecked(c.ejeta);
        form.BtnListarClick();
        // The whole list is compared, so a second message, or an error next to the closing one,
        // fails the case too.
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Rotina Concluída")});
        EXPECT_FALSE(form.PRNLPT.Printing);
        // The same port file serves all three cases. The comparison is with the full content, so
        // each job must replace what the previous one wrote.
        EXPECT_EQ(teste::ConteudoArquivo(saida()), c.esperado);
    }
}

TEST_F(LayoutRegua, LineNumbersFromHundredUpTakeThreeDigits)
{
    // 101 lines are numbered 0 to 100, which makes the last one the first to need three digits. No
    // mode is chosen, so this also relies on the form starting in normal mode.
    WidgetDe<QSpinBox>(form, "SEdFim")->setValue(101);
    form.BtnListarClick();
    const QList<QByteArray> linhas = teste::ConteudoArquivo(saida()).split('\n');
    // Each of the 101 lines ends in \r\n, and the closing ESC 2 follows the last break as a piece
    // of its own, hence 102 pieces.
    ASSERT_EQ(linhas.size(), 102);
    EXPECT_TRUE(linhas[99].startsWith("99 .|....-")) << linhas[99].constData();
    // The ruler keeps its 78 characters after the longer number, so this line is 81 columns wide
    // instead of 80. The \r remains because the split is on \n alone.
    EXPECT_EQ(linhas[100], "100" + TFPRNLPT::Regua(1, true).toLatin1() + "\r");
}

TEST_F(LayoutRegua, BadControlStringDropsTheJob)
{
    // The first code is valid and the second is not, so the error comes up partway through the
    // string.
    WidgetDe<QPlainTextEdit>(form, "MmConfigIni")->setPlainText(QStringLiteral("#27#X"));
    form.BtnListarClick();
    // The error goes to the error log and to the user.
    EXPECT_EQ(msgs.unica(), QStringLiteral("'X' não é um valor inteiro válido"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("ErroSystem.GES"))));
    EXPECT_FALSE(form.PRNLPT.Printing);

    // A good job straight after the failed one: the file must hold that job alone, with no bytes
    // left from the dropped one. Mode and line count are still the form's initial ones, normal and
    // one line.
    msgs.limpa();
    WidgetDe<QPlainTextEdit>(form, "MmConfigIni")->clear();
    form.BtnListarClick();
    EXPECT_EQ(teste::ConteudoArquivo(saida()),
              "\x1bx0\x1b" "F\x1bW0\x12" "00" + TFPRNLPT::Regua(1, true).toLatin1() + "\r\n\x1b" "2");
}

// ---------------------------------------------------------------------------------------

// Rows of a layout as texts, an empty column and NULL alike.
std::vector<QStringList> linhasLayout(db::Conexao &cx, const QString &empresa, const QString &impressao)
{
    std::vector<QStringList> r;
    // The sort by LIN and COL fixes the row order the tests index by, whatever the order of
    // insertion. Columns are indexed in select order, so [2][3] is CAMPO of the third row and
    // [0][7] is CONDIC of the first.
    for (const QVariantList &l :
         cx.linhas(QStringLiteral("select EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, TAM, PREC, CONDIC, LIN, COL, CLCR,"
                                  " LCR, CNBE, NEWLN, NLCOL, NLQREG from PRNLPT where EMPRESA = ? and IMPRESSAO = ?"
                                  " order by LIN, COL"),
                   {empresa, impressao})) {
        QStringList t;
        for (const QVariant &v : l)
            t << (v.isNull() ? QString() : v.toString());
        r.push_back(t);
    }
    return r;
}

// Expects resto to hold exactly 14 values in column order, TABELA to NLQREG; with company and
// layout in front they fill the 16 placeholders. A default QVariant in the list stands for NULL.
void insereLinha(db::Conexao &cx, const char *empresa, const char *impressao, const QVariantList &resto)
{
    QVariantList p{QString::fromLatin1(empresa), QString::fromLatin1(impressao)};
    // Appends the elements of resto one by one; it does not nest the list as a single value.
    p << resto;
    cx.executa(QStringLiteral("insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, TAM, PREC, CONDIC, LIN,"
                              " COL, CLCR, LCR, CNBE, NEWLN, NLCOL, NLQREG) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               p);
}

// Two databases, so that an import can be checked apart from the rows it was exported from: origem
// starts with five rows and destino is left for each test to fill. The form is declared last and
// is therefore destroyed first, while databases and folder still exist.
class LayoutTransferencia : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pastaIni.isValid());
        DefineArquivoErroLog(pastaIni.filePath(QStringLiteral("ErroSystem.GES")));
        DefineArquivoIniPrograma(pastaIni.filePath(QStringLiteral("DatabaseName.INI")));
        QFile ini(ArquivoIniPrograma());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DatabaseName]\r\nPassword=masterkey\r\n");
        ini.close();

        auto &cx = origem.conexao();
        const QVariant nulo;
        // The three ALL/PADF rows go in out of print order, with LIN 0, 2 and 1. Sorted they are
        // NOME, VALOR and "Total = ", and that order gives the numbers 0, 1 and 2 in the INI keys.
        // Together they cover filled, empty and NULL columns.
        insereLinha(cx, "ALL", "PADF", {"PADF1", "NOME", "T", 30, 0, "Sim;A;B", 0, 5, "R", "", "C", "", 0, 0});
        insereLinha(cx, "ALL", "PADF", {"PADF1", "Total = ", "V", nulo, nulo, nulo, 2, 0, nulo, "R", "E", "N", 2, 3});
        insereLinha(cx, "ALL", "PADF", {"Rec", "VALOR", "F", 12, 2, nulo, 1, 40, "C", nulo, nulo, nulo, nulo, nulo});
        // This row shares only the company with the layout under test and the next one only the
        // layout name, so a selection by one of the two alone would pick up too much.
        insereLinha(cx, "ALL", "OUTRA", {"X", "x", "V", 1, 0, nulo, 0, 0, nulo, nulo, nulo, nulo, nulo, nulo});
        insereLinha(cx, "MATRIZ", "PADF", {"X", "y", "V", 1, 0, nulo, 0, 0, nulo, nulo, nulo, nulo, nulo, nulo});
        form.show();
    }
    void TearDown() override
    {
        // The form's connection is closed while the database it points to still exists; the
        // members are destroyed only after TearDown.
        form.IBDbArqPRNLPT->desconecta();
        DefineArquivoIniPrograma(QString());
        DefineArquivoErroLog(QString());
    }

    QString transferencia() const { return pastaIni.filePath(QStringLiteral("PRNLPT.INI")); }

    // The transfer file rewritten with one text replaced; false when it cannot be written.
    bool trocaNaTransferencia(const char *de, const char *para)
    {
        QByteArray texto = teste::ConteudoArquivo(transferencia());
        // Every occurrence is replaced. If the text is not found, the file is written back
        // unchanged and the result is still true, so the searched text must match the file
        // exactly.
        texto.replace(de, para);
        QFile f(transferencia());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(texto);
        return true;
    }

    // One click of "Copiar": the database, the direction, company and layout.
    void copia(const QString &banco, bool paraBanco, const char *empresa, const char *impressao)
    {
        // Everything is filled in again on each call because a completed copy resets the form. The
        // folder comes first, since the file is then chosen by its bare name.
        form.definePastaGDB(QFileInfo(banco).absolutePath());
        form.definePastaINI(pastaIni.path());
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(form.escolheArquivoGDB(QFileInfo(banco).fileName()));
        // Only an import needs a chosen INI file. An export gets just the folder and writes
        // PRNLPT.INI there.
        if (paraBanco)
            form.escolheArquivoINI(QStringLiteral("PRNLPT.INI"));
        WidgetDe<QRadioButton>(form, paraBanco ? "RBtnIniGdb" : "RBtnGdbIni")->setChecked(true);
        WidgetDe<QLineEdit>(form, "EdEmpresa")->setText(QString::fromLatin1(empresa));
        WidgetDe<QLineEdit>(form, "EdImpressao")->setText(QString::fromLatin1(impressao));
        form.BtnCopiarClick();
    }

    QTemporaryDir pastaIni;
    teste::BancoTeste origem;
    teste::BancoTeste destino;
    teste::GravadorMensagens msgs;
    TFArqPRNLPT form;
};


TEST_F(LayoutTransferencia, ExportThenImportIntoAnotherDatabaseGivesTheSameRows)
{
    QFile f(transferencia());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file already holds a foreign section and an older copy of the same layout, with a row
    // count and a row 9 that the new export does not have.
    f.write("; layouts\r\n[OUTRA]\r\nA=1\r\n[ALLPADF]\r\nQtLinhas=9\r\n9Tabela=velho\r\n");
    f.close();

    copia(origem.caminho(), false, "ALL", "PADF");
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Rotina Concluída")});
    EXPECT_EQ(WidgetDe<QLineEdit>(form, "EdEmpresa")->text(), QString());   // the form starts afresh
    EXPECT_TRUE(WidgetDe<QRadioButton>(form, "RBtnIniGdb")->isChecked());

    ArquivoIni ini(transferencia());
    // QtLinhas holds the number of the last row, not the count: three rows numbered 0 to 2 give 2.
    EXPECT_EQ(ini.leTexto(QStringLiteral("ALLPADF"), QStringLiteral("QtLinhas")), QStringLiteral("2"));
    EXPECT_EQ(ini.leTexto(QStringLiteral("ALLPADF"), QStringLiteral("0Condic")), QStringLiteral("Sim;A;B"));
    EXPECT_EQ(ini.leTexto(QStringLiteral("ALLPADF"), QStringLiteral("2Campo")), QStringLiteral("Total ="));
    // The default "x" tells a missing key from an empty one. Getting an empty text back proves
    // that a NULL column is written as a key without a value.
    EXPECT_EQ(ini.leTexto(QStringLiteral("ALLPADF"), QStringLiteral("2Tam"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.leTexto(QStringLiteral("ALLPADF"), QStringLiteral("1NLQReg"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.leTexto(QStringLiteral("ALLPADF"), QStringLiteral("1Col")), QStringLiteral("40"));
    EXPECT_EQ(ini.leTexto(QStringLiteral("OUTRA"), QStringLiteral("A")), QStringLiteral("1"));   // untouched
    EXPECT_EQ(ini.chaves(QStringLiteral("ALLPADF")).first(), QStringLiteral("QtLinhas"));
    // 44 keys: QtLinhas, 14 for each of three rows, and the stale one. A row has 14 keys, not 16,
    // because company and layout name are already in the section name.
    EXPECT_EQ(ini.chaves(QStringLiteral("ALLPADF")).size(), 1 + 3 * 14 + 1);   // the old 9Tabela stays

    msgs.limpa();
    // The destination has no such layout yet, so nothing is asked and the closing message is the
    // only one. The leftover row 9 lies beyond QtLinhas and must not be imported.
    copia(destino.caminho(), true, "ALL", "PADF");
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Rotina Concluída")});
    form.IBDbArqPRNLPT->desconecta();

    auto esperado = linhasLayout(origem.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF"));
    // The literal's blanks at the end do not survive an INI value; nothing else changes.
    esperado[2][3] = QStringLiteral("Total =");
    // Read through the test's own connection, not the form's, after the form has disconnected.
    EXPECT_EQ(linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF")), esperado);
    ASSERT_EQ(esperado.size(), 3u);
    EXPECT_EQ(esperado[0][7], QStringLiteral("Sim;A;B"));
    EXPECT_TRUE(linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("OUTRA")).empty());
}

TEST_F(LayoutTransferencia, ImportUnderAnotherNameAndAMissingSectionChangesNothing)
{
    copia(origem.caminho(), false, "ALL", "PADF");
    // The section renamed: imported under another company key and name.
    ASSERT_TRUE(trocaNaTransferencia("[ALLPADF]", "[LOJAPADF2]"));

    msgs.limpa();
    copia(origem.caminho(), true, "LOJA", "PADF2");
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Rotina Concluída")});
    form.IBDbArqPRNLPT->desconecta();
    EXPECT_EQ(linhasLayout(origem.conexao(), QStringLiteral("LOJA"), QStringLiteral("PADF2")).size(), 3u);

    // A section that is not in the file: the rows in place stay, even after both Yes.
    msgs.limpa();
    // MATRIZ/PADF has a row in the database but no [MATRIZPADF] section in the file, so the
    // answers are there in case the form asks before it finds the section missing.
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    const auto antes = linhasLayout(origem.conexao(), QStringLiteral("MATRIZ"), QStringLiteral("PADF"));
    copia(origem.caminho(), true, "MATRIZ", "PADF");
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Não localizado dados com empresa e/ou impressão informadas"));
    EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Erro);
    form.IBDbArqPRNLPT->desconecta();
    EXPECT_EQ(linhasLayout(origem.conexao(), QStringLiteral("MATRIZ"), QStringLiteral("PADF")), antes);
}

TEST_F(LayoutTransferencia, ReplacingALayoutAsksTwiceAndKeepsItOnAnyNo)
{
    copia(origem.caminho(), false, "ALL", "PADF");
    // One old row at a position the exported layout does not use, so old and new content cannot be
    // confused.
    insereLinha(destino.conexao(), "ALL", "PADF", {"Z", "velho", "V", 1, 0, QVariant(), 7, 7, "", "", "", "", 0, 0});
    const auto velho = linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF"));

    const QString q1 = QStringLiteral("Localizado dados com empresa e impressão informadas.\rPara atualização esses "
                                      "dados devem ser excluidos.\r\rDeseja excluir esses dados para atualização ?");
    const QString q2 = QStringLiteral("Os dados com empresa e impressão informadas já existente serão apagados!"
                                      "\r\rDeseja continuar a exclusão ?");
    // A No to the first question ends the routine before the second is put; a No to the second
    // ends it just the same. Both close with the cancel message.
    const struct {
        QList<BotaoMsg> respostas;
        QStringList textos;
    } negativas[] = {
        {{BotaoMsg::Nao}, {q1, QStringLiteral("Rotina cancelada")}},
        {{BotaoMsg::Sim, BotaoMsg::Nao}, {q1, q2, QStringLiteral("Rotina cancelada")}},
    };
    for (const auto &n : negativas) {
        msgs.limpa();
        for (BotaoMsg b : n.respostas)
            msgs.responde(b);
        copia(destino.caminho(), true, "ALL", "PADF");
        EXPECT_EQ(msgs.textos(), n.textos);
        form.IBDbArqPRNLPT->desconecta();
        EXPECT_EQ(linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF")), velho);
    }

    // A value that does not fit its column: nothing deleted, nothing added.
    ASSERT_TRUE(trocaNaTransferencia("2Lin=2", "2Lin=dois"));
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    copia(destino.caminho(), true, "ALL", "PADF");
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("'dois' não é um valor inteiro válido"));
    form.IBDbArqPRNLPT->desconecta();
    EXPECT_EQ(linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF")), velho);

    // Yes and Yes with a valid file: the old rows go, the new ones come, together.
    ASSERT_TRUE(trocaNaTransferencia("2Lin=dois", "2Lin=2"));
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    copia(destino.caminho(), true, "ALL", "PADF");
    EXPECT_EQ(msgs.textos(), (QStringList{q1, q2, QStringLiteral("Rotina Concluída")}));
    // The second question, at index 1, is the one shown as a warning.
    EXPECT_EQ(msgs.mensagens()[1].tipo, TipoMsg::Cuidado);
    form.IBDbArqPRNLPT->desconecta();
    EXPECT_EQ(linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF")).size(), 3u);
}

// Fills the form step by step, and each click must name the next missing item. The order is INI
// file (import only), database file, company, layout name.
TEST_F(LayoutTransferencia, MissingChoicesAndBadFiles)
{
    const QString falta = QStringLiteral("Tem que ser informado o ");
    form.definePastaINI(pastaIni.path());
    form.definePastaGDB(pastaIni.path());   // no database file there
    WidgetDe<QRadioButton>(form, "RBtnIniGdb")->setChecked(true);
    form.BtnCopiarClick();
    EXPECT_EQ(msgs.textos().last(), falta + QStringLiteral("arquivo INI"));

    WidgetDe<QRadioButton>(form, "RBtnGdbIni")->setChecked(true);   // no INI file needed this way
    form.BtnCopiarClick();
    EXPECT_EQ(msgs.textos().last(), falta + QStringLiteral("arquivo GDB"));

    form.definePastaGDB(QFileInfo(origem.caminho()).absolutePath());
    ASSERT_TRUE(form.escolheArquivoGDB(QStringLiteral("banco.fdb")));
    form.BtnCopiarClick();
    EXPECT_EQ(msgs.textos().last(), falta + QStringLiteral("nome da Empresa"));
    WidgetDe<QLineEdit>(form, "EdEmpresa")->setText(QStringLiteral("ALL"));
    form.BtnCopiarClick();
    EXPECT_EQ(msgs.textos().last(), falta + QStringLiteral("nome da Impressão"));

    // A refused click keeps what was typed, so the company is still ALL here and in the steps
    // below; only the layout name changes.
    WidgetDe<QLineEdit>(form, "EdImpressao")->setText(QStringLiteral("NADA"));
    form.BtnCopiarClick();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Não localizado dados com empresa e/ou impressão informadas"));
    // An export that finds no rows must not leave an empty transfer file behind.
    EXPECT_FALSE(QFile::exists(transferencia()));

    // A file that is no database.
    QFile lixo(pastaIni.filePath(QStringLiteral("lixo.fdb")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto nao e um banco");
    lixo.close();
    form.definePastaGDB(pastaIni.path());
    ASSERT_TRUE(form.escolheArquivoGDB(QStringLiteral("lixo.fdb")));
    form.BtnCopiarClick();
    EXPECT_EQ(msgs.textos().last(), pastaIni.filePath(QStringLiteral("lixo.fdb"))
                                        + QStringLiteral("\r\rArquivo e/ou Path inválido(s)"));

    // Import from an INI file that went away after it was listed.
    QFile::remove(lixo.fileName());
    // The file has to exist when the folder is set again, or it would not be in the list to choose
    // from. It is deleted only after being chosen, so the failure comes from opening it.
    QFile ini(transferencia());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    form.definePastaINI(pastaIni.path());
    ASSERT_TRUE(form.escolheArquivoINI(QStringLiteral("PRNLPT.INI")));
    QFile::remove(transferencia());
    form.definePastaGDB(QFileInfo(origem.caminho()).absolutePath());
    ASSERT_TRUE(form.escolheArquivoGDB(QStringLiteral("banco.fdb")));
    WidgetDe<QRadioButton>(form, "RBtnIniGdb")->setChecked(true);
    WidgetDe<QLineEdit>(form, "EdImpressao")->setText(QStringLiteral("PADF"));
    form.BtnCopiarClick();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Falha na tentativa abertura do arquivo"));
}

// Fuzzed transfer files that once made the import size its work by the file's claim (a
// 30-byte file asking for 40 million rows): refused with a message, the layout in place
// kept even after both Yes.
TEST_F(LayoutTransferencia, ARowCountBeyondALayoutIsRefusedAndNothingChanges)
{
    insereLinha(destino.conexao(), "ALL", "PADF", {"Z", "velho", "V", 1, 0, QVariant(), 7, 7, "", "", "", "", 0, 0});
    const auto velho = linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF"));
    const struct {
        const char *arquivo;
        // One more than QtLinhas, which is the number of the last row. For 2147483647 the result
        // no longer fits a signed 32-bit integer, so the count must be computed in a wider type.
        // The limit is 200 * 137 = 27400 rows, so 27399 is the largest QtLinhas accepted.
        const char *registros;   // as the message reports them
    } casos[] = {
        {"[ALLPADF]\r\nQtLinhas=40000000\r\n", "40000001"},
        {"[ALLPADF]\r\nQtLinhas=2147483647\r\n0Lin=1\r\n", "2147483648"},
        {"[ALLPADF]\r\nQtLinhas=27400\r\n", "27401"},   // one more than 200 lines of 137 columns
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        QFile f(transferencia());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.arquivo);
        f.close();
        msgs.limpa();
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
        copia(destino.caminho(), true, "ALL", "PADF");
        EXPECT_EQ(msgs.textos().last(),
                  QStringLiteral("O arquivo informa %1 registros para o layout; um layout comporta no máximo 27400 "
                                 "(200 linhas de 137 colunas).\r\rNenhum dado foi alterado.")
                      .arg(QString::fromLatin1(c.registros)));
        EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Erro);
        form.IBDbArqPRNLPT->desconecta();
        // The same single old row after each case, so neither a deletion nor a partial import went
        // through.
        EXPECT_EQ(linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF")), velho);
    }
}

// A layout of thousands of rows is replaced whole: the old rows go (by one statement), the
// new rows come, committed together.
TEST_F(LayoutTransferencia, ReplacingALargeLayoutLeavesOnlyTheNewRows)
{
    // Integer division and mod spread the 5000 rows over LIN 0 to 49 and COL 0 to 99 without
    // repeating a position; i = 4999 lands on LIN 49, COL 99.
    destino.conexao().executa(QStringLiteral(
        "execute block as declare i integer = 0; begin while (i < 5000) do begin "
        "insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, LIN, COL) "
        "values ('ALL', 'PADF', 'VELHO', 'x', 'V', :i / 100, mod(:i, 100)); i = i + 1; end end"));
    copia(origem.caminho(), false, "ALL", "PADF");
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    copia(destino.caminho(), true, "ALL", "PADF");
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Rotina Concluída"));
    form.IBDbArqPRNLPT->desconecta();
    auto esperado = linhasLayout(origem.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF"));
    ASSERT_EQ(esperado.size(), 3u);
    esperado[2][3] = QStringLiteral("Total =");   // an INI value loses its blanks at the end
    // Comparing the complete list shows that not one of the 5000 old rows is left beside the three
    // new ones.
    EXPECT_EQ(linhasLayout(destino.conexao(), QStringLiteral("ALL"), QStringLiteral("PADF")), esperado);
}

// ---------------------------------------------------------------------------------------

TEST(LayoutRegistro, TheMenusFindTheFormsByTheirClassNames)
{
    // The lookups below depend on this registration, so it has to run first.
    RegistraFormulariosImpressao();
    const struct {
        const char *classe;
        // Menus use the bare class name, while Qt's meta-object reports it with its namespace, so
        // both spellings are listed.
        const char *metaClasse;
    } formularios[] = {{"TFPRNLPT", "vx::TFPRNLPT"}, {"TFArqPRNLPT", "vx::TFArqPRNLPT"},
                       {"TFTableExport", "vx::TFTableExport"}};
    for (const auto &f : formularios) {
        ASSERT_EQ(TipoRegistroDoForm(QString::fromLatin1(f.classe)), TipoRegistro::Form) << f.classe;
        // Created without a parent, so the unique_ptr is the dialog's only owner and deletes it on
        // each pass.
        std::unique_ptr<QDialog> d(FabricaDoForm(QString::fromLatin1(f.classe))(nullptr, AjustesAbertura()));
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->metaObject()->className(), f.metaClasse);
    }
}

} // namespace
