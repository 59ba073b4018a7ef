// The layout engine: layout rows read from the database, printed byte for byte through the
// text printer, with the printer sections of the INI file.

#include "reporting/etiquetas/listagem.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "reporting/texto/tplpt.h"

#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/db/transacao.h"
#include "core/modulos/modulos.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"
#include "support/qt_impressao.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;

namespace {

// A control string whose bytes are the readable text t ("<B>" -> "#60#66#62").
QString codigos(const char *t)
{
    // Goes through uchar, because a plain char may be signed and a byte above 127 would give a
    // negative number.
    QString r;
    for (const char *c = t; *c; ++c)
        r += QLatin1Char('#') + QString::number(int(uchar(*c)));
    return r;
}

// Readable control strings, so that expected bytes can be read.
void marca(TPLPT &p)
{
    // Upper-case letters switch a mode on, lower-case ones switch it off. Strings not set here
    // keep the printer's own defaults.
    p.PrintBegin = codigos("<I>");
    p.PrintEnd = codigos("<F>");
    p.EjectPage = codigos("<FF>");
    p.BoldOn = codigos("<B>");
    p.BoldOff = codigos("<b>");
    p.CondensedOn = codigos("<C>");
    p.CondensedOff = codigos("<c>");
    p.DoubleStrikeOn = codigos("<E>");
    p.DoubleStrikeOff = codigos("<e>");
    p.UnidirOn = codigos("<U>");
    p.UnidirOff = codigos("<u>");
    p.EndPaperOn = codigos("<P>");
    p.EndPaperOff = codigos("<p>");
}

// Mode commands of a line: normal, condensed, expanded, bold.
const QByteArray N("<b><e><c>");
// A mode command first switches the two other modes off and then its own on, so a line never
// depends on the mode of the line before. The expanded mode uses the double-strike strings.
const QByteArray C("<b><e><C>");
const QByteArray E("<b><c><E>");
const QByteArray B("<c><e><B>");

// Spells out long runs of blanks in the expected bytes as a number.
QByteArray brancos(int n) { return QByteArray(n, ' '); }

// A layout row.
struct Item
{
    // The setters below return the object itself, so that a row with its options fits into one
    // expression of a case table.
    ItemLayout i;
    Item(const char *tabela, int lin, int col, const QString &campo, const char *tipo = "T")
    {
        i.tabela = QString::fromLatin1(tabela);
        i.lin = lin;
        i.col = col;
        i.campo = campo;
        i.tipo = QString::fromLatin1(tipo);
    }
    // Width and alignment of the field inside its own TAM characters; linha() sets the alignment
    // of the whole printed line.
    Item &tam(int n, const char *clcr = "") { i.tam = n; i.clcr = QString::fromLatin1(clcr); return *this; }
    Item &prec(int n) { i.prec = n; return *this; }
    Item &condic(const QString &c) { i.condic = c; return *this; }
    // Mode of the line (C condensed, E expanded, B bold) and its alignment across the paper width.
    Item &linha(const char *cnbe, const char *lcr = "") { i.cnbe = QString::fromLatin1(cnbe); i.lcr = QString::fromLatin1(lcr); return *this; }
    // Joins the values of several records on one line: nlcol blanks between two values, and a new
    // line after nlqreg records, where 0 sets no fixed number.
    Item &acumula(int nlcol, int nlqreg) { i.newln = QStringLiteral("N"); i.nlcol = nlcol; i.nlqreg = nlqreg; return *this; }
};

// Options of one engine call. The defaults print every record, keep blank lines and end the job
// without a page eject.
struct Chamada
{
    const char *bloco;
    // When false the job stays open and the next call goes on in the same output.
    bool finaliza = true;
    bool ejeta = false;
    // When false only the source's current record is printed.
    bool todos = true;
    bool branca = true;
};

// Gives the engine a real database for the layout rows, an in-memory source for the data and a
// file as printer. Each test inserts rows, fills the source, calls imprime() and compares the
// bytes from impresso().
class LayoutMotor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Made before the dataset, which is given a plain pointer to it; as a member declared
        // earlier it is also destroyed later.
        tr = std::make_unique<db::Transacao>(&banco.conexao());
        layouts = std::make_unique<db::DataSet>(&banco.conexao(), tr.get(), QStringLiteral("IBDSPRNLPT"));
        // As the data module does: closing the dataset ends its transaction, so that the
        // next call reads the rows as they are now.
        layouts->afterClose = [this](db::DataSet &) {
            if (tr->ativa())
                tr->rollback();
        };
        novaImpressora();
        // The engine gets a function and not a fixed set of pointers: prn.get() is evaluated when
        // the function runs, so a printer replaced by novaImpressora() is picked up and the old
        // pointer is not used again.
        InstalaAmbienteLPT([this] {
            AmbienteLPT a;
            a.layouts = layouts.get();
            a.empresa = QStringLiteral("Matriz");
            a.portaPadrao = saida();
            a.impressora = prn.get();
            a.arquivoIni = ini();
            return a;
        });
        fonte.adicionaCampo(QStringLiteral("NOME"), db::TipoCampo::Texto, 40);
        fonte.adicionaCampo(QStringLiteral("VALOR"), db::TipoCampo::Real);
        fonte.adicionaCampo(QStringLiteral("QTD"), db::TipoCampo::Inteiro);
        fonte.adicionaCampo(QStringLiteral("SIT"), db::TipoCampo::Texto, 20);
        // Wide enough for the 100-character text that has to be broken over two lines.
        fonte.adicionaCampo(QStringLiteral("OBS"), db::TipoCampo::Texto, 300);
        fonte.cria();
    }
    // The installed function captures this fixture, so it must be taken out before the fixture is
    // destroyed.
    void TearDown() override { InstalaAmbienteLPT({}); }

    void novaImpressora()
    {
        // A fresh object drops whatever an INI section or an earlier job changed in the control
        // strings.
        prn = std::make_unique<TPLPT>();
        marca(*prn);
        prn->definePastaPrevia(pasta.filePath(QStringLiteral("previa")));
    }
    QString saida() const { return pasta.filePath(QStringLiteral("saida.prn")); }
    QString ini() const { return pasta.filePath(QStringLiteral("DatabaseName.INI")); }
    QByteArray impresso() const
    {
        QFile f(saida());
        // The marker tells a file that was never created from one that was created empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nada>");
    }
    void escreveIni(const QByteArray &texto)
    {
        QFile f(ini());
        // Truncate makes each call replace the whole file, so sections of an earlier text do not
        // survive.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }

    // Writes the row for company ALL and report DOC unless told otherwise. The values are bound by
    // position, so their order must follow the column list.
    void insere(const Item &it, const char *empresa = "ALL", const QString &impressao = QStringLiteral("DOC"))
    {
        const ItemLayout &i = it.i;
        banco.conexao().executa(
            QStringLiteral("insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, TAM, PREC, CONDIC, LIN, COL,"
                           " CLCR, LCR, CNBE, NEWLN, NLCOL, NLQREG) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QString::fromLatin1(empresa), impressao, i.tabela, i.campo, i.tipo, i.tam, i.prec, i.condic, i.lin,
             i.col, i.clcr, i.lcr, i.cnbe, i.newln, i.nlcol, i.nlqreg});
    }

    void registros(const QList<QVariantList> &linhas)
    {
        // Replaces the source's content. Values are matched to the fields by position, and a short
        // list leaves the remaining fields unset.
        fonte.esvazia();
        for (const QVariantList &l : linhas) {
            fonte.append();
            const char *nomes[] = {"NOME", "VALOR", "QTD", "SIT", "OBS"};
            for (int k = 0; k < l.size(); ++k)
                fonte.campo(QString::fromLatin1(nomes[k])).setValor(l[k]);
            fonte.post();
        }
        fonte.first();
    }

    bool imprime(const Chamada &c, const QString &impressao = QStringLiteral("DOC"), bool mostraErro = true)
    {
        // The three empty strings are the extra filter, the layout table and the port; the tests
        // that need them call ImprimePRNLPT directly.
        return ImprimePRNLPT(fonte, QString::fromLatin1(c.bloco), impressao, mostraErro, c.branca, QString(),
                             QString(), QString(), c.ejeta, c.finaliza, c.todos);
    }

    // The database comes first so that it outlives the transaction and the dataset that hold a
    // pointer to its connection.
    teste::BancoTeste banco;
    QTemporaryDir pasta;
    std::unique_ptr<db::Transacao> tr;
    std::unique_ptr<db::DataSet> layouts;
    std::unique_ptr<TPLPT> prn;
    db::TabelaMemoria fonte{QStringLiteral("CDSFonte")};
};


TEST_F(LayoutMotor, PrintsTheExpectedBytesForEachLayout)
{
    // Longer than a line: the engine writes it as 79 characters and then the other 21.
    const QString cem(100, QLatin1Char('Y'));
    struct Caso {
        // Shown by SCOPED_TRACE, so a failure names its case.
        const char *nome;
        // Widths can be read from the mode case: a condensed line ends at 127 + 10 = 137, an
        // expanded one is centred in 17 + 6 + 17 = 40, and a normal one stops at 79, so a text at
        // column 75 keeps only four characters.
        QList<Item> itens;
        // The order of the keys does not decide the order of the bytes: HEIGHT_PAGE_LINE stands
        // before HEIGHT_LINE, yet <H> is sent before <P>. HEIGHT_PAGE_PROP2 is a bare number, not
        // a control string: 66 becomes the single byte 'B'.
        QByteArray ini;
        // With three records to a line, seven records give two full lines and a third with R7
        // alone, which has to be flushed when the records run out.
        QList<QVariantList> dados;
        // Several calls share one job as long as all but the last have finaliza = false.
        QList<Chamada> chamadas;
        QByteArray esperado;
    } casos[] = {
        {"fields, literals, numbers; accents removed",
         {Item("B", 0, 0, QStringLiteral("Cliente:"), "V"), Item("B", 0, 10, QStringLiteral("NOME")),
          Item("B", 0, 30, QStringLiteral("VALOR"), "F").prec(2), Item("B", 1, 2, QStringLiteral("QTD"), "I")},
         {},
         {{QStringLiteral("João Ávila"), 1234.5, 1234}},
         {{"B"}},
         "<I>" + N + "Cliente:  Joao Avila          1.234,50\r\n" + N + "  1.234\r\n<F>"},

        {"new lines, and a following block goes on below",
         {Item("A", 0, 0, QStringLiteral("l0"), "V"), Item("A", 1, 0, QStringLiteral("l1"), "V"),
          Item("A", 5, 0, QStringLiteral("l5"), "V"), Item("X", 3, 0, QStringLiteral("x3"), "V")},
         {},
         {{QStringLiteral("a")}},
         {{"A", false}, {"X"}},
         "<I>" + N + "l0\r\n" + N + "l1\r\n" + N + " \r\n \r\n \r\n" + "l5\r\n" + N + "x3\r\n<F>"},

        {"conditions, fill characters, placeholders formatted by the row's type",
         {Item("B", 0, 0, QStringLiteral("SIT")).condic(QStringLiteral("Sim;PAGO;")),
          Item("B", 0, 10, QStringLiteral("-"), "V").condic(QStringLiteral("ReplicarChar(5)")),
          Item("B", 0, 20, QStringLiteral("SIT"), "F").prec(2).condic(QStringLiteral("Sim;Valor ::VALOR:: ok;nada"))},
         {},
         {{QStringLiteral("x"), 1234.5, 0, QStringLiteral("Sim")}, {QStringLiteral("y"), 2.0, 0, QStringLiteral("Não")}},
         {{"B"}},
         "<I>" + N + "PAGO      -----     Valor 1.234,50 ok\r\n" + N + "          -----     nada\r\n<F>"},

        {"condensed right-aligned, expanded centred, bold cut to the width",
         {Item("B", 0, 0, QStringLiteral("NOME")).tam(10, "R").linha("C", "R"),
          Item("B", 1, 0, QStringLiteral("NOME")).tam(10, "C").linha("E", "C"),
          Item("B", 2, 0, QStringLiteral("OBS")).tam(10).linha("B"),
          Item("B", 3, 75, QStringLiteral("OBS"))},
         {},
         {{QStringLiteral("abc"), 0.0, 0, QString(), QStringLiteral("123456789012")}},
         {{"B"}},
         "<I>" + C + brancos(127) + "       abc\r\n" + E + brancos(17) + "   abc" + brancos(17) + "\r\n" + B
             + "1234567890\r\n" + N + brancos(75) + "1234\r\n<F>"},

        {"accumulated lines of three records, two blanks apart",
         {Item("B", 0, 0, QStringLiteral("NOME")).acumula(2, 3)},
         {},
         {{QStringLiteral("R1")}, {QStringLiteral("R2")}, {QStringLiteral("R3")}, {QStringLiteral("R4")},
          {QStringLiteral("R5")}, {QStringLiteral("R6")}, {QStringLiteral("R7")}},
         {{"B"}},
         "<I>" + N + " \r\n" + N + N + "R1  R2  R3\r\n" + N + N + N + "R4  R5  R6\r\n" + N + "R7\r\n<F>"},

        {"an accumulating line at the current line count prints one line lower",
         {Item("A", 4, 0, QStringLiteral("l4"), "V"), Item("B", 5, 0, QStringLiteral("NOME")).acumula(1, 0)},
         {},
         {{QStringLiteral("r1")}, {QStringLiteral("r2")}},
         {{"A", false, false, false}, {"B"}},
         "<I>" + N + " \r\n \r\n \r\n \r\n" + "l4\r\n" + N + " \r\n" + N + "r1 r2\r\n<F>"},

        {"accumulated text longer than two lines is written whole",
         {Item("B", 0, 0, QStringLiteral("OBS")).acumula(1, 0)},
         {},
         {{QString(), 0.0, 0, QString(), QStringLiteral("XXXXXXXXXX")}, {QString(), 0.0, 0, QString(), cem}},
         {{"B"}},
         "<I>" + N + " \r\n" + N + "XXXXXXXXXX\r\n" + QByteArray(79, 'Y') + "\r\n" + QByteArray(21, 'Y') + "\r\n<F>"},

        {"accumulated text of a single-record call is not lost",
         {Item("B", 0, 0, QStringLiteral("NOME")).acumula(1, 0)},
         {},
         {{QStringLiteral("so")}, {QStringLiteral("outro")}},
         {{"B", true, false, false}},
         "<I>" + N + " \r\n" + "so\r\n<F>"},

        {"BEFORE_ and AFTER_ strings",
         {Item("B", 0, 0, QStringLiteral("texto"), "V")},
         "[BEFORE_DOC]\r\nPRINT_BEGIN= #60#88#62 \r\nBOLD_OFF=#60#122#62\r\nITALIC_ON=\r\nUNIDIR_ON=#60#49#62\r\n"
         "HEIGHT_PAGE_LINE=#60#80#62\r\nHEIGHT_LINE=#60#72#62\r\n"
         "[AFTER_DOC]\r\nHEIGHT_PAGE_PROP1=#27#67\r\nHEIGHT_PAGE_PROP2=66\r\nEND_PAPER_OFF=#60#50#62\r\nHEIGHT_LINE=#60#104#62\r\n",
         {{QStringLiteral("a")}},
         {{"B", true, true}},
         "<X><1><H><P><z><e><c>texto\r\n\x1b" "CB" "<FF><2><h><F>"},

        {"blank lines printed or dropped",
         {Item("B", 0, 10, QStringLiteral("SIT")), Item("B", 1, 0, QStringLiteral("x"), "V")},
         {},
         {{QStringLiteral("a")}},
         {{"B", true, false, true, true}},
         "<I>" + N + brancos(10) + "\r\n" + N + "x\r\n<F>"},
        {"blank line dropped: the printer does not move for it",
         {Item("B", 0, 10, QStringLiteral("SIT")), Item("B", 1, 0, QStringLiteral("x"), "V")},
         {},
         {{QStringLiteral("a")}},
         {{"B", true, false, true, false}},
         "<I>" + N + N + " \r\nx\r\n<F>"},

        {"rows of other blocks: skipped, and the line keeps the previous settings",
         {Item("B", 0, 0, QStringLiteral("c"), "V").linha("C"), Item("A", 1, 0, QStringLiteral("aa"), "V").linha("E"),
          Item("B", 1, 5, QStringLiteral("bb"), "V"), Item("A", 2, 0, QStringLiteral("so A"), "V"),
          Item("B", 3, 0, QStringLiteral("fim"), "V")},
         {},
         {{QStringLiteral("a")}},
         {{"B"}},
         "<I>" + C + "c\r\n" + "     bb\r\n" + N + " \r\n" + "fim\r\n<F>"},
    };

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts with an empty layout table, otherwise rows of the previous case would
        // print too.
        banco.conexao().executa(QStringLiteral("delete from PRNLPT"));
        for (const Item &i : c.itens)
            insere(i);
        // Written even when the text is empty, to clear the sections of the previous case.
        escreveIni(c.ini);
        // If the case prints nothing, impresso() must not return the bytes of the one before.
        QFile::remove(saida());
        novaImpressora();
        registros(c.dados);
        for (const Chamada &ch : c.chamadas)
            EXPECT_TRUE(imprime(ch));
        // The last call of each case has finaliza set, so no job may be left open.
        EXPECT_FALSE(prn->Printing);
        EXPECT_EQ(impresso(), c.esperado);
    }
}

// Checks the text of a single row without printing. A condition "value;then;else" compares the
// field with its first part: SIT is "Sim", so "Sim;A;B" gives "A", while NOME gives "B". With four
// parts the middle two stay together, semicolon included ("abc;B;C;D" gives "B;C").
TEST_F(LayoutMotor, ValuesOfARow)
{
    // OBS is left empty on purpose: an integer row then gives no text instead of an error, and a
    // condition without separator shows its own text.
    registros({{QStringLiteral("abc"), 1234.5, 1234, QStringLiteral("Sim"), QString()}});
    struct Caso {
        const char *tipo;
        const char *campo;
        const char *condic;
        // Text is cut to this width before it is aligned, so a value of twelve characters in ten
        // fills the field and leaves nothing to pad.
        int tam;
        const char *clcr;
        // For type R, 0 means that the number is not formatted, so 1234.5 stays "1234,5" without a
        // thousands separator.
        int prec;
        const char *esperado;
    } casos[] = {
        {"F", "VALOR", "", 0, "", 2, "1.234,50"},
        {"R", "VALOR", "", 0, "", 0, "1234,5"},        // PREC 0: the text as it is
        {"I", "QTD", "", 0, "", 0, "1.234"},
        {"I", "OBS", "", 0, "", 0, ""},                // empty: nothing, no error
        {"V", "-", "ReplicarChar(40)", 0, "", 0, "----------------------------------------"},
        {"V", "ab", "replicarchar(0)", 0, "", 0, "ab"},
        {"T", "SIT", "Sim;PAGO;", 0, "", 0, "PAGO"},
        {"T", "NOME", "Sim;PAGO;", 0, "", 0, ""},
        {"T", "SIT", "Sim;A;B", 0, "", 0, "A"},
        {"T", "NOME", "Sim;A;B;", 0, "", 0, "B"},
        {"T", "SIT", "sim;A;B", 0, "", 0, "B"},        // the compare is case-sensitive
        {"T", "NOME", "abc;B;C;D", 0, "", 0, "B;C"},
        {"T", "NOME", "A;B;C;D", 0, "", 0, "D"},
        {"T", "OBS", "vazio", 0, "", 0, "vazio"},      // no separator: own text for an empty value
        {"T", "SIT", "vazio", 0, "", 0, ""},
        {"T", "NOME", "", 10, "R", 0, "       abc"},
        {"T", "NOME", "", 10, "C", 0, "   abc"},
        {"V", "123456789012", "", 10, "R", 0, "1234567890"},
        {"V", "  Ação  ", "", 0, "", 0, "Acao"},
    };
    for (const Caso &c : casos) {
        // A new item for each case, so that no option carries over from the one before.
        ItemLayout i;
        i.tipo = QString::fromLatin1(c.tipo);
        // Read as UTF-8 because one literal has accents; valorItem then strips them and the outer
        // blanks.
        i.campo = QString::fromUtf8(c.campo);
        i.condic = QString::fromLatin1(c.condic);
        i.tam = c.tam;
        i.clcr = QString::fromLatin1(c.clcr);
        i.prec = c.prec;
        EXPECT_EQ(MotorPRNLPT::valorItem(i, fonte), QString::fromUtf8(c.esperado)) << c.campo << " / " << c.condic;
    }
    // A five in the third decimal is rounded away from zero, also for a negative number.
    EXPECT_EQ(MotorPRNLPT::formataNumero(-1234567.005, 2), QStringLiteral("-1.234.567,01"));
    // Rounding has to come before grouping: 999.5 becomes 1000 and only then needs a separator.
    EXPECT_EQ(MotorPRNLPT::formataNumero(999.5, 0), QStringLiteral("1.000"));
}

// Replaced text is never searched again. NOME holds its own marker, so a search starting over
// after each replacement would find it forever.
TEST_F(LayoutMotor, MarkersInsideTextsCannotMakeTheEngineLoop)
{
    // The "::" inside OBS must not pair up with the marker of the next field; in the last case
    // VALOR is still found after it.
    registros({{QStringLiteral("::NOME::"), 1.5, 0, QStringLiteral("Sim"), QStringLiteral("a::b")}});
    ItemLayout i;
    // SIT equals "Sim", so each condition gives its second part, where the markers stand.
    i.campo = QStringLiteral("SIT");
    const struct {
        const char *condic;
        const char *esperado;
    } casos[] = {
        {"Sim;[::NOME::];x", "[::NOME::]"},            // a field text holding markers stays as it is
        {"Sim;::OBS::|::OBS::;x", "a::b|a::b"},
        {"Sim;<::OBS;x", "<::OBS"},                     // an opening marker without its closing one
        {"Sim;::OBS:: e ::VALOR::;x", "a::b e 1,5"},
    };
    for (const auto &c : casos) {
        i.condic = QString::fromLatin1(c.condic);
        EXPECT_EQ(MotorPRNLPT::valorItem(i, fonte), QString::fromLatin1(c.esperado)) << c.condic;
    }
}

// Three choices in one table: company rows replace the ALL rows and are not added to them, a
// report without company rows falls back to ALL, and PRINTLOCAL picks another layout.
TEST_F(LayoutMotor, CompanyRowsComeBeforeAllAndTheLocalLayoutIsChosenByTheIni)
{
    registros({{QStringLiteral("a")}});
    insere(Item("B", 0, 0, QStringLiteral("todas"), "V"), "ALL");
    // Stored in lower case while the environment says "Matriz": the company is compared without
    // regard to case, as is the report name "doc" below.
    insere(Item("B", 0, 0, QStringLiteral("matriz"), "V"), "matriz");
    insere(Item("B", 0, 0, QStringLiteral("balcao"), "V"), "ALL", QStringLiteral("DOC_L_BALCAO"));
    insere(Item("B", 0, 0, QStringLiteral("outra"), "V"), "ALL", QStringLiteral("OUTRA"));

    EXPECT_TRUE(imprime({"B"}, QStringLiteral("doc")));
    EXPECT_EQ(impresso(), "<I>" + N + "matriz\r\n<F>");

    EXPECT_TRUE(imprime({"B"}, QStringLiteral("Outra")));
    EXPECT_EQ(impresso(), "<I>" + N + "outra\r\n<F>");

    // BALCAO turns the report name into DOC_L_BALCAO for finding the rows, but the INI section
    // keeps the plain name, so its BOLD_OFF still applies.
    escreveIni("[BEFORE_DOC]\r\nPRINTLOCAL=BALCAO\r\nBOLD_OFF=#60#122#62\r\n");
    EXPECT_TRUE(imprime({"B"}));
    EXPECT_EQ(impresso(), "<I><z><e><c>balcao\r\n<F>");
}

// The layout is looked for before anything is sent, so a missing one leaves neither a job nor a
// file behind.
TEST_F(LayoutMotor, MissingLayoutTellsTheUserAndOpensNoJob)
{
    teste::GravadorMensagens msgs;
    registros({{QStringLiteral("a")}});
    // UNIDIR_ON would send a byte and open the job if the section were applied before the rows are
    // found; PRINTLOCAL shows that the message names the local layout.
    escreveIni("[BEFORE_NADA]\r\nPRINTLOCAL=LOJA\r\nUNIDIR_ON=#1\r\n");
    EXPECT_FALSE(imprime({"B"}, QStringLiteral("NADA")));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Impressão : NADA_L_LOJA\rNão localizado informações para essa listagem."
                                           "\r\rPara maiores informações entre em contato com seu distribuidor."));
    EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Erro);
    EXPECT_FALSE(prn->Printing);
    EXPECT_FALSE(QFile::exists(saida()));

    // Emptied so that the next check sees only the messages of the silent call.
    msgs.limpa();
    EXPECT_FALSE(imprime({"B"}, QStringLiteral("NADA"), false));
    EXPECT_TRUE(msgs.vazio());
}

// A document may be printed in several calls, and its last block may have no layout. That call
// returns false but still has to eject and close what the earlier ones opened.
TEST_F(LayoutMotor, MissingLastBlockStillEndsTheDocumentsJob)
{
    teste::GravadorMensagens msgs;
    registros({{QStringLiteral("a")}});
    insere(Item("A", 0, 0, QStringLiteral("cabeca"), "V"));
    // finaliza = false: the job is now open and waits for another block.
    EXPECT_TRUE(imprime({"A", false}));
    EXPECT_FALSE(ImprimePRNLPT(fonte, QStringLiteral("Z"), QStringLiteral("SEMLAYOUT"), false, true, QString(),
                               QString(), QString(), true, true, false));
    EXPECT_FALSE(prn->Printing);
    // The eject and end strings come from the failed call, since its ejeta and finaliza are still
    // honoured.
    EXPECT_EQ(impresso(), "<I>" + N + "cabeca\r\n<FF><F>");
}

// An exception in one block must cancel the whole job, including what earlier calls put in it;
// otherwise the next document would be added to a half-printed one, or stay in preview.
TEST_F(LayoutMotor, AFailingBlockEndsTheJobAndTheNextDocumentPrintsClean)
{
    registros({{QStringLiteral("a")}});
    insere(Item("A", 0, 0, QStringLiteral("cabeca"), "V"));
    // The field is looked up only when this block prints, so the rows can be stored together and
    // block A still works.
    insere(Item("Z", 1, 0, QStringLiteral("CAMPO_QUE_NAO_EXISTE")));
    insere(Item("N", 2, 0, QStringLiteral("VALOR"), "F").prec(2));

    // In preview the printer's strings are blanked while the job is open, so the checks after the
    // exception also show that they were given back.
    prn->Preview = true;
    EXPECT_TRUE(imprime({"A", false}));
    EXPECT_TRUE(prn->Printing);
    EXPECT_THROW(imprime({"Z"}), db::ErroBanco);
    EXPECT_FALSE(prn->Printing);
    EXPECT_FALSE(prn->Preview);
    EXPECT_EQ(prn->Port, saida());
    EXPECT_EQ(prn->PrintBegin, codigos("<I>"));
    EXPECT_EQ(prn->CondensedOff, codigos("<c>"));
    EXPECT_FALSE(QFile::exists(prn->arquivoPrevia()));

    // A number that does not read stops the block too.
    registros({{QStringLiteral("a"), 0.0, 0, QString(), QStringLiteral("x")}});
    // Block N now points its numeric row at OBS, whose text "x" is not a number.
    banco.conexao().executa(QStringLiteral("update PRNLPT set CAMPO = 'OBS' where TABELA = 'N'"));
    EXPECT_THROW(imprime({"N"}), ErroImpressao);
    EXPECT_FALSE(prn->Printing);

    // The next document goes to the printer, whole.
    QFile::remove(saida());
    EXPECT_TRUE(imprime({"A"}));
    EXPECT_EQ(impresso(), "<I>" + N + "cabeca\r\n<F>");
}

// The port passed in the call wins over PORT in the INI, which wins over the environment's
// default. The same printer object serves all three calls, so a port used once must not stick to
// the next.
TEST_F(LayoutMotor, PortFromTheCallTheIniOrTheSettings)
{
    registros({{QStringLiteral("a")}});
    insere(Item("B", 0, 0, QStringLiteral("x"), "V"));
    const QString daIni = pasta.filePath(QStringLiteral("ini.prn"));
    const QString daChamada = pasta.filePath(QStringLiteral("chamada.prn"));
    escreveIni("[BEFORE_DOC]\r\nPORT=" + daIni.toUtf8() + "\r\n");
    // The blank in front of the path is trimmed; the file is found under the clean name.
    EXPECT_TRUE(ImprimePRNLPT(fonte, QStringLiteral("B"), QStringLiteral("DOC"), true, true, QString(), QString(),
                              QStringLiteral(" ") + daChamada, false, true, false));
    EXPECT_TRUE(QFile::exists(daChamada));
    EXPECT_TRUE(imprime({"B"}));
    EXPECT_TRUE(QFile::exists(daIni));
    // Checked before the third call, the only one that may fall back to the default port.
    EXPECT_FALSE(QFile::exists(saida()));
    escreveIni("");
    EXPECT_TRUE(imprime({"B"}));
    EXPECT_EQ(impresso(), "<I>" + N + "x\r\n<F>");
}

// The engine can read its rows from another table with an extra filter. Of the four rows one has
// Print = 'N' and one belongs to another document, so two are printed.
TEST_F(LayoutMotor, PerDocumentRowsPrintOnlyTheDocumentsPrintingRows)
{
    registros({{QStringLiteral("Nome")}});
    const char *sql = "insert into PRNPADF (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, LIN, COL, CODDF, OLDCAMPO, PRINT)"
                      " values ('ALL', 'PADF', 'PADF1', ?, ?, ?, ?, ?, ?, ?)";
    auto &cx = banco.conexao();
    cx.executa(QString::fromLatin1(sql), {QStringLiteral("NOME"), QStringLiteral("T"), 0, 0, QStringLiteral("000123"), QString(), QStringLiteral("S")});
    cx.executa(QString::fromLatin1(sql), {QStringLiteral("oculto"), QStringLiteral("V"), 0, 20, QStringLiteral("000123"), QString(), QStringLiteral("N")});
    // OLDCAMPO is filled in but does not affect the output: the literal in CAMPO is printed.
    cx.executa(QString::fromLatin1(sql), {QStringLiteral("texto"), QStringLiteral("V"), 1, 3, QStringLiteral("000123"), QStringLiteral("NOME"), QStringLiteral("S")});
    cx.executa(QString::fromLatin1(sql), {QStringLiteral("outro doc"), QStringLiteral("V"), 0, 0, QStringLiteral("000999"), QString(), QStringLiteral("S")});

    // The filter is SQL text that narrows the rows on top of company, report and block.
    EXPECT_TRUE(ImprimePRNLPT(fonte, QStringLiteral("PADF1"), QStringLiteral("PADF"), true, true,
                              QStringLiteral("CodDF = '000123' and Print = 'S'"), QStringLiteral("PRNPADF"), QString(),
                              true, true, false));
    EXPECT_EQ(impresso(), "<I>" + N + "Nome\r\n" + N + "   texto\r\n<FF><F>");

    // The table name becomes part of the statement and cannot be bound as a parameter, so this
    // argument with more than a name in it is refused with an exception.
    EXPECT_THROW(ImprimePRNLPT(fonte, QStringLiteral("PADF1"), QStringLiteral("PADF"), true, true, QString(),
                               QStringLiteral("PRNPADF; delete from PRNLPT"), QString(), true, true, false),
                 ErroImpressao);
}

// ---------------------------------------------------------------------------------------

TEST(LayoutPrograma, TheEnginesUseTheMainDataModuleAndTheSharedPrinter)
{
    teste::BancoTeste banco;
    teste::GravadorMensagens msgs;
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("lpt.prn"));
    auto &cx = banco.conexao();
    // Set before Conecta, so the module finds these values when it connects.
    cx.executa(QStringLiteral("update CONTROLE set EMPRESA = ?, PRNLPT = ?, IMPRESSORA = ?, MDIRQTCOL = 3,"
                              " MDIRQTLIN = 8, MDIRX2COL = 850, MDIRY2LIN = 300"),
               {QStringLiteral("Matriz"), saida, QStringLiteral("Argox")});
    cx.executa(QStringLiteral("insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, LIN, COL)"
                              " values ('MATRIZ', 'DOC', 'B', 'NOME', 'T', 0, 2)"));
    cx.executa(QStringLiteral("insert into LISTAGEM (EMPRESA, IMPRESSORA, IMPRESSAO, TABELA, CAMPO, X, Y, L)"
                              " values ('Matriz', 'Argox', 'PAEtiq1', 'Empresa', 'UF', 10, 20, 1)"));
    // Comes before the modules are created and points to a file that does not exist here, so no
    // INI section changes the output.
    DefineArquivoIniPrograma(pasta.filePath(QStringLiteral("DatabaseName.INI")));
    CriaModulos();
    FModule->Conecta(banco.caminho(), QStringLiteral("masterkey"));

    db::TabelaMemoria fonte(QStringLiteral("CDSFonte"));
    fonte.adicionaCampo(QStringLiteral("NOME"), db::TipoCampo::Texto, 20);
    fonte.cria();
    fonte.append();
    fonte.campo(QStringLiteral("NOME")).setValor(QStringLiteral("Ação"));
    fonte.post();

    // The shared printer lives beyond one test, so the mode is set here and not assumed.
    PRNLPT().Preview = false;
    EXPECT_TRUE(ImprimePRNLPT(fonte, QStringLiteral("B"), QStringLiteral("doc"), true, true, QString(), QString(),
                              QString(), true, true, false));
    EXPECT_FALSE(PRNLPT().Printing);
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Default control strings in the order of a normal line: bold, double strike and condensed
    // off, then two blanks up to COL 2 and the text without accents, then eject and end.
    EXPECT_EQ(f.readAll(), QByteArray("\x1bx0\x1b" "F\x1bW0\x12  Acao\r\n\x0c\x1b" "2"));

    // Fills the global list that the next checks read, so it must succeed before ItensListagem[0]
    // is used.
    ASSERT_TRUE(CarregaListagem(QStringLiteral("PAEtiq1")));
    ASSERT_EQ(QtItensListagem, 1);
    EXPECT_EQ(ItensListagem[0].Campo, QStringLiteral("CE"));   // the company row's state
    // The name is the prefix of the CONTROLE columns: MDir with qtCol reads MDIRQTCOL, set to 3
    // above.
    const AjustesFolha folha = LeAjustesFolha(QStringLiteral("MDir"));
    EXPECT_EQ(folha.qtCol, 3);
    EXPECT_EQ(folha.qtLin, 8);
    EXPECT_EQ(folha.x2Col, 850);
    EXPECT_EQ(folha.y2Lin, 300);
    EXPECT_TRUE(msgs.vazio());

    // Must run while the test's database still exists; it is destroyed when the function returns.
    DestroiModulos();
    DefineArquivoIniPrograma(QString());
}

} // namespace
