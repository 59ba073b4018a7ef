// Dates, times, numbers, texts, CNPJ/CPF, report range conditions, version strings and
// folder creation of the common routines.

#include "core/relogio.h"
#include "core/usecundaria.h"
#include "support/cnpj_teste.h"
#include "support/gravador_mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::GravadorMensagens;

namespace {

// Besides being an expected text, this is the value the DataFutura test compares with to tell a
// refused calendar date from a refused future one, so other messages must not share its wording.
const QString kDataInvalida = QStringLiteral("Data inválida.");

// Every message the recorder kept, as "kind|text" (empty list when none).
QStringList mensagensComTipo(const GravadorMensagens &g)
{
    // Kind and text go into one string, so a message with the right words but the wrong kind fails
    // the comparison, and the failure prints both. The order of the messages is kept, and
    // comparing whole lists also catches an extra message.
    QStringList r;
    for (const auto &m : g.mensagens())
        r << QString::number(static_cast<int>(m.tipo)) + QLatin1Char('|') + m.texto;
    return r;
}

// Builds one expected entry in the form mensagensComTipo produces. The number of the kind and the
// '|' must be written the same way in both, or the comparisons fail for messages that are right.
QString erro(const QString &texto)
{
    return QString::number(static_cast<int>(TipoMsg::Erro)) + QLatin1Char('|') + texto;
}

// Today is Friday 05/03/2010 for every test of this fixture.
class RotinasData : public ::testing::Test {
protected:
    // The clock is replaced by a function that returns one fixed instant, so "yesterday", "today"
    // and "tomorrow" in the tables stay 04, 05 and 06/03/2010 whatever day the tests run.
    void SetUp() override
    {
        InstalaRelogio([] { return QDateTime(QDate(2010, 3, 5), QTime(10, 30)); });
    }
    // The clock is installed outside the fixture object and would outlive it, so an empty function
    // replaces the fixed one before later tests run.
    void TearDown() override { InstalaRelogio({}); }
};


// ---------------------------------------------------------------------------------------
// Dates

TEST_F(RotinasData, FormataDataComESemJanelaDeAno)
{
    // With janela 1 the year lands between 1930 and 2029, keeping its last two digits: 29 gives
    // 2029, 30 gives 1930 and 2035 gives 1935. Formats 0 and 7 give day/month/year in these rows,
    // 1 puts the month first and 2 gives yyyymmdd. Text that is not a date gives an empty string.
    // The leap-day check uses the resulting year, so 29/02/32 passes as 1932, while 29/02/11 does
    // not exist in 2011.
    struct Caso {
        const char *data;
        int janela;
        int formato;
        const char *esperado;
    } casos[] = {
        {"05/03/29", 1, 2, "20290305"},
        {"05/03/30", 1, 0, "05/03/1930"},
        {"05/03/30", 0, 0, "05/03/2030"},       // without the window yy is 20yy
        {"05/03/99", 1, 0, "05/03/1999"},
        {"05/03/00", 1, 0, "05/03/2000"},
        {"01/02/10", 1, 1, "02/01/2010"},       // SQL literal: month first
        {"01/02/10", 0, 7, "01/02/2010"},
        {"5/3/2010", 0, 0, "05/03/2010"},
        {" 5/ 3/ 10 ", 0, 0, "05/03/2010"},
        {"05/03/1929", 1, 0, "05/03/2029"},     // the window moves four-digit years too
        {"05/03/2035", 1, 0, "05/03/1935"},
        {"05/03/2035", 0, 2, "20350305"},
        {"29/02/12", 1, 0, "29/02/2012"},
        {"29/02/32", 1, 0, "29/02/1932"},
        {"29/02/11", 1, 0, ""},
        {"31/04/10", 0, 0, ""},
        {"  /  /  ", 1, 1, ""},
        {"", 0, 0, ""},
        {"05-03-10", 0, 0, ""},
        {"05/03/201", 0, 0, ""},
    };
    // EXPECT does not stop the loop, so one run reports all the failing rows. The trace carries
    // the three inputs because the same date appears with different windows and formats.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.data) + " janela " + std::to_string(c.janela) + " formato "
                     + std::to_string(c.formato));
        EXPECT_EQ(FormataData(QString::fromUtf8(c.data), c.janela, c.formato),
                  QString::fromUtf8(c.esperado));
    }
}

// The day and month may have one digit, but the year needs two or four: "01/01/100" is refused.
// "29/02/00" is valid because 2000 is a leap year. "29/02/2100" is not, which also shows that a
// four-digit year is taken as written: moved into the window it would become 2000 and pass.
TEST_F(RotinasData, ValidaDataAceitaSoDatasDoCalendario)
{
    struct Caso {
        const char *data;
        bool valida;
    } casos[] = {
        {"05/03/10", true},   {"5/3/10", true},      {"05/03/2010", true},
        {"29/02/00", true},   {"29/02/12", true},    {"29/02/2012", true},
        {"29/02/01", false},  {"29/02/11", false},   {"29/02/2100", false},
        {"31/12/99", true},   {"32/01/10", false},   {"00/01/10", false},
        {"01/13/10", false},  {"01/00/10", false},   {"31/06/10", false},
        {"", false},          {"  /  /  ", false},   {"01/01", false},
        {"01/01/100", false}, {"1a/01/10", false},   {"01/01/10/1", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        {
            // This recorder ends with the block, so the silent call further down is checked
            // against a fresh one and cannot be confused with the message expected here.
            GravadorMensagens g;
            EXPECT_EQ(ValidaData(QString::fromUtf8(c.data), true), c.valida);
            EXPECT_EQ(g.textos(), c.valida ? QStringList() : QStringList{kDataInvalida});
        }
        GravadorMensagens g;
        EXPECT_EQ(ValidaData(QString::fromUtf8(c.data), false), c.valida);
        EXPECT_TRUE(g.vazio());
    }
}

// The result has the opposite sense of ValidaData: true means refused. Today itself is accepted,
// the first refused day being 06/03/2010. An invalid date also gives true, so the message is what
// tells the two reasons apart.
TEST_F(RotinasData, DataFuturaRecusaDatasDepoisDeHojeEInvalidas)
{
    const QString futura = QStringLiteral("Data não pode ser superior a data do sistema.");
    struct Caso {
        const char *data;
        bool recusa;
        QString mensagem;
    } casos[] = {
        {"05/03/10", false, {}},
        {"04/03/2010", false, {}},
        {"06/03/10", true, futura},
        {"06/03/30", false, {}},   // read through the window: 1930
        {"06/03/29", true, futura},
        {"01/01/2035", false, {}}, // 1935
        {"31/02/10", true, kDataInvalida},
        {"", true, kDataInvalida},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        {
            GravadorMensagens g;
            EXPECT_EQ(DataFutura(QString::fromUtf8(c.data), true), c.recusa);
            EXPECT_EQ(mensagensComTipo(g),
                      c.mensagem.isEmpty() ? QStringList() : QStringList{erro(c.mensagem)});
        }
        GravadorMensagens g;
        EXPECT_EQ(DataFutura(QString::fromUtf8(c.data), false), c.recusa);
        EXPECT_TRUE(g.vazio());
        // The rules' form: the same refusal and message in its outcome, nothing shown; the
        // date alone checked by ConfereData.
        const ResultadoRegra r = ConfereDataFutura(QString::fromUtf8(c.data));
        // feito() means accepted, hence the negation: for 06/03/10 DataFutura returns true and
        // this outcome is not done.
        EXPECT_EQ(r.feito(), !c.recusa);
        EXPECT_EQ(r.mensagem, c.mensagem);
        const ResultadoRegra d = ConfereData(QString::fromUtf8(c.data));
        // ConfereData looks at the calendar alone. 06/03/10, refused above as a future date,
        // passes here with an empty message, while 31/02/10 fails both checks with the same text.
        EXPECT_EQ(d.feito(), c.mensagem != kDataInvalida);
        EXPECT_EQ(d.mensagem, c.mensagem == kDataInvalida ? kDataInvalida : QString());
        // The recorder is still the one from the silent call, so this covers both outcome
        // functions as well: their messages travel in the result and are not displayed.
        EXPECT_TRUE(g.vazio());
    }
}

// The operator names the relation to the system date that is not wanted: 0 earlier, 1 equal, 2
// later, 3 earlier or equal, 4 later or equal. When the relation does not hold the date is
// accepted. When it holds, the date is refused or the user is asked, depending on the flags. True
// means the date may be used.
TEST_F(RotinasData, ComparaDataSistemaPorOperador)
{
    const char *ontem = "04/03/10", *hoje = "05/03/10", *amanha = "06/03/10";
    auto naoPode = [](const char *palavra) {
        return erro(QStringLiteral("Data não pode ser ") + QLatin1String(palavra)
                    + QStringLiteral(" a data do sistema."));
    };
    // The question differs from the refusal in kind as well as in wording, so mixing up the two
    // paths fails even if the text were adjusted. The two "\r" are part of the expected text.
    auto pergunta = [](const char *palavra) {
        return QString::number(static_cast<int>(TipoMsg::Confirmacao)) + QLatin1Char('|')
            + QStringLiteral("Data estar ") + QLatin1String(palavra)
            + QStringLiteral(" a data do sistema!\r\rDeseja continuar?");
    };
    // Expected for an operator outside 0 to 4. It has its own kind, and the row with operator -1
    // expects it even though mostra is false, so this message does not obey that flag.
    const QString simples = QString::number(static_cast<int>(TipoMsg::Simples))
        + QStringLiteral("|Falha na verificação da data");

    // Nenhuma means that no answer is prepared for the recorder, which suits the rows where no
    // question may appear.
    enum Resposta { Nenhuma, Sim, Nao };
    // confirma has an effect only together with mostra: tomorrow with operator 2, mostra false and
    // confirma true is refused in silence, with no question. With both true the answer decides,
    // Sim giving true and Nao giving false. An invalid date is refused before any question, with
    // the error shown if mostra allows it.
    struct Caso {
        const char *data;
        int operador;
        bool mostra, confirma;
        Resposta resposta;
        bool resultado;
        QString mensagem;
    } casos[] = {
        // the relation does not hold: accepted, silent
        {ontem, 2, true, false, Nenhuma, true, {}},
        {hoje, 2, true, true, Nenhuma, true, {}},
        {amanha, 0, true, false, Nenhuma, true, {}},
        {ontem, 1, true, false, Nenhuma, true, {}},
        {amanha, 3, true, false, Nenhuma, true, {}},
        {ontem, 4, true, false, Nenhuma, true, {}},
        {"06/03/30", 2, true, false, Nenhuma, true, {}},  // 1930
        // the relation holds
        {amanha, 2, true, true, Sim, true, pergunta("superior")},
        {amanha, 2, true, true, Nao, false, pergunta("superior")},
        {amanha, 2, true, false, Nenhuma, false, naoPode("superior")},
        {amanha, 2, false, true, Nenhuma, false, {}},
        {ontem, 0, true, false, Nenhuma, false, naoPode("inferior")},
        {hoje, 1, true, false, Nenhuma, false, naoPode("igual")},
        {hoje, 3, true, false, Nenhuma, false, naoPode("menor ou igual")},
        {ontem, 3, true, true, Sim, true, pergunta("menor ou igual")},
        {hoje, 4, true, false, Nenhuma, false, naoPode("maior ou igual")},
        {"06/03/29", 4, true, false, Nenhuma, false, naoPode("maior ou igual")},
        // invalid input
        {"31/02/10", 2, true, true, Nenhuma, false, erro(kDataInvalida)},
        {"31/02/10", 2, false, false, Nenhuma, false, {}},
        {hoje, 5, true, false, Nenhuma, false, simples},
        {hoje, -1, false, false, Nenhuma, false, simples},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.data) + " operador " + std::to_string(c.operador)
                     + (c.mostra ? " mostra" : "") + (c.confirma ? " confirma" : ""));
        GravadorMensagens g;
        // The answer has to be queued before the call, because the question is asked and answered
        // inside ComparaDataSistema.
        if (c.resposta != Nenhuma)
            g.responde(c.resposta == Sim ? BotaoMsg::Sim : BotaoMsg::Nao);
        EXPECT_EQ(ComparaDataSistema(QString::fromUtf8(c.data), c.operador, c.mostra,
                                     c.confirma),
                  c.resultado);
        EXPECT_EQ(mensagensComTipo(g),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        // Zero pending answers proves that a prepared reply was really consumed. Without this
        // check, a row answered Sim would give true even if the question had been skipped.
        EXPECT_EQ(g.pendentes(), 0);
        // The failed EXPECT above does not end the test, so the list can be empty here; testing
        // g.vazio() avoids reading element 0 of an empty list.
        if (c.resposta != Nenhuma && !g.vazio()) {
            // The order of the buttons is compared too: Sim comes first, then Nao.
            EXPECT_EQ(g.mensagens()[0].botoes, (QList<BotaoMsg>{BotaoMsg::Sim, BotaoMsg::Nao}));
        }
    }
}

// The result is the day as text, and the day typed does not influence it: 10/02/12 and 29/02/2012
// both give "29". February covers a leap year (2012), a common one (2011) and the century year
// 2000, which is leap.
TEST_F(RotinasData, UltimoDiaMes)
{
    struct Caso {
        const char *data;
        const char *esperado;
    } casos[] = {
        {"10/02/12", "29"}, {"29/02/2012", "29"}, {"10/02/11", "28"}, {"15/02/00", "29"},
        {"01/04/10", "30"}, {"31/12/10", "31"},   {"01/01/10", "31"}, {"30/11/10", "30"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        GravadorMensagens g;
        EXPECT_EQ(UltimoDiaMes(QString::fromUtf8(c.data)), QString::fromUtf8(c.esperado));
        EXPECT_TRUE(g.vazio());
    }
    // This function has no parameter to silence it, so an invalid date, an empty text and a blank
    // mask each produce the error along with an empty result.
    for (const char *invalida : {"31/02/10", "", "  /  /  "}) {
        SCOPED_TRACE(invalida);
        GravadorMensagens g;
        // Qt treats a null and an empty QString as equal, so this accepts either one; callers
        // should test with isEmpty().
        EXPECT_EQ(UltimoDiaMes(QString::fromUtf8(invalida)), QString());
        EXPECT_EQ(mensagensComTipo(g),
                  QStringList{erro(QStringLiteral("Falha na localizaçao do último dia do mês"))});
    }
}

TEST_F(RotinasData, ValidaEFormataHora)
{
    // Format 0 is hh:mm:ss, 1 is the same without separators and 2 adds the milliseconds after a
    // third colon. Missing seconds count as zero and single digits are padded: "9:5:7" gives
    // "09:05:07". Milliseconds may follow a comma or a point, so "10:20:30,123" ends in ":123" in
    // format 2 and loses that part in the other two. Hours alone are not a time, and 24:00 is out
    // of range.
    struct Caso {
        const char *hora;
        const char *f0, *f1, *f2;  // "" when the text is not a time
    } casos[] = {
        {"10:20", "10:20:00", "102000", "10:20:00:000"},
        {"9:5:7", "09:05:07", "090507", "09:05:07:000"},
        {"23:59:59", "23:59:59", "235959", "23:59:59:000"},
        {"00:00:00", "00:00:00", "000000", "00:00:00:000"},
        {"10:20:30,123", "10:20:30", "102030", "10:20:30:123"},
        {"10:20:30.045", "10:20:30", "102030", "10:20:30:045"},
        {" 10 : 20 ", "10:20:00", "102000", "10:20:00:000"},
        {"24:00", "", "", ""},
        {"10:60", "", "", ""},
        {"10:20:60", "", "", ""},
        {"10", "", "", ""},
        {"", "", "", ""},
        {"  :  :  ", "", "", ""},
        {"ab:cd", "", "", ""},
        {"10:20:30:40", "", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.hora);
        const QString hora = QString::fromUtf8(c.hora);
        // The table has no separate validity column: an empty f0 marks the text as invalid. A new
        // invalid row must therefore leave f0 empty, and the other two formats are then expected
        // empty as well.
        const bool valida = *c.f0 != '\0';
        {
            GravadorMensagens g;
            EXPECT_EQ(ValidaHora(hora, true), valida);
            EXPECT_EQ(g.textos(),
                      valida ? QStringList() : QStringList{QStringLiteral("Hora inválida.")});
        }
        // This one recorder covers ValidaHora without messages and the three FormataHora calls, so
        // formatting an invalid time must return an empty text without telling the user.
        GravadorMensagens g;
        EXPECT_EQ(ValidaHora(hora, false), valida);
        EXPECT_EQ(FormataHora(hora, 0), QString::fromUtf8(c.f0));
        EXPECT_EQ(FormataHora(hora, 1), QString::fromUtf8(c.f1));
        EXPECT_EQ(FormataHora(hora, 2), QString::fromUtf8(c.f2));
        EXPECT_TRUE(g.vazio());
    }
}

// ---------------------------------------------------------------------------------------
// Numbers

TEST(RotinasNumero, ValidaInteiro)
{
    // Nothing typed and something mistyped get different messages. A text made of spaces counts as
    // nothing typed.
    const QString vazio = QStringLiteral("É preciso ser informado um inteiro válido.");
    const QString invalido = QStringLiteral("O número informado não é um inteiro válido.");
    // The range is that of a 32-bit int, checked at both ends and one past each. The lowest value
    // is written -2147483647 - 1 because the literal 2147483648 does not fit an int before the
    // minus is applied. Leading spaces and a sign are accepted, but a trailing space is not: "
    // 12" passes and "12 " fails. Thousands separators and hexadecimal forms are refused.
    struct Caso {
        const char *texto;
        bool valido;
        int valor;
        QString mensagem;
    } casos[] = {
        {"12", true, 12, {}},
        {"  12", true, 12, {}},
        {"-12", true, -12, {}},
        {"+12", true, 12, {}},
        {"0", true, 0, {}},
        {"2147483647", true, 2147483647, {}},
        {"-2147483648", true, -2147483647 - 1, {}},
        {"2147483648", false, 0, invalido},
        {"-2147483649", false, 0, invalido},
        {"99999999999999999999", false, 0, invalido},
        {"12 ", false, 0, invalido},
        {"1 2", false, 0, invalido},
        {"1,5", false, 0, invalido},
        {"1.5", false, 0, invalido},
        {"1.000", false, 0, invalido},
        {"12a", false, 0, invalido},
        {"-", false, 0, invalido},
        {"- 1", false, 0, invalido},
        {"$1A", false, 0, invalido},
        {"0x1A", false, 0, invalido},
        {"", false, 0, vazio},
        {"   ", false, 0, vazio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = QString::fromUtf8(c.texto);
        {
            GravadorMensagens g;
            EXPECT_EQ(ValidaInteiro(t, true), c.valido);
            EXPECT_EQ(mensagensComTipo(g),
                      c.mensagem.isEmpty() ? QStringList() : QStringList{erro(c.mensagem)});
        }
        GravadorMensagens g;
        EXPECT_EQ(ValidaInteiro(t, false), c.valido);
        EXPECT_TRUE(g.vazio());
        // ok starts with the opposite of the expected answer, so a LeInteiro that left it
        // untouched would fail the check below.
        bool ok = !c.valido;
        // For refused text the expected value is 0, the same as for a real "0", so a caller needs
        // ok to tell them apart.
        EXPECT_EQ(LeInteiro(t, &ok), c.valor);
        EXPECT_EQ(ok, c.valido);
    }
}

// More lenient than ValidaInteiro about blanks and stricter about signs: "" and " 0123 " pass
// here, while "-1" and "+1" do not. A space between digits is refused, and digits from other
// scripts are too, even though Unicode classes them as digits.
TEST(RotinasNumero, SoDigitos)
{
    const QString invalido = QStringLiteral("O número informado não é um inteiro válido.");
    struct Caso {
        const char *texto;
        bool ok;
    } casos[] = {
        {"", true},        {"   ", true},     {"0123", true}, {" 0123 ", true},
        {"12 3", false},   {"-1", false},     {"+1", false},  {"1,5", false},
        {"1.5", false},    {"12a", false},    {"١٢", false},  // Arabic-Indic digits
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        GravadorMensagens g;
        EXPECT_EQ(SoDigitos(QString::fromUtf8(c.texto), true), c.ok);
        EXPECT_EQ(g.textos(), c.ok ? QStringList() : QStringList{invalido});
        // The same recorder serves both calls, so the message of the first must be dropped before
        // the silence of the second can be checked.
        g.limpa();
        EXPECT_EQ(SoDigitos(QString::fromUtf8(c.texto), false), c.ok);
        EXPECT_TRUE(g.vazio());
    }
}

TEST(RotinasNumero, ValidaRealComVirgulaDecimal)
{
    const QString vazio = QStringLiteral("É preciso ser informado um real válido.");
    const QString invalido = QStringLiteral("O número informado não é um real válido.");
    // Spaces on both sides are accepted, unlike in ValidaInteiro, and either side of the comma may
    // be missing: ",5" is 0.5 and "5," is 5, but "," alone is refused. An exponent is accepted, so
    // "1,5E2" is 1.5 times 100, or 150. "1E400" is beyond the range of a double and is refused,
    // not turned into infinity; the words Inf and NaN are refused as well.
    struct Caso {
        const char *texto;
        bool valido;
        double valor;
        QString mensagem;
    } casos[] = {
        {"1,5", true, 1.5, {}},
        {"-2,25", true, -2.25, {}},
        {"+2,25", true, 2.25, {}},
        {"12", true, 12, {}},
        {",5", true, 0.5, {}},
        {"-,5", true, -0.5, {}},
        {"5,", true, 5, {}},
        {" 3,75 ", true, 3.75, {}},
        {"1,5E2", true, 150, {}},
        {"1,5e-1", true, 0.15, {}},
        {"1.5", false, 0, invalido},       // "." is the thousands separator
        {"1.000,50", false, 0, invalido},  // and thousands separators are not accepted
        {"1,2,3", false, 0, invalido},
        {",", false, 0, invalido},
        {"abc", false, 0, invalido},
        {"1,5x", false, 0, invalido},
        {"Inf", false, 0, invalido},
        {"NaN", false, 0, invalido},
        {"1E400", false, 0, invalido},
        {"", false, 0, vazio},
        {"  ", false, 0, vazio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = QString::fromUtf8(c.texto);
        {
            GravadorMensagens g;
            EXPECT_EQ(ValidaReal(t, true), c.valido);
            EXPECT_EQ(mensagensComTipo(g),
                      c.mensagem.isEmpty() ? QStringList() : QStringList{erro(c.mensagem)});
        }
        GravadorMensagens g;
        EXPECT_EQ(ValidaReal(t, false), c.valido);
        EXPECT_TRUE(g.vazio());
        // Preset to the wrong answer, as in the integer test, so that LeReal has to write it in
        // both the valid and the invalid case.
        bool ok = !c.valido;
        EXPECT_DOUBLE_EQ(LeReal(t, &ok), c.valor);
        EXPECT_EQ(ok, c.valido);
    }
}

TEST(RotinasNumero, PercentuaisSemDivisaoPorZero)
{
    // acrescimo chooses adding or subtracting: 10% on 200 gives 220 or 180, and a negative
    // percentage reverses the direction. zeroSemPerc decides what a percentage of 0 means: false
    // leaves the value at 200, true gives 0. It makes no difference in the row where the
    // percentage is 10 and the value is 0.
    struct Caso {
        bool acrescimo, zeroSemPerc;
        double perc, valor, esperado;
    } aplica[] = {
        {true, false, 10, 200, 220},  {false, false, 10, 200, 180},
        {true, false, -10, 200, 180}, {false, false, 100, 200, 0},
        {true, false, 0, 200, 200},   {true, true, 0, 200, 0},
        {false, false, 10, 0, 0},     {false, true, 10, 0, 0},
    };
    for (const auto &c : aplica) {
        SCOPED_TRACE(std::to_string(c.perc) + " de " + std::to_string(c.valor));
        EXPECT_DOUBLE_EQ(AplicaPercentual(c.acrescimo, c.zeroSemPerc, c.perc, c.valor),
                         c.esperado);
    }

    // Percentual tells what percentage a is of b: 25 of 200 is 25 / 200 * 100 = 12.5. A b of zero
    // gives 0 where the division would give infinity. The result is not limited to the range 0 to
    // 100: 300 of 200 is 150, and -50 of 200 is -25.
    struct Par {
        double a, b, esperado;
    } percentual[] = {{25, 200, 12.5}, {0, 200, 0}, {25, 0, 0}, {-50, 200, -25}, {300, 200, 150}};
    for (const auto &c : percentual) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        EXPECT_DOUBLE_EQ(Percentual(c.a, c.b), c.esperado);
    }

    // The same three-number struct with another meaning: here a is the percentage and b the base,
    // so 12.5% of 80 is 10. The row with 123.457 shows that the result is not rounded to two
    // places; a caller that needs cents has to round it.
    Par valorPercentual[] = {{10, 50, 5}, {100, 123.457, 123.457}, {0, 50, 0},
                             {10, 0, 0},  {12.5, 80, 10},          {200, 3, 6}};
    for (const auto &c : valorPercentual) {
        SCOPED_TRACE(std::to_string(c.a) + "% de " + std::to_string(c.b));
        EXPECT_DOUBLE_EQ(ValorPercentual(c.a, c.b), c.esperado);
    }
}

TEST(RotinasNumero, ArredondaMetadesParaLongeDoZero)
{
    // Rounding is to two places and follows the decimal number as written, not its binary
    // approximation. The double nearest to 1.005 lies slightly below it, so multiplying by 100 and
    // rounding could give 1.00, but 1.01 is expected. Any correction for this must stay small:
    // 0.994999 is just short of the half and still has to give 0.99. Negative halves move away
    // from zero too, -1.005 giving -1.01.
    struct Caso {
        double valor, esperado;
    } casos[] = {
        {1.005, 1.01},   {2.675, 2.68},    {1.004, 1.0},      {0.125, 0.13},
        {-0.125, -0.13}, {-1.005, -1.01},  {1234.5678, 1234.57}, {0.0, 0.0},
        {10.0, 10.0},    {0.994999, 0.99}, {0.995, 1.0},      {999999999.995, 1000000000.0},
        {1.115, 1.12},   {8.345, 8.35},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.valor));
        EXPECT_DOUBLE_EQ(Arredonda(c.valor), c.esperado);
    }
}

TEST(RotinasNumero, FormataValor)
{
    // The comma separates the decimals and there is no thousands separator. Asking for 0 decimals
    // still gives one, so 3 becomes "3,0". Halves round as in Arredonda: 1.005 with two places is
    // "1,01". A negative value that rounds to zero loses its sign, -0.0004 with three places
    // giving "0,000", while -0.01 with two keeps it.
    struct Caso {
        int decimais;
        double valor;
        const char *esperado;
    } casos[] = {
        {2, 1234.5, "1234,50"},   {0, 3, "3,0"},           {1, 3, "3,0"},
        {1, 2.25, "2,3"},         {2, 1.005, "1,01"},      {2, -1.005, "-1,01"},
        {2, 0, "0,00"},           {3, -0.0004, "0,000"},   {4, 1.23456, "1,2346"},
        {2, 1e9, "1000000000,00"}, {2, 1234567.891, "1234567,89"}, {2, 0.5, "0,50"},
        {2, -0.01, "-0,01"},      {5, 12.3, "12,30000"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.decimais) + " " + std::to_string(c.valor));
        EXPECT_EQ(FormataValor(c.decimais, c.valor), QString::fromUtf8(c.esperado));
    }
}

// ---------------------------------------------------------------------------------------
// Texts

TEST(RotinasTexto, PreenchimentoETroca)
{
    // The spaces are removed before the length is counted: " 7 " becomes "7" and receives two
    // zeros. If they were counted, the text would already have three characters and get none.
    EXPECT_EQ(ZeroEsquerda(QStringLiteral(" 7 "), 3), QStringLiteral("007"));
    EXPECT_EQ(ZeroEsquerda(QStringLiteral("1234"), 3), QStringLiteral("1234"));
    EXPECT_EQ(ZeroEsquerda(QString(), 2), QStringLiteral("00"));
    EXPECT_EQ(ZeroEsquerda(QStringLiteral("12"), 0), QStringLiteral("12"));

    // n is compared with the length of the text, not of the result. For "ab" with the fill "xy"
    // and n 4, two positions are missing, so "xy" goes in twice and the result has six characters.
    // Unlike ZeroEsquerda, the spaces count: " ab " already has four characters and is returned as
    // it is for n 3.
    struct Completa {
        bool esquerda;
        const char *texto, *enchimento;
        int n;
        const char *esperado;
    } completa[] = {
        {true, "ab", "*", 5, "***ab"},
        {false, "ab", "-", 4, "ab--"},
        {true, " ab ", "0", 3, " ab "},    // neither trimmed nor cut
        {false, "abcdef", " ", 3, "abcdef"},
        {false, "ab", "xy", 4, "abxyxy"},  // the fill is added (N - length) times
        {true, "", "0", 2, "00"},
    };
    for (const auto &c : completa) {
        SCOPED_TRACE(std::string(c.texto) + "/" + c.enchimento);
        EXPECT_EQ(CompletaTexto(c.esquerda, QString::fromUtf8(c.texto),
                                QString::fromUtf8(c.enchimento), c.n),
                  QString::fromUtf8(c.esperado));
    }

    EXPECT_EQ(TrocaCaracter(QStringLiteral("1.234.5"), QStringLiteral("."), QStringLiteral(",")),
              QStringLiteral("1,234,5"));
    // An empty replacement deletes the character found, which is the same result RemoveCaracter
    // gives.
    EXPECT_EQ(TrocaCaracter(QStringLiteral("a.b"), QStringLiteral("."), QString()),
              QStringLiteral("ab"));
    // The replacement contains the character being searched for, so text already inserted must not
    // be searched again; otherwise the quotes would keep multiplying.
    EXPECT_EQ(TrocaCaracter(QStringLiteral("a'b"), QStringLiteral("'"), QStringLiteral("''")),
              QStringLiteral("a''b"));
    EXPECT_EQ(RemoveCaracter(QStringLiteral("12-34-5"), QStringLiteral("-")),
              QStringLiteral("12345"));
    EXPECT_EQ(RemoveCaracter(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(ReplicaTexto(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(ReplicaTexto(QStringLiteral("ab"), 1), QStringLiteral("ab"));
    // A count of 0 or less still returns the text once, not an empty string, so a caller that may
    // need no copies has to handle that case itself.
    EXPECT_EQ(ReplicaTexto(QStringLiteral("ab"), 0), QStringLiteral("ab"));
    EXPECT_EQ(ReplicaTexto(QStringLiteral("ab"), -2), QStringLiteral("ab"));
}

TEST(RotinasTexto, MascarasDasEdicoes)
{
    // The space is among the characters removed, so a mask with nothing filled in becomes empty.
    // Characters outside the removed set stay, as in "a_b#c".
    struct Caso {
        const char *texto, *semMascara;
    } casos[] = {
        {"12.345.678/0001-90", "12345678000190"},
        {"529.982.247-25", "52998224725"},
        {"(85) 3333-4444", "8533334444"},
        {"60.000-000", "60000000"},
        {"05/03/10", "050310"},
        {"12:30", "1230"},
        {".:/\\?|\"'<>-&()* ", ""},
        {"  .   .   /    -  ", ""},
        {"a_b#c", "a_b#c"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(RemoveMascara(t), QString::fromUtf8(c.semMascara));
        // VazioSeMascara does not strip anything: if at least one character survives
        // RemoveMascara, the text comes back with its punctuation, and otherwise the result is
        // empty. "60.000-000" is returned unchanged, while a blank CNPJ mask gives an empty text.
        EXPECT_EQ(VazioSeMascara(t), *c.semMascara ? t : QString());
    }
}

TEST(RotinasTexto, RemoveAcento)
{
    // The ordinal sign turns into two characters, "o.", so the result can be longer than the
    // input: "Nº" has two characters and "No." has three. This matters where the text goes into a
    // field of fixed width.
    EXPECT_EQ(RemoveAcento(QStringLiteral("Nº São João")), QStringLiteral("No. Sao Joao"));
    EXPECT_EQ(RemoveAcento(QStringLiteral("ÇçÁÄÀÃÂáäàãâÉËÈÊéëèêÍÏÌÎíïìîÓÖÒÕÔóöòõôÚÜÙÛúüùû")),
              QStringLiteral("CcAAAAAaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuu"));
    // The degree sign is treated like the masculine ordinal, so "30°" also ends in "o.".
    EXPECT_EQ(RemoveAcento(QStringLiteral("1ª 2º 30°")), QStringLiteral("1a. 2o. 30o."));
    // The capital N with tilde is left alone while the accented u in the same word changes, so the
    // result is not guaranteed to be plain ASCII.
    EXPECT_EQ(RemoveAcento(QStringLiteral("Ñandú & Cia. ltda")), QStringLiteral("Ñandu & Cia. ltda"));
    EXPECT_EQ(RemoveAcento(QString()), QString());
}

// ---------------------------------------------------------------------------------------
// Taxpayer numbers

TEST(RotinasDocumento, DigitosDeCNPJeCPF)
{
    const QString cnpjIncompleto = QStringLiteral("CNPJ incompleto. Digite novamente.");
    const QString cnpjInvalido = QStringLiteral("CNPJ inválido.");
    const QString cpfIncompleto = QStringLiteral("CPF incompleto. Digite novamente.");
    const QString cpfInvalido = QStringLiteral("CPF inválido.");
    // Punctuation is ignored, then the length is judged before the digits: other than 14 places
    // for a CNPJ or 11 for a CPF means "incompleto", even when there are too many. The right
    // length with wrong check digits means "inválido". An empty number or a blank mask is valid,
    // so a required field needs its own check. For the CPF 529.982.247-25, the weights 10 down to
    // 2 give the sum 295, whose remainder by 11 is 9, and 11 - 9 is the first digit, 2.
    struct Caso {
        bool cnpj;
        const char *numero;
        bool valido;
        QString mensagem;
    } casos[] = {
        {true, "11.222.333/0001-81", true, {}},
        {true, "11222333000181", true, {}},
        {true, "04.597.395/0001-02", true, {}},   // second digit 0 (remainder 1 or 0)
        {true, "10000000000307", true, {}},       // first digit 0
        {true, "12345678000195", true, {}},
        {true, "11.222.333/0001-82", false, cnpjInvalido},   // second digit wrong
        {true, "11.222.333/0001-91", false, cnpjInvalido},   // first digit wrong
        {true, "11222333000118", false, cnpjInvalido},       // digits swapped
        {true, "21222333000181", false, cnpjInvalido},       // body changed
        {true, "11.222.333/0001-8", false, cnpjIncompleto},
        {true, "112223330001811", false, cnpjIncompleto},
        {true, "11.222.333/0001", false, cnpjIncompleto},
        {true, "11.222.333/0A01-81", false, cnpjInvalido},
        {true, "  .   .   /    -  ", true, {}},
        {true, "", true, {}},
        {false, "529.982.247-25", true, {}},
        {false, "52998224725", true, {}},
        {false, "123.456.789-09", true, {}},
        {false, "100.000.002-80", true, {}},      // second digit 0
        {false, "111.444.777-35", true, {}},
        {false, "529.982.247-26", false, cpfInvalido},
        {false, "529.982.247-35", false, cpfInvalido},
        {false, "52998224752", false, cpfInvalido},
        {false, "529.982.247-2", false, cpfIncompleto},
        {false, "11.222.333/0001-81", false, cpfIncompleto},
        {false, "529.98X.247-25", false, cpfInvalido},
        {false, "   .   .   -  ", true, {}},
        {false, "", true, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.cnpj ? "CNPJ " : "CPF ") + c.numero);
        const QString n = QString::fromUtf8(c.numero);
        // The lambda captures by reference and is used within the same iteration, so c and n are
        // still the row being tested.
        auto valida = [&](bool mostra) { return c.cnpj ? ValidaCNPJ(n, mostra) : ValidaCPF(n, mostra); };
        {
            GravadorMensagens g;
            EXPECT_EQ(valida(true), c.valido);
            EXPECT_EQ(mensagensComTipo(g),
                      c.mensagem.isEmpty() ? QStringList() : QStringList{erro(c.mensagem)});
        }
        GravadorMensagens g;
        EXPECT_EQ(valida(false), c.valido);
        EXPECT_TRUE(g.vazio());
    }
}

// The CNPJ with letters in its first twelve places: the check digits over the characters'
// codes, expected from the tests' own calculator; the same messages as the numeric one.
TEST(RotinasDocumento, CNPJAlfanumerico)
{
    using teste::CnpjTeste;
    using teste::CnpjTesteErrado;
    using teste::CnpjTesteMascarado;
    // The calculator agrees with the published example.
    ASSERT_EQ(CnpjTeste(QStringLiteral("12ABC34501DE")), QStringLiteral("12ABC34501DE35"));

    const QString incompleto = QStringLiteral("CNPJ incompleto. Digite novamente.");
    const QString invalido = QStringLiteral("CNPJ inválido.");
    const QString base = QStringLiteral("12ABC34501DE");
    // Equal to "12ABC34501DE35", as the assertion above has just confirmed; the rows below cut and
    // rebuild it on that basis.
    const QString certo = CnpjTeste(base);
    // The rows built from certo change one thing at a time. The one that uses left(12) and
    // digitValue() turns the first check digit 3 into 4 and keeps the 5, giving "12ABC34501DE45".
    // Lower case is accepted as if typed in capitals. Foreign letters and symbols in a number of
    // the right length give "inválido", while 13 or 15 places give "incompleto".
    struct Caso {
        QString numero;
        QString mensagem;   // empty: valid
    } casos[] = {
        {CnpjTesteMascarado(base), {}},
        {certo, {}},
        {certo.toLower(), {}},                                        // typed in lower case
        {CnpjTesteMascarado(QStringLiteral("ABCDEFGHIJKL")), {}},     // no digit before the check digits
        {CnpjTeste(QStringLiteral("ZZZZZZZZZZZZ")), {}},
        {CnpjTesteMascarado(QStringLiteral("A1B2C3D40001")), {}},
        {CnpjTesteErrado(base), invalido},                            // second digit wrong
        {certo.left(12) + QString::number((certo.at(12).digitValue() + 1) % 10) + certo.right(1), invalido},
        {QStringLiteral("12BAC34501DE35"), invalido},                 // two letters swapped
        {certo.left(13) + QLatin1Char('A'), invalido},                // a letter among the check digits
        {certo.left(12) + QStringLiteral("3E"), invalido},
        {QStringLiteral("12ÇBC34501DE35"), invalido},                 // a letter outside A-Z
        {QStringLiteral("12ÁBC34501DE35"), invalido},
        {QStringLiteral("12#BC34501DE35"), invalido},
        {QStringLiteral("12.ABC.345/01DE-3"), incompleto},
        {certo + QLatin1Char('5'), incompleto},
        {QStringLiteral("12.ABC.345/01DE-"), incompleto},             // the check digits not typed
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero.toStdString());
        {
            GravadorMensagens g;
            EXPECT_EQ(ValidaCNPJ(c.numero, true), c.mensagem.isEmpty());
            EXPECT_EQ(mensagensComTipo(g), c.mensagem.isEmpty() ? QStringList() : QStringList{erro(c.mensagem)});
        }
        // MotivoCNPJ returns the text that ValidaCNPJ displays, and an empty text for a valid
        // number, so the two must agree on every row.
        EXPECT_EQ(MotivoCNPJ(c.numero), c.mensagem);
        GravadorMensagens g;
        EXPECT_EQ(ValidaCNPJ(c.numero, false), c.mensagem.isEmpty());
        EXPECT_TRUE(g.vazio());
    }

    // Every letter in every place of the base: the right number passes, either check digit
    // one off does not (remainders 0 and 1, which give the digit 0, among them).
    int digitoZero = 0;
    // Twelve places times 26 letters makes 312 numbers. b is built anew each time, so exactly one
    // place holds a letter and the others keep the numeric base.
    for (int pos = 0; pos < 12; ++pos)
        for (char letra = 'A'; letra <= 'Z'; ++letra) {
            // The last two digits are cut off because CnpjTeste works out the check digits itself,
            // and a letter in the base changes them.
            QString b = QStringLiteral("11222333000181").left(12);
            b[pos] = QLatin1Char(letra);
            const QString n = CnpjTeste(b);
            SCOPED_TRACE(n.toStdString());
            // Counts the numbers whose first check digit is 0. The final expectation needs at
            // least one, otherwise the loop could pass without having tried that case.
            digitoZero += n.at(12) == QLatin1Char('0') ? 1 : 0;
            EXPECT_TRUE(ValidaCNPJ(n, false));
            // Positions 12 and 13, counted from 0, hold the two check digits. They are changed
            // separately, so a validator that looked at just one of them would accept some of the
            // wrong numbers.
            for (int casa : {12, 13}) {
                QString errado = n;
                // The remainder by 10 turns 9 into 0, so the replacement is still a single digit
                // and differs from the right one. The number is then refused for its value and not
                // for its form.
                errado[casa] = QChar(u'0' + (n.at(casa).digitValue() + 1) % 10);
                EXPECT_FALSE(ValidaCNPJ(errado, false)) << errado.toStdString();
            }
        }
    EXPECT_GT(digitoZero, 0);
}

// The mask of the CNPJ edits takes letters, as capitals, in the first twelve places and
// only digits in the last two; its text keeps the punctuation.
TEST(RotinasDocumento, MascaraDoCNPJ)
{
    QLineEdit e;
    e.setInputMask(MascaraCNPJ());
    struct Caso {
        const char *digitado, *texto;
    } casos[] = {
        {"12abc34501de35", "12.ABC.345/01DE-35"},
        {"11222333000181", "11.222.333/0001-81"},
        {"12ABC34501DEXY", "12.ABC.345/01DE-"},   // no letters among the check digits
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        e.clear();
        // The cursor goes back to the first place so that the keys of this row fill the mask from
        // its beginning, wherever the previous row left it.
        e.setCursorPosition(0);
        // The characters arrive as key presses, so the mask accepts, converts or rejects them one
        // by one as it does for a user. In the third row X and Y are rejected and the text stops
        // at the hyphen.
        QTest::keyClicks(&e, QString::fromLatin1(c.digitado));
        EXPECT_EQ(e.text().trimmed(), QString::fromLatin1(c.texto));
    }
    // This is the text the first row leaves in the edit, which shows that the masked text can go
    // to ValidaCNPJ without removing the punctuation.
    EXPECT_TRUE(ValidaCNPJ(QStringLiteral("12.ABC.345/01DE-35"), false));
}

// ---------------------------------------------------------------------------------------
// Report filters

TEST(RotinasFaixaSQL, CondicaoPorTipo)
{
    // Two bounds give "between", one gives ">=" or "<=", and none gives an empty text even with
    // comWhere, so no "where" is left without a condition. The space before the field is always
    // there, hence the two spaces after "where". In type 1 the decimal comma becomes a point, and
    // a bound that is not a number is written as a quoted text with its inner quotes doubled: x'y
    // becomes 'x''y'. Text bounds are trimmed, and in type 2 the upper bound "Jo" becomes 'Jozzz'
    // so that a name such as "Jose" falls within the range.
    struct Caso {
        const char *campo, *inicio, *fim;
        bool comWhere;
        int tipo;
        const char *esperado;
    } casos[] = {
        // dates: month first, four-digit year, through the year window
        {"DtDoc", "01/02/10", "", true, 0, "where  DtDoc >= '02/01/2010'"},
        {"DtDoc", "01/02/10", "28/02/10", false, 0, " DtDoc between '02/01/2010' and '02/28/2010'"},
        {"DtDoc", "  /  /  ", "28/02/30", false, 0, " DtDoc <= '02/28/1930'"},
        {"DtDoc", "  /  /  ", "  /  /  ", true, 0, ""},
        {"DtDoc", "", "", false, 0, ""},
        // numbers: unquoted; a bound that is not a number never goes in raw
        {"Codigo", "10", "20", true, 1, "where  Codigo between 10 and 20"},
        {"Codigo", " 10 ", "", false, 1, " Codigo >= 10"},
        {"Codigo", "", "-5", false, 1, " Codigo <= -5"},
        {"Valor", "1,5", "2,75", false, 1, " Valor between 1.5 and 2.75"},
        {"Codigo", "   ", "", true, 1, ""},
        {"Codigo", "1 or 1=1", "", false, 1, " Codigo >= '1 or 1=1'"},
        {"Codigo", "", "0); delete from CLIENTE; --", false, 1,
         " Codigo <= '0); delete from CLIENTE; --'"},
        {"Codigo", "x'y", "", false, 1, " Codigo >= 'x''y'"},
        // texts: "zzz" closes the upper bound of Tipo 2
        {"Nome", "Ana", "Jo", false, 2, " Nome between 'Ana' and 'Jozzz'"},
        {"Nome", "", " D'Ávila ", true, 2, "where  Nome <= 'D''Ávilazzz'"},
        {"Nome", " Ana ", "", true, 3, "where  Nome >= 'Ana'"},
        {"Nome", "O'Neil", "O'Neil", false, 3, " Nome between 'O''Neil' and 'O''Neil'"},
        {"Nome", "a' or '1'='1", "", false, 3, " Nome >= 'a'' or ''1''=''1'"},
        {"Cep", "  -   ", "", true, 3, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string("Tipo ") + std::to_string(c.tipo) + " [" + c.inicio + "] ["
                     + c.fim + "]");
        // The whole text is compared, spaces included, so a change in spacing fails here even
        // where the SQL would mean the same.
        EXPECT_EQ(FaixaSQL(QString::fromUtf8(c.campo), QString::fromUtf8(c.inicio),
                           QString::fromUtf8(c.fim), c.comWhere, c.tipo),
                  QString::fromUtf8(c.esperado));
    }
}

// ---------------------------------------------------------------------------------------
// Program file and folders

TEST(RotinasPrograma, VersaoENomes)
{
    EXPECT_EQ(VersaoArquivo(), QStringLiteral("4.0.0.0"));
    EXPECT_EQ(NomeOriginal(), QStringLiteral("vorelix"));
    // The literal fixes the value itself and the next line ties the function to the constant.
    // Comparing with the constant alone would let a change of the name go unnoticed.
    EXPECT_EQ(NomeInterno(), QStringLiteral("Tovrami63Zek"));
    EXPECT_EQ(NomeInterno(), QString(NomeInternoApp));
}

TEST(RotinasPrograma, CriaPastaComAsPastasQueFaltam)
{
    // The folder and what is created in it are deleted when tmp goes out of scope, so repeated
    // runs start from nothing and the folders below are really missing.
    QTemporaryDir tmp;
    // The test stops here if there is no temporary folder, because the paths below would not point
    // to a place of its own.
    ASSERT_TRUE(tmp.isValid());
    GravadorMensagens g;

    // Three levels are missing, so creating the last one alone would fail; the parents have to be
    // created too. The accented name also checks that the path reaches the file system intact.
    const QString funda = tmp.filePath(QStringLiteral("Backup/2010/Março"));
    EXPECT_TRUE(CriaPasta(funda));
    EXPECT_TRUE(QFileInfo(funda).isDir());
    EXPECT_TRUE(CriaPasta(funda));  // already there
    EXPECT_TRUE(g.vazio());

    // An ordinary file takes the name a folder would need. Opening it for writing creates it, and
    // it stays on disk, empty, after being closed.
    QFile arquivo(tmp.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // The path appears in the message exactly as it was passed to CriaPasta, between quotes; for
    // an empty path the quotes have nothing between them.
    const auto falha = [](const QString &pasta) {
        return erro(QStringLiteral("Falha na criação da pasta \"") + pasta
                    + QStringLiteral("\".\r\rMaiores informações entre em contato com nosso "
                                     "suporte :\re-mail : suporte@vorelix.com.br"));
    };
    // Three ways to fail: the path is already a file, its parent is a file, or the path is empty.
    // In the first case the path exists, so existence alone must not count as success.
    for (const QString &pasta : {arquivo.fileName(), arquivo.fileName() + QStringLiteral("/sub"),
                                 QString()}) {
        SCOPED_TRACE(pasta.toStdString());
        // The rows share one recorder, so it is emptied before each call; otherwise the second row
        // would find two messages where one is expected.
        g.limpa();
        EXPECT_FALSE(CriaPasta(pasta));
        EXPECT_EQ(mensagensComTipo(g), QStringList{falha(pasta)});
    }
}

} // namespace
