// Amounts and dates in Portuguese words, for cheques, receipts, promissory notes and text
// layouts.  The words are fixed texts with initial capitals, spelled as the printed forms
// have always shown them ("Dezeseis", "Cinqüenta").

#include "usecundaria.h"

#include "mensagens.h"

#include <QRegularExpression>

namespace vx {

namespace {

// No entry stands for zero here or in the tens and hundreds, so a digit n is looked up at n - 1: 3
// gives kUnidades[2], "Três". The caller must test for zero first.
const char16_t *const kUnidades[9] = {u"Um", u"Dois", u"Três", u"Quatro", u"Cinco",
                                      u"Seis", u"Sete", u"Oito", u"Nove"};
// Holds 11 to 19 by their last digit; 10 is missing because it is kDezenas[0].
const char16_t *const kOnzeADezenove[9] = {u"Onze", u"Doze", u"Treze", u"Quatorze",
                                           u"Quinze", u"Dezeseis", u"Dezesete",
                                           u"Dezoito", u"Dezenove"};
const char16_t *const kDezenas[9] = {u"Dez", u"Vinte", u"Trinta", u"Quarenta",
                                     u"Cinqüenta", u"Sessenta", u"Setenta", u"Oitenta",
                                     u"Noventa"};
const char16_t *const kCentenas[9] = {u"Cento", u"Duzentos", u"Trezentos",
                                      u"Quatrocentos", u"Quinhentos", u"Seiscentos",
                                      u"Setecentos", u"Oitocentos", u"Novecentos"};
const char16_t *const kMeses[12] = {u"Janeiro", u"Fevereiro", u"Março", u"Abril",
                                    u"Maio", u"Junho", u"Julho", u"Agosto",
                                    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
const char16_t *const kDiasSemana[7] = {u"Domingo", u"Segunda-feira", u"Terça-feira",
                                        u"Quarta-feira", u"Quinta-feira",
                                        u"Sexta-feira", u"Sábado"};

QString palavra(const char16_t *p)
{
    return QString::fromUtf16(p);
}

const QString kE = QStringLiteral(" e ");

// The amount text with "." thousands separators taken out, when they stand where
// thousands separators belong ("1.234.567,89"); otherwise the text unchanged, for
// LeReal to judge.
QString semMilhares(const QString &texto)
{
    // The first group has one to three digits and each later one exactly three. "1.234" therefore
    // matches and reads as 1234, while "1.5" and "1234.567" do not match and keep their dots.
    static const QRegularExpression agrupado(
        QStringLiteral("^\\s*[+-]?\\d{1,3}(\\.\\d{3})+(,\\d*)?\\s*$"));
    if (!agrupado.match(texto).hasMatch())
        return texto;
    QString t = texto;
    t.remove(QLatin1Char('.'));
    return t;
}

} // namespace

// Words for 1 to 999. Anything outside that range gives an empty text.
QString NumeroExtenso(int N)
{
    if (N <= 0 || N > 999)
        return QString();
    // Exactly 100 has its own word; from 101 on the table's "Cento" applies, as in "Cento e Um".
    if (N == 100)
        return QStringLiteral("Cem");
    const int c = N / 100, d = N / 10 % 10, u = N % 10;
    QString r;
    if (c > 0) {
        r += palavra(kCentenas[c - 1]);
        if (d + u > 0)
            r += kE;
    }
    // 11 to 19 are one word, so tens and units are taken together. 10 has no unit and goes through
    // the other branch to "Dez".
    if (d == 1 && u > 0) {
        r += palavra(kOnzeADezenove[u - 1]);
    } else {
        if (d > 0) {
            r += palavra(kDezenas[d - 1]);
            if (u > 0)
                r += kE;
        }
        if (u > 0)
            r += palavra(kUnidades[u - 1]);
    }
    return r;
}

// Shows whatever message ExtensoDoValor returned and still hands back its text, so an amount above
// the limit yields "Zero" after the message.
QString ValorExtenso(const QString &Valor, int Moeda)
{
    const ResultadoRegraCom<QString> r = ExtensoDoValor(Valor, Moeda);
    MostraResultado(r);
    return r.valor;
}

// Text that cannot be read as a number succeeds with an empty text; an amount too large is a
// refusal that carries "Zero". Moeda 1 adds "Real" or "Reais"; with another value only the cents
// are named.
ResultadoRegraCom<QString> ExtensoDoValor(const QString &Valor, int Moeda)
{
    bool ok = false;
    const double valor = LeReal(semMilhares(Valor), &ok);
    if (!ok)
        return ResultadoRegraCom<QString>::feitoCom(QString());

    QString texto = FormataValor(2, valor);  // rounded to the cent
    // The sign comes off before the zero and width tests, so it takes no place in the twelve
    // characters, and an amount that rounds to zero is plain "Zero" without the negative ending.
    QString negativo;
    if (texto.startsWith(QLatin1Char('-'))) {
        negativo = QStringLiteral(" - Negativo");
        texto.remove(QLatin1Char('-'));
    }
    if (texto == QLatin1String("0,00"))
        return ResultadoRegraCom<QString>::feitoCom(QStringLiteral("Zero"));
    // Twelve characters are nine whole digits, the comma and two decimals. The test follows the
    // rounding, so 999999999,999 becomes 1000000000,00, thirteen characters, and is refused.
    if (texto.size() > 12)
        return ResultadoRegraCom<QString>(ResultadoRegra::recusa(QStringLiteral("Valor máximo válido \"999.999.999,99\"")),
                                          QStringLiteral("Zero"));
    // The fixed width lets the groups be cut by position: 1234,56 becomes "000001234,56", giving
    // milhoes 0, milhares 1, unidades 234 and centavos 56.
    texto = texto.rightJustified(12, QLatin1Char('0'));  // mmmuuuccc,dd

    const int milhoes = texto.mid(0, 3).toInt();
    const int milhares = texto.mid(3, 3).toInt();
    const int unidades = texto.mid(6, 3).toInt();
    const int centavos = texto.mid(10, 2).toInt();
    const int inteiro = texto.mid(0, 9).toInt();
    const int ateMilhares = texto.mid(3, 6).toInt();

    // Built from the right, each step putting its words in front.
    QString r;
    if (centavos > 0)
        r = NumeroExtenso(centavos)
            + (centavos == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos"));
    // The joining " e " needs both whole units and cents: 0,50 is just "Cinqüenta Centavos", with
    // no currency name.
    if (inteiro != 0) {
        if (!r.isEmpty())
            r.prepend(kE);
        if (Moeda == 1)
            r.prepend(inteiro == 1 ? QStringLiteral(" Real") : QStringLiteral(" Reais"));
    }
    if (unidades > 0)
        r.prepend(NumeroExtenso(unidades));
    // True just when the thousands group is not zero. 1234,00 gives "Um Mil e Duzentos e Trinta e
    // Quatro Reais".
    if (ateMilhares >= 1000) {
        if (unidades > 0)
            r.prepend(kE);
        r.prepend(NumeroExtenso(milhares) + QStringLiteral(" Mil"));
    }
    if (inteiro >= 1000000) {
        if (ateMilhares > 0)
            r.prepend(kE);
        r.prepend(milhoes == 1 ? QStringLiteral(" Milhão") : QStringLiteral(" Milhões"));
        r.prepend(NumeroExtenso(milhoes));
    }
    return ResultadoRegraCom<QString>::feitoCom(r + negativo);
}

QString NomeMes(const QDate &Data)
{
    if (!Data.isValid())
        return QString();
    return palavra(kMeses[Data.month() - 1]);
}

QString NomeDiaSemana(const QDate &Data)
{
    if (!Data.isValid())
        return QString();
    // The remainder turns Sunday's 7 into index 0, where kDiasSemana starts; the other days keep
    // their number.
    return palavra(kDiasSemana[Data.dayOfWeek() % 7]);  // Qt counts Monday 1 .. Sunday 7
}

// 5 March 2024 gives "Terça-feira, 05 de Março de 2024", or the same from "05" on without the
// weekday.
QString DataExtenso(bool ComDiaSemana, const QDate &Data)
{
    if (!Data.isValid())
        return QString();
    QString r;
    if (ComDiaSemana)
        r = NomeDiaSemana(Data) + QStringLiteral(", ");
    r += QStringLiteral("%1").arg(Data.day(), 2, 10, QLatin1Char('0'))
        + QStringLiteral(" de ") + NomeMes(Data) + QStringLiteral(" de ")
        + QString::number(Data.year());
    return r;
}

} // namespace vx
