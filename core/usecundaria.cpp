/*
 * Reads typed dates, times and numbers, checks and formats them, and builds report filters from
 * them. The readers at the top are strict: they give an invalid date or time, or a false ok,
 * instead of guessing. The checks are built on them in layers: one function finds the reason for a
 * refusal, and a second one shows it when its caller asks for messages. The formatters and the SQL
 * filter go through the same readers, so a change to what a reader accepts reaches them too. No
 * function here keeps a result between calls.
 */
#include "usecundaria.h"

#include "mensagens.h"
#include "relogio.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

// The file version comes from the build; without it, the version of this release.
#ifndef VX_VERSAO_PROGRAMA
#define VX_VERSAO_PROGRAMA "4.0"
#endif

namespace vx {

namespace {

// ASCII digits only. QChar::isDigit also takes the digits of other scripts, whose code minus that
// of "0" is not their value, and the arithmetic below relies on that difference.
bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// True for an empty text as well, so callers check the length themselves.
bool soDigitosAscii(const QString &s)
{
    for (QChar c : s)
        if (!ehDigito(c))
            return false;
    return true;
}

// Four digits at least, so years before 1000 still read back as years.
QString ano4(int ano)
{
    return QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0'));
}

QString dois(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The date moved into the 1930..2029 window (invalid when Data does not read).
QDate dataNaJanela(const QDate &d)
{
    if (!d.isValid())
        return d;
    int ano = d.year();
    // LeData reads a two-digit year as 20yy, so 45 arrives as 2045 and becomes 1945, while 29
    // stays 2029.
    if (ano < 1930)
        ano += 100;
    else if (ano >= 2030)
        ano -= 100;
    return QDate(ano, d.month(), d.day());
}

// |Valor| scaled by 10^decimais and rounded half away from zero, reading the scaled value
// in 15 significant digits first so that binary noise (1,005 stored as 1,00499...) does
// not decide the half.  False when the result does not fit the integer.
bool arredondaEscalado(double valor, int decimais, qint64 *r)
{
    if (!std::isfinite(valor) || decimais < 0 || decimais > 15)
        return false;
    const double escalado = std::fabs(valor) * std::pow(10.0, decimais);
    // Below this bound the scaled value is under 2^53, where a double still holds whole numbers
    // exactly, and far inside the range of qint64.
    if (escalado >= 9.0e15)
        return false;
    // With 1,005 and two decimals the product is 100,49999999999999; fifteen digits read it as
    // 100,5, and adding the half gives 101, that is 1,01.
    const double limpo = QString::number(escalado, 'g', 15).toDouble();
    *r = static_cast<qint64>(std::floor(limpo + 0.5));
    return true;
}

// A quote inside the value is doubled so that it does not end the literal: D'Avila becomes
// 'D''Avila'.
QString aspas(QString valor)
{
    valor.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + valor + QLatin1Char('\'');
}

} // namespace

// ---------------------------------------------------------------------------------------
// Readers

QDate LeData(const QString &texto)
{
    // Empty pieces are kept by split, so "1//2020" still has three parts and is refused by the
    // length tests below. Blanks around a part are accepted, and so is a single-digit day or
    // month.
    const QStringList partes = texto.split(QLatin1Char('/'));
    if (partes.size() != 3)
        return {};
    const QString dia = partes[0].trimmed();
    const QString mes = partes[1].trimmed();
    const QString ano = partes[2].trimmed();
    if (dia.isEmpty() || dia.size() > 2 || mes.isEmpty() || mes.size() > 2
        || (ano.size() != 2 && ano.size() != 4))
        return {};
    if (!soDigitosAscii(dia) || !soDigitosAscii(mes) || !soDigitosAscii(ano))
        return {};
    int a = ano.toInt();
    // The 1930..2029 window is not applied here. Callers that want it pass the result through
    // dataNaJanela, so without that step 45 stays 2045.
    if (ano.size() == 2)
        a += 2000;
    return QDate(a, mes.toInt(), dia.toInt());  // invalid for 31/04, 29/02 of a common year...
}

QTime LeHora(const QString &texto)
{
    QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() < 2 || partes.size() > 3)
        return {};
    QString ms;
    if (partes.size() == 3) {
        // A reference, not a copy: truncate cuts the milliseconds off the entry in partes, so the
        // loop below finds only the seconds there.
        QString &seg = partes[2];
        const int sep = seg.indexOf(QRegularExpression(QStringLiteral("[,.]")));
        if (sep >= 0) {
            ms = seg.mid(sep + 1).trimmed();
            seg.truncate(sep);
            if (ms.isEmpty() || ms.size() > 3 || !soDigitosAscii(ms))
                return {};
        }
    }
    // Seconds not typed stay at zero: "8:05" reads as 08:05:00.
    int v[3] = {0, 0, 0};
    for (int i = 0; i < partes.size(); ++i) {
        const QString p = partes[i].trimmed();
        if (p.isEmpty() || p.size() > 2 || !soDigitosAscii(p))
            return {};
        v[i] = p.toInt();
    }
    return QTime(v[0], v[1], v[2], ms.isEmpty() ? 0 : ms.toInt());  // invalid beyond 23:59:59
}

int LeInteiro(const QString &texto, bool *ok)
{
    // Set to false at once, so each early return reports a failure without further care. Those
    // returns also give 0, which is a legitimate value, so only ok tells the two apart.
    if (ok)
        *ok = false;
    int i = 0;
    const int n = texto.size();
    // Blanks are skipped in front only; one after the number is refused by the digit loop.
    while (i < n && texto[i] == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return 0;
    qint64 v = 0;
    for (; i < n; ++i) {
        if (!ehDigito(texto[i]))
            return 0;
        v = v * 10 + (texto[i].unicode() - '0');
        // Tested at every digit, so a very long text cannot overflow the qint64. The limit is one
        // above the largest int to let -2147483648 through.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (negativo)
        v = -v;
    // The same 2147483648 without a minus sign got past the loop and is refused here.
    if (v > std::numeric_limits<int>::max())
        return 0;
    if (ok)
        *ok = true;
    return static_cast<int>(v);
}

double LeReal(const QString &texto, bool *ok)
{
    // The comma is the decimal mark and no thousands separator is accepted: "1,5", ",5", "5," and
    // "1,5e3" match, while "1.5" and "1.234,5" do not.
    static const QRegularExpression forma(
        QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    if (ok)
        *ok = false;
    QString t = texto.trimmed();
    // \d would take any Unicode digit; only ASCII ones are numbers here.
    for (QChar c : t)
        if (c.isDigit() && !ehDigito(c))
            return 0.0;
    if (!forma.match(t).hasMatch())
        return 0.0;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Gives a number that starts with its decimal mark a leading zero before conversion: "-,5" has
    // become "-.5" and is now "-0.5".
    if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1String("-."))
        || t.startsWith(QLatin1String("+.")))
        t.insert(t.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    bool convertido = false;
    const double v = t.toDouble(&convertido);
    // A text can have the right form and still be too large for a double, such as "1e999"; it is
    // refused like a malformed one.
    if (!convertido || !std::isfinite(v))
        return 0.0;
    if (ok)
        *ok = true;
    return v;
}

// ---------------------------------------------------------------------------------------
// Dates and times

QString FormataData(const QString &Data, int JanelaAno, int Formato)
{
    // An unreadable date gives an empty text, with no message. For 5/3/24, Formato 1 gives
    // 03/05/2024 (month first), 2 gives 20240305 and any other value 05/03/2024.
    QDate d = LeData(Data);
    if (JanelaAno == 1)
        d = dataNaJanela(d);
    if (!d.isValid())
        return QString();
    switch (Formato) {
    case 1:
        return dois(d.month()) + QLatin1Char('/') + dois(d.day()) + QLatin1Char('/') + ano4(d.year());
    case 2:
        return ano4(d.year()) + dois(d.month()) + dois(d.day());
    default:
        return dois(d.day()) + QLatin1Char('/') + dois(d.month()) + QLatin1Char('/') + ano4(d.year());
    }
}

ResultadoRegra ConfereData(const QString &Data)
{
    if (LeData(Data).isValid())
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("Data inválida."));
}

bool ValidaData(const QString &Data, bool Mostra)
{
    const ResultadoRegra r = ConfereData(Data);
    if (!r && Mostra)
        MostraResultado(r);
    return r.feito();
}

ResultadoRegra ConfereDataFutura(const QString &Data)
{
    if (ResultadoRegra r = ConfereData(Data); !r)
        return r;
    // The window comes first, or a birth year typed as 45 would be compared as 2045 and refused.
    // Today's date is accepted.
    if (dataNaJanela(LeData(Data)) > HojeLocal())
        return ResultadoRegra::recusa(QStringLiteral("Data não pode ser superior a data do sistema."));
    return ResultadoRegra();
}

// The answer is the refusal of ConfereDataFutura, so an unreadable date also gives true.
bool DataFutura(const QString &Data, bool Mostra)
{
    const ResultadoRegra r = ConfereDataFutura(Data);
    if (!r && Mostra)
        MostraResultado(r);
    return !r.feito();
}

// Operador names the relation that is refused, not the one required: true comes back when it does
// not hold. With 2 (superior), today passes and tomorrow is refused, unless Confirma is set and
// the user chooses to go on.
bool ComparaDataSistema(const QString &Data, int Operador, bool Mostra, bool Confirma)
{
    if (!ValidaData(Data, Mostra))
        return false;
    // In the order of the switch below, as Operador indexes both; the range check that follows
    // protects this array and leaves 4 as the only value for the default case.
    static const char *const palavras[] = {"inferior", "igual", "superior", "menor ou igual",
                                           "maior ou igual"};
    if (Operador < 0 || Operador > 4) {
        ShowMessage(QStringLiteral("Falha na verificação da data"));
        return false;
    }
    const QDate d = dataNaJanela(LeData(Data));
    const QDate hoje = HojeLocal();
    bool vale = false;
    switch (Operador) {
    case 0: vale = d < hoje; break;
    case 1: vale = d == hoje; break;
    case 2: vale = d > hoje; break;
    case 3: vale = d <= hoje; break;
    default: vale = d >= hoje; break;
    }
    if (!vale)
        return true;
    // A silent call never reaches the question, so Confirma has no effect without Mostra.
    if (!Mostra)
        return false;
    const QString palavra = QLatin1String(palavras[Operador]);
    if (Confirma)
        return MsgSimNao(QStringLiteral("Data estar ") + palavra
                         + QStringLiteral(" a data do sistema!\r\rDeseja continuar?"));
    MsgErro(QStringLiteral("Data não pode ser ") + palavra + QStringLiteral(" a data do sistema."));
    return false;
}

QString UltimoDiaMes(const QString &Data)
{
    const QDate d = LeData(Data);
    if (!d.isValid()) {
        MsgErro(QStringLiteral("Falha na localizaçao do último dia do mês"));
        return QString();
    }
    // Only the day, as two digits: any date in February 2024 gives "29".
    return dois(d.daysInMonth());
}

bool ValidaHora(const QString &Hora, bool Mostra)
{
    if (LeHora(Hora).isValid())
        return true;
    if (Mostra)
        MsgErro(QStringLiteral("Hora inválida."));
    return false;
}

QString FormataHora(const QString &Hora, int Formato)
{
    const QTime t = LeHora(Hora);
    if (!t.isValid())
        return QString();
    const QString h = dois(t.hour()), m = dois(t.minute()), s = dois(t.second());
    switch (Formato) {
    case 0:
        return h + QLatin1Char(':') + m + QLatin1Char(':') + s;
    case 1:
        return h + m + s;
    default:
        // The milliseconds follow a third colon, as in 08:05:00:000, a form LeHora does not read
        // back because it accepts three parts at most.
        return h + QLatin1Char(':') + m + QLatin1Char(':') + s + QLatin1Char(':')
            + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    }
}

// ---------------------------------------------------------------------------------------
// Numbers

QString MotivoInteiro(const QString &Texto)
{
    // An empty result means the text is valid. Blank text gets a message of its own; LeInteiro
    // would refuse it too, but could not tell it from a malformed number.
    if (Texto.trimmed().isEmpty())
        return QStringLiteral("É preciso ser informado um inteiro válido.");
    bool ok = false;
    LeInteiro(Texto, &ok);
    return ok ? QString() : QStringLiteral("O número informado não é um inteiro válido.");
}

bool ValidaInteiro(const QString &Texto, bool Mostra)
{
    const QString motivo = MotivoInteiro(Texto);
    if (!motivo.isEmpty() && Mostra)
        MsgErro(motivo);
    return motivo.isEmpty();
}

// Unlike ValidaInteiro this sets no limit on size, refuses a sign and accepts an empty text, so it
// suits long codes rather than quantities.
bool SoDigitos(const QString &Texto, bool Mostra)
{
    for (QChar c : Texto.trimmed()) {
        if (!ehDigito(c)) {
            if (Mostra)
                MsgErro(QStringLiteral("O número informado não é um inteiro válido."));
            return false;
        }
    }
    return true;
}

QString MotivoReal(const QString &Texto)
{
    if (Texto.trimmed().isEmpty())
        return QStringLiteral("É preciso ser informado um real válido.");
    bool ok = false;
    LeReal(Texto, &ok);
    return ok ? QString() : QStringLiteral("O número informado não é um real válido.");
}

bool ValidaReal(const QString &Texto, bool Mostra)
{
    const QString motivo = MotivoReal(Texto);
    if (!motivo.isEmpty() && Mostra)
        MsgErro(motivo);
    return motivo.isEmpty();
}

double AplicaPercentual(bool Acrescimo, bool ZeroSemPerc, double Perc, double Valor)
{
    // With Perc 10 and Valor 200 the result is 220 for an increase and 180 for a decrease. When
    // either is zero, ZeroSemPerc decides between 0 and Valor unchanged.
    if (Perc != 0.0 && Valor != 0.0)
        return Acrescimo ? Valor * (100.0 + Perc) / 100.0 : Valor * (100.0 - Perc) / 100.0;
    return ZeroSemPerc ? 0.0 : Valor;
}

double Percentual(double Parte, double Total)
{
    // A zero Total returns here, before the division.
    if (Parte == 0.0 || Total == 0.0)
        return 0.0;
    return Parte * 100.0 / Total;
}

double ValorPercentual(double Perc, double Valor)
{
    if (Perc == 0.0 || Valor == 0.0)
        return 0.0;
    // The whole is returned as it is, free of any rounding from the multiplication and division
    // below.
    if (Perc == 100.0)
        return Valor;
    return Perc * Valor / 100.0;
}

double Arredonda(double Valor)
{
    qint64 r = 0;
    // A value that is not finite or is too large to scale comes back unrounded.
    if (!arredondaEscalado(Valor, 2, &r))
        return Valor;
    const double v = static_cast<double>(r) / 100.0;
    // The scaled integer was made from the absolute value, so the sign is put back here: -1,005
    // gives -1,01.
    return Valor < 0 ? -v : v;
}

QString FormataValor(int Decimais, double Valor)
{
    const int dec = Decimais < 1 ? 1 : Decimais;
    qint64 r = 0;
    // Values the integer cannot hold, or more than 15 decimals, are formatted by Qt directly, with
    // only the decimal mark changed.
    if (!arredondaEscalado(Valor, dec, &r)) {
        QString s = QString::number(Valor, 'f', dec);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    // Padding to one digit more than the decimals guarantees a digit before the comma: 0,05 is 5
    // once scaled, then "005", then "0,05".
    QString s = QString::number(r).rightJustified(dec + 1, QLatin1Char('0'));
    s.insert(s.size() - dec, QLatin1Char(','));
    // A negative value that rounds to nothing loses its sign, so -0,001 shows as "0,00".
    if (Valor < 0 && r != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

// ---------------------------------------------------------------------------------------
// Texts

QString ZeroEsquerda(const QString &Texto, int N)
{
    // Text already N characters long or longer is returned whole, never cut.
    return Texto.trimmed().rightJustified(N, QLatin1Char('0'));
}

QString CompletaTexto(bool AEsquerda, const QString &Texto, const QString &Enchimento, int N)
{
    const int vezes = N - Texto.size();
    if (vezes <= 0 || Enchimento.isEmpty())
        return Texto;
    // One repetition for each missing character: "ab" filled with "*" to 5 on the right becomes
    // "ab***".
    const QString enchimento = Enchimento.repeated(vezes);
    return AEsquerda ? enchimento + Texto : Texto + enchimento;
}

QString TrocaCaracter(const QString &Texto, const QString &Caracter, const QString &Novo)
{
    // Only a single character can be replaced; an empty or longer Caracter leaves the text alone.
    // Novo may have any length.
    if (Caracter.size() != 1)
        return Texto;
    QString r = Texto;
    r.replace(Caracter[0], Novo);
    return r;
}

QString RemoveCaracter(const QString &Texto, const QString &Caracter)
{
    if (Caracter.size() != 1)
        return Texto;
    QString r = Texto;
    r.remove(Caracter[0]);
    return r;
}

QString RemoveMascara(const QString &Texto)
{
    QString r;
    r.reserve(Texto.size());
    for (QChar c : Texto)
        if (!LiteralDeMascara(c.unicode()))
            r.append(c);
    return r;
}

// Text with some content is returned complete, literals included, where RemoveMascara would strip
// them.
QString VazioSeMascara(const QString &Texto)
{
    // Empty unless one character is not a literal: nothing made to find it.
    for (const QChar c : Texto)
        if (!LiteralDeMascara(c.unicode()))
            return Texto;
    return QString();
}

bool TemDigito(const QString &Texto)
{
    // Digits of any script count here, unlike in the readers above.
    for (const QChar c : Texto)
        if (c.isDigit())
            return true;
    return false;
}

QString ReplicaTexto(const QString &Texto, int N)
{
    // A count of zero or less gives the text once, where repeated would give an empty one.
    return N <= 0 ? Texto : Texto.repeated(N);
}

QString RemoveAcento(const QString &Texto)
{
    QString r;
    r.reserve(Texto.size());
    // Works on single precomposed characters; those not listed, such as ñ or a separate combining
    // accent, pass unchanged. The ordinal signs become two characters, so "1º" turns into "1o."
    // and the result can be longer than the text.
    for (QChar c : Texto) {
        switch (c.unicode()) {
        case u'Ç': r += u'C'; break;
        case u'ç': r += u'c'; break;
        case u'Á': case u'Ä': case u'À': case u'Ã': case u'Â': r += u'A'; break;
        case u'á': case u'ä': case u'à': case u'ã': case u'â': r += u'a'; break;
        case u'É': case u'Ë': case u'È': case u'Ê': r += u'E'; break;
        case u'é': case u'ë': case u'è': case u'ê': r += u'e'; break;
        case u'Í': case u'Ï': case u'Ì': case u'Î': r += u'I'; break;
        case u'í': case u'ï': case u'ì': case u'î': r += u'i'; break;
        case u'Ó': case u'Ö': case u'Ò': case u'Õ': case u'Ô': r += u'O'; break;
        case u'ó': case u'ö': case u'ò': case u'õ': case u'ô': r += u'o'; break;
        case u'Ú': case u'Ü': case u'Ù': case u'Û': r += u'U'; break;
        case u'ú': case u'ü': case u'ù': case u'û': r += u'u'; break;
        case u'º': case u'°': r += QStringLiteral("o."); break;
        case u'ª': r += QStringLiteral("a."); break;
        default: r += c; break;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// Taxpayer numbers

namespace {

// Modulus-11 check digit of the characters of s over the given weights, each character
// valued as its code minus that of "0".
int digitoMod11(const QString &s, const int *pesos, int n)
{
    int soma = 0;
    for (int i = 0; i < n; ++i)
        soma += (s[i].unicode() - '0') * pesos[i];
    // A sum of 38 leaves 5 and gives digit 6; a sum of 23 leaves 1, which would give 10 and so
    // becomes 0, as does a remainder of 0.
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

// Vazio is kept apart from the failures because motivoDocumento accepts it: an empty field passes,
// and a form that requires the number has to check that itself.
enum class ResultadoDoc { Vazio, Incompleto, Invalido, Valido };

// The first `letras` characters may also be the capitals A-Z (the alphanumeric CNPJ);
// lower case is taken as capitals.  Anything else outside the digits makes it invalid.
ResultadoDoc confereDocumento(const QString &doc, int tamanho, const int *pesos1,
                              const int *pesos2, int letras = 0)
{
    QString n = RemoveMascara(doc).trimmed();
    if (n.isEmpty())
        return ResultadoDoc::Vazio;
    // A number that is too long is reported as incomplete too.
    if (n.size() != tamanho)
        return ResultadoDoc::Incompleto;
    for (int i = 0; i < tamanho; ++i) {
        const QChar c = n.at(i);
        // Capitals are needed before the sums, since a character counts by its code: "A" is worth
        // 17 but "a" would be 49, which changes the check digits.
        if (i < letras && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            n[i] = QChar(c.unicode() - u'a' + u'A');
        else if (!ehDigito(c) && !(i < letras && c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return ResultadoDoc::Invalido;
    }
    // The second digit's sum covers one character more, the first check digit itself. The weight
    // tables must therefore hold tamanho - 2 and tamanho - 1 entries: 12 and 13 for a CNPJ, 9 and
    // 10 for a CPF.
    const int d1 = digitoMod11(n, pesos1, tamanho - 2);
    const int d2 = digitoMod11(n, pesos2, tamanho - 1);
    if (d1 != n[tamanho - 2].unicode() - '0' || d2 != n[tamanho - 1].unicode() - '0')
        return ResultadoDoc::Invalido;
    return ResultadoDoc::Valido;
}

QString motivoDocumento(ResultadoDoc r, const QString &nome)
{
    switch (r) {
    case ResultadoDoc::Vazio:
    case ResultadoDoc::Valido:
        return QString();
    case ResultadoDoc::Incompleto:
        return nome + QStringLiteral(" incompleto. Digite novamente.");
    case ResultadoDoc::Invalido:
        break;
    }
    return nome + QStringLiteral(" inválido.");
}

bool validaDocumento(ResultadoDoc r, bool mostra, const QString &nome)
{
    const QString motivo = motivoDocumento(r, nome);
    if (!motivo.isEmpty() && mostra)
        MsgErro(motivo);
    return motivo.isEmpty();
}

} // namespace

namespace {

ResultadoDoc confereCNPJ(const QString &CNPJ)
{
    static const int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // Letters are allowed in the first 12 positions; the two check digits stay numeric.
    return confereDocumento(CNPJ, 14, pesos1, pesos2, 12);
}

ResultadoDoc confereCPF(const QString &CPF)
{
    static const int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return confereDocumento(CPF, 11, pesos1, pesos2);
}

} // namespace

QString MascaraCNPJ()
{
    // A Qt input mask: capitals are forced, N takes a letter or a digit and 9 a digit only,
    // matching the positions confereCNPJ accepts.
    return QStringLiteral(">NN.NNN.NNN/NNNN-99;_");
}

bool ValidaCNPJ(const QString &CNPJ, bool Mostra)
{
    return validaDocumento(confereCNPJ(CNPJ), Mostra, QStringLiteral("CNPJ"));
}

bool ValidaCPF(const QString &CPF, bool Mostra)
{
    return validaDocumento(confereCPF(CPF), Mostra, QStringLiteral("CPF"));
}

QString MotivoCNPJ(const QString &CNPJ)
{
    return motivoDocumento(confereCNPJ(CNPJ), QStringLiteral("CNPJ"));
}

QString MotivoCPF(const QString &CPF)
{
    return motivoDocumento(confereCPF(CPF), QStringLiteral("CPF"));
}

// ---------------------------------------------------------------------------------------
// Report filters

namespace {

// A number bound goes into the SQL as a literal only when it reads as a number (the
// decimal comma becoming the SQL point); anything else is quoted, so typed text can
// never become part of the statement.
QString limiteNumerico(const QString &texto)
{
    bool ok = false;
    LeInteiro(texto, &ok);
    if (ok)
        return texto;
    // Also reached by whole numbers beyond the int range: 3000000000 fails above, reads as a real
    // and goes in unquoted. "1,5" goes in as 1.5 and "abc" as 'abc'.
    LeReal(texto, &ok);
    if (ok) {
        QString t = texto;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t;
    }
    return aspas(texto);
}

} // namespace

// Campo enters the condition exactly as given, unquoted, so it must be a column or expression
// chosen by the program.
QString FaixaSQL(const QString &Campo, const QString &Inicio, const QString &Fim,
                 bool ComWhere, int Tipo)
{
    QString de, ate;
    if (Tipo == 1) {
        const QString i = Inicio.trimmed(), f = Fim.trimmed();
        if (!i.isEmpty())
            de = limiteNumerico(i);
        if (!f.isEmpty())
            ate = limiteNumerico(f);
    } else {
        // Emptiness is judged without the mask's literals, so a masked field the user left
        // untouched, holding nothing else, sets no bound.
        const bool temDe = !RemoveMascara(Inicio).isEmpty();
        const bool temAte = !RemoveMascara(Fim).isEmpty();
        if (Tipo == 0) {
            // An unreadable date becomes '' and the statement fails on it rather than
            // filtering by something the user did not type.
            if (temDe)
                de = aspas(FormataData(Inicio, 1, 1));
            if (temAte)
                ate = aspas(FormataData(Fim, 1, 1));
        } else {
            if (temDe)
                de = aspas(Inicio.trimmed());
            // For Tipo 2 the suffix stretches the upper bound over texts that begin with it:
            // "Bruno" sorts after 'B' but before 'Bzzz', so an end of B still includes it.
            if (temAte)
                ate = aspas(Fim.trimmed() + (Tipo == 2 ? QStringLiteral("zzz") : QString()));
        }
    }

    // Both bounds give an inclusive between, a single one gives <= or >=, and none gives an empty
    // text without "where", so the caller can append the result in every case.
    QString condicao;
    if (!de.isEmpty() && !ate.isEmpty())
        condicao = QLatin1Char(' ') + Campo + QStringLiteral(" between ") + de
            + QStringLiteral(" and ") + ate;
    else if (!ate.isEmpty())
        condicao = QLatin1Char(' ') + Campo + QStringLiteral(" <= ") + ate;
    else if (!de.isEmpty())
        condicao = QLatin1Char(' ') + Campo + QStringLiteral(" >= ") + de;
    if (ComWhere && !condicao.isEmpty())
        condicao.prepend(QStringLiteral("where "));
    return condicao;
}

// ---------------------------------------------------------------------------------------
// Program file and folders

QString VersaoArquivo()
{
    // Joined by the compiler as adjacent literals, so the macro must be a quoted string: "4.0"
    // gives 4.0.0.0.
    return QStringLiteral(VX_VERSAO_PROGRAMA ".0.0");
}

QString NomeOriginal()
{
    return QStringLiteral("vorelix");
}

QString NomeInterno()
{
    return NomeInternoApp;
}

bool CriaPasta(const QString &Pasta)
{
    if (!Pasta.trimmed().isEmpty()) {
        if (QFileInfo(Pasta).isDir())
            return true;
        // Missing parent folders are created as well. The folder is looked up again afterwards, so
        // success means that it is there; a plain file of that name ends in the message below, as
        // does a blank path.
        if (QDir().mkpath(Pasta) && QFileInfo(Pasta).isDir())
            return true;
    }
    MsgErro(QStringLiteral("Falha na criação da pasta \"") + Pasta
            + QStringLiteral("\".\r\rMaiores informações entre em contato com nosso suporte :\r"
                             "e-mail : ")
            + EmailSuporte);
    return false;
}

} // namespace vx
