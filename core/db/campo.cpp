/*
 * Converts, formats and compares the values of dataset fields, and implements Campo on top of
 * that. Converte brings a value to a field's type, ValorComoTexto gives its plain text,
 * TextoExibido the text shown on screen, and ComparaValores the sort order. A Campo reaches its
 * value and definition through the dataset that owns it, by the index m_def; several getters first
 * ask the dataset for a ready text or integer and build a QVariant only when there is none. Null
 * runs through all of this as a case of its own, and text that cannot be read as the wanted
 * number, date or time raises ErroBanco.
 */
#include "core/db/campo.h"

#include "core/db/conjunto.h"
#include "core/db/erro_banco.h"

#include <QLocale>
#include <cmath>

namespace vx::db {

namespace {

// This id is given at run time, so it cannot be a case label; that is why Fixo is tested with an
// if ahead of the switches on the type id.
const int idFixo = qMetaTypeId<vx::Fixo>();

const char *const MESES[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                             "agosto", "setembro", "outubro", "novembro", "dezembro"};
// Starts on Monday because QDate::dayOfWeek() counts Monday as 1; the index is that number less
// one.
const char *const DIAS[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                            "sexta-feira", "sábado", "domingo"};

// The texts of dates and times written digit by digit ("31/12/24", "31/12/2024",
// "23:59:58"): the locale's machinery that QDate::toString goes through cost more than the
// rest of a report's cell.  Years outside 1000..9999 and invalid values go through
// QDate::toString as before (the same text for every other value).
void poeDois(char16_t *p, int v)
{
    // Good for 0 to 99 only: 7 gives "07", while 100 would push the first character past '9'.
    p[0] = char16_t(u'0' + v / 10);
    p[1] = char16_t(u'0' + v % 10);
}

QString textoHora(const QTime &h)
{
    if (!h.isValid())
        return h.toString(QStringLiteral("hh:mm:ss"));
    char16_t b[8];
    poeDois(b, h.hour());
    b[2] = u':';
    poeDois(b + 3, h.minute());
    b[5] = u':';
    poeDois(b + 6, h.second());
    // The text is copied out of the stack buffer with its length given, so no terminator is
    // needed.
    return QString(reinterpret_cast<const QChar *>(b), 8);
}

// "dd/MM/yyyy hh:mm:ss" (or "dd/MM/yy hh:mm:ss") of a date and time, on the clock it was
// given in (local or UTC), never converted.
QString textoDataHora(const QDateTime &dh, bool anoLongo)
{
    const QDate d = dh.date();
    if (!dh.isValid() || d.year() < 1000 || d.year() > 9999)
        return dh.toString(anoLongo ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : QStringLiteral("dd/MM/yy hh:mm:ss"));
    return TextoData(d, anoLongo) + QLatin1Char(' ') + textoHora(dh.time());
}

// Never returns, so the code after a failed check in Converte runs only with a good value.
[[noreturn]] void invalido(const QString &texto, const char *oque)
{
    // Both texts go into a single arg call, which fills the places in one pass; a "%2" typed by
    // the user inside the value is therefore left as it is.
    throw ErroBanco(QStringLiteral("'%1' não é %2 válido(a).").arg(texto, QString::fromUtf8(oque)));
}

// Tries the formats in turn and keeps the first that fits: four-digit year, then day and month
// without leading zeros, then two-digit year, then ISO. The result is invalid when none fits, and
// the caller decides what that means.
QDate dataDeTexto(const QString &s)
{
    const QString t = s.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        // Qt places a two-digit year in the 1900s, so "31/12/24" comes back as 1924 and is moved
        // to 2024, while "31/12/75" stays in 1975.
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);   // two-digit years: 50..99 -> 19xx, 00..49 -> 20xx
    }
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d;
}

// Seconds may be missing and the hour may have one digit: "8:05" fails the first three formats and
// is read by "h:mm". Milliseconds are accepted only in the full form.
QTime horaDeTexto(const QString &s)
{
    const QString t = s.trimmed();
    QTime h = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("h:mm:ss"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("hh:mm"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("h:mm"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("hh:mm:ss.zzz"));
    return h;
}

QDateTime dataHoraDeTexto(const QString &s)
{
    const QString t = s.trimmed();
    const int espaco = t.indexOf(QLatin1Char(' '));
    // With no space the whole text is tried as a date, which then gets midnight as its time.
    if (espaco < 0) {
        QDate d = dataDeTexto(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime::fromString(t, Qt::ISODate);
    }
    // Otherwise the text is split at the first space, and both halves must be valid before they
    // are joined.
    QDate d = dataDeTexto(t.left(espaco));
    QTime h = horaDeTexto(t.mid(espaco + 1));
    if (d.isValid() && h.isValid())
        return QDateTime(d, h);
    return QDateTime::fromString(t, Qt::ISODate);
}

// A value for a NUMERIC field: text that is no number is refused.
vx::Fixo fixoDe(const QVariant &v)
{
    bool ok = true;
    const vx::Fixo f = vx::FixoDe(v, &ok);
    // Only text is refused here. For a value of another type that does not convert, the result of
    // FixoDe is passed on without an error.
    if (!ok && v.typeId() == QMetaType::QString)
        invalido(v.toString(), "um número");
    return f;
}

} // namespace

// Writes into the caller's buffer, which must hold 10 characters for the long year or 8 for the
// short one, and returns how many were written. There is no terminator. A return of 0 means that
// the day is out of range and the buffer was not touched.
int TextoDiaJulianoEm(qint64 diaJuliano, bool anoLongo, char16_t *b)
{
    // The civil date of the day (proleptic Gregorian, as QDate reckons it for these years),
    // worked out by whole 400-year eras from 1 March of year 0: a listing writes a date in
    // every row, and asking QDate for its parts cost more than the rest of the text.
    constexpr qint64 Dia1Mar0000 = 1721120;   // the Julian day of 1 March of year 0
    if (diaJuliano < 2086303 || diaJuliano > 5373484)   // outside 1000-01-01 .. 9999-12-31
        return 0;
    // Counting years from March puts the leap day at the very end of the year, so the month
    // lengths follow one formula. For day 2460370, z is 739250, era 5 and diaEra 8765.
    const qint64 z = diaJuliano - Dia1Mar0000;
    const qint64 era = z / 146097;
    const qint64 diaEra = z - era * 146097;
    // The divisions take out the leap days before dividing by 365. In the example (8765 - 6) / 365
    // gives year 23 of the era, and the next line leaves day 365 of that year, counted from 0.
    const qint64 anoEra = (diaEra - diaEra / 1460 + diaEra / 36524 - diaEra / 146096) / 365;
    const qint64 diaAno = diaEra - (365 * anoEra + anoEra / 4 - anoEra / 100);
    // Months count from 0 for March, and 153 is the number of days in five months from March on.
    // Day 365 gives month 11, and the day comes to 365 - 337 + 1 = 29.
    const qint64 mesMarco = (5 * diaAno + 2) / 153;
    const int dia = int(diaAno - (153 * mesMarco + 2) / 5 + 1);
    // Months 0 to 9 are March to December, 10 and 11 are January and February of the following
    // civil year, which is why the year gains 1 below. The example ends as 29/02/2024.
    const int mes = int(mesMarco < 10 ? mesMarco + 3 : mesMarco - 9);
    const int ano = int(anoEra + era * 400 + (mes <= 2 ? 1 : 0));
    poeDois(b, dia);
    b[2] = u'/';
    poeDois(b + 3, mes);
    b[5] = u'/';
    if (anoLongo) {
        poeDois(b + 6, ano / 100);
        poeDois(b + 8, ano % 100);
    } else {
        poeDois(b + 6, ano % 100);
    }
    return anoLongo ? 10 : 8;
}

int TextoDataEm(const QDate &d, bool anoLongo, char16_t *b)
{
    if (!d.isValid())
        return 0;
    return TextoDiaJulianoEm(d.toJulianDay(), anoLongo, b);
}

QString TextoData(const QDate &d, bool anoLongo)
{
    char16_t b[10];
    const int n = TextoDataEm(d, anoLongo, b);
    // Covers both an invalid date, for which QDate::toString gives an empty text, and years
    // outside 1000 to 9999.
    if (n == 0)
        return d.toString(anoLongo ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
    return QString(reinterpret_cast<const QChar *>(b), n);
}

// The Qt type that stands for each field type. NuloDe builds its nulls from it, so it has to agree
// with the types Converte returns.
QMetaType TipoQt(TipoCampo t)
{
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return QMetaType::fromType<QString>();
    case TipoCampo::Inteiro:
        return QMetaType::fromType<int>();
    case TipoCampo::Grande:
        return QMetaType::fromType<qlonglong>();
    case TipoCampo::Fixo:
        return QMetaType::fromType<vx::Fixo>();
    case TipoCampo::Real:
        return QMetaType::fromType<double>();
    case TipoCampo::Data:
        return QMetaType::fromType<QDate>();
    case TipoCampo::Hora:
        return QMetaType::fromType<QTime>();
    case TipoCampo::DataHora:
        return QMetaType::fromType<QDateTime>();
    case TipoCampo::Logico:
        return QMetaType::fromType<bool>();
    case TipoCampo::Binario:
        return QMetaType::fromType<QByteArray>();
    }
    return QMetaType::fromType<QString>();
}

QVariant NuloDe(TipoCampo t)
{
    // A null that still knows its type: isValid() is true and isNull() is true. Code that looks
    // for empty values must therefore test isNull() as well.
    return QVariant(TipoQt(t));
}

bool EhNumerico(TipoCampo t)
{
    return t == TipoCampo::Inteiro || t == TipoCampo::Grande || t == TipoCampo::Fixo || t == TipoCampo::Real;
}

bool EhTextual(TipoCampo t)
{
    return t == TipoCampo::Texto || t == TipoCampo::Memo;
}

// Brings a value to the type of a field. Null in gives a typed null out; text is parsed strictly
// and refused with ErroBanco when it does not fit, except for yes/no fields, where unknown text
// simply means false. A tamanho of 0 sets no limit on the length of a text.
QVariant Converte(const QVariant &v, TipoCampo t, int tamanho)
{
    if (!v.isValid() || v.isNull())
        return NuloDe(t);
    const bool texto = v.typeId() == QMetaType::QString;
    // An edit box left blank means no value: "  " becomes null for a date or a number. In text and
    // binary fields the blanks are content and are kept.
    if (texto && !EhTextual(t) && t != TipoCampo::Binario && v.toString().trimmed().isEmpty())
        return NuloDe(t);
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Memo: {
        // Other types take their plain text form, so a date stored in a text field reads
        // "31/12/2024". Text over the limit is cut without an error.
        QString s = texto ? v.toString() : ValorComoTexto(v, TipoCampo::Texto);
        if (tamanho > 0 && s.size() > tamanho)
            s.truncate(tamanho);
        return s;
    }
    case TipoCampo::Inteiro: {
        const int id = v.typeId();
        if (id == QMetaType::Int)
            return v;
        if (texto) {
            bool ok = false;
            // The whole text must be an integer that fits: "12,5" and "2147483648" are both
            // refused.
            int n = v.toString().trimmed().toInt(&ok);
            if (!ok)
                invalido(v.toString(), "um número inteiro");
            return n;
        }
        if (id == idFixo)
            return int(v.value<vx::Fixo>().paraInteiro());
        // Rounds to the nearest integer with halves going away from zero: 2.5 gives 3 and -2.5
        // gives -3.
        if (id == QMetaType::Double)
            return int(std::llround(v.toDouble()));
        return v.toInt();
    }
    case TipoCampo::Grande: {
        const int id = v.typeId();
        if (id == QMetaType::LongLong)
            return v;
        if (texto) {
            bool ok = false;
            qlonglong n = v.toString().trimmed().toLongLong(&ok);
            if (!ok)
                invalido(v.toString(), "um número inteiro");
            return n;
        }
        if (id == idFixo)
            return qlonglong(v.value<vx::Fixo>().paraInteiro());
        if (id == QMetaType::Double)
            return qlonglong(std::llround(v.toDouble()));
        return v.toLongLong();
    }
    case TipoCampo::Fixo:
        return QVariant::fromValue(fixoDe(v));
    case TipoCampo::Real: {
        if (v.typeId() == QMetaType::Double)
            return v;
        // Text goes through Fixo and not through QVariant's own conversion, so a real field reads
        // and refuses numbers in the same way as a NUMERIC one.
        if (texto || v.typeId() == idFixo)
            return fixoDe(v).paraDouble();
        return v.toDouble();
    }
    case TipoCampo::Data: {
        if (v.typeId() == QMetaType::QDate)
            return v;
        // The time of day is dropped here, and the hour case below drops the date in the same way.
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (texto) {
            QDate d = dataDeTexto(v.toString());
            if (!d.isValid())
                invalido(v.toString(), "uma data");
            return d;
        }
        return v.toDate();
    }
    case TipoCampo::Hora: {
        if (v.typeId() == QMetaType::QTime)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().time();
        if (texto) {
            QTime h = horaDeTexto(v.toString());
            if (!h.isValid())
                invalido(v.toString(), "uma hora");
            return h;
        }
        return v.toTime();
    }
    case TipoCampo::DataHora: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // A date alone becomes midnight of that day, which the text functions later show without a
        // time.
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (texto) {
            QDateTime d = dataHoraDeTexto(v.toString());
            if (!d.isValid())
                invalido(v.toString(), "uma data");
            return d;
        }
        return v.toDateTime();
    }
    case TipoCampo::Logico: {
        if (texto) {
            const QString s = v.toString().trimmed();
            // "Sim", "true" and "S" in any case, and "1", mean yes. The "True" that ValorComoTexto
            // writes is therefore read back as true, and any other text is false.
            return s.compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0
                || s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
                || s.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
        }
        return v.toBool();
    }
    case TipoCampo::Binario:
        if (texto)
            return v.toString().toUtf8();
        return v.toByteArray();
    }
    return v;
}

// The plain text of a value, with four-digit years and independent of any display format. Null
// gives an empty text.
QString ValorComoTexto(const QVariant &v, TipoCampo t)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const int id = v.typeId();
    if (id == idFixo)
        return v.value<vx::Fixo>().paraTexto();
    switch (id) {
    case QMetaType::Double:
        return FormataDouble(v.toDouble(), QString());
    case QMetaType::QDate:
        // Reads the date in place inside the QVariant; the cast is valid only because the type id
        // has just been checked.
        return TextoData(*static_cast<const QDate *>(v.constData()), true);
    case QMetaType::QTime:
        return textoHora(*static_cast<const QTime *>(v.constData()));
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // Midnight is taken to mean that there is no time, so 31/12/2024 00:00:00 comes out as
        // "31/12/2024".
        if (d.time() == QTime(0, 0))
            return TextoData(d.date(), true);
        return textoDataHora(d, true);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        // Binary fields map each byte to one character, which works for any byte, while other
        // fields take the bytes as UTF-8 text.
        return t == TipoCampo::Binario ? QString::fromLatin1(v.toByteArray()) : QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Walks through the format run by run: a run of one repeated letter, in either case, is one item,
// and its length picks the form ("d" 5, "dd" 05, "ddd" short name, longer the full name). Quoted
// stretches are copied without their quotes, and runs of other characters are copied as they
// stand.
QString FormataDataHora(const QDateTime &dh, const QString &formato)
{
    QString r;
    const QDate d = dh.date();
    const QTime h = dh.time();
    // Tells whether an "m" means minutes. Hours set it; separators and quoted text leave it alone,
    // so in "dd/mm/yyyy hh:mm" the first "mm" is the month and the second the minutes.
    bool ultimoFoiHora = false;
    const int n = formato.size();
    for (int i = 0; i < n;) {
        const QChar c = formato[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = formato.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the format as literal text.
            if (j < 0)
                j = n;
            r += formato.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        const QChar lc = c.toLower();
        int k = i;
        while (k < n && formato[k].toLower() == lc)
            ++k;
        const int rep = k - i;
        switch (lc.unicode()) {
        case 'd':
            if (rep == 1)
                r += QString::number(d.day());
            else if (rep == 2)
                r += QString::number(d.day()).rightJustified(2, QLatin1Char('0'));
            else if (rep == 3)
                r += QString::fromUtf8(DIAS[d.dayOfWeek() - 1]).left(3);
            else
                r += QString::fromUtf8(DIAS[d.dayOfWeek() - 1]);
            ultimoFoiHora = false;
            break;
        case 'm':
            // Three or more letters are a month name even right after the hours. The flag is
            // cleared below, so another "mm" later in the format is the month again.
            if (ultimoFoiHora && rep <= 2) {
                r += rep == 1 ? QString::number(h.minute()) : QString::number(h.minute()).rightJustified(2, QLatin1Char('0'));
            } else if (rep == 1) {
                r += QString::number(d.month());
            } else if (rep == 2) {
                r += QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
            } else if (rep == 3) {
                r += QString::fromUtf8(MESES[d.month() - 1]).left(3);
            } else {
                r += QString::fromUtf8(MESES[d.month() - 1]);
            }
            ultimoFoiHora = false;
            break;
        case 'y':
            // One or two letters give the last two digits, and three or more give the year with at
            // least four.
            if (rep <= 2)
                r += QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'));
            else
                r += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            ultimoFoiHora = false;
            break;
        case 'h':
            r += rep == 1 ? QString::number(h.hour()) : QString::number(h.hour()).rightJustified(2, QLatin1Char('0'));
            ultimoFoiHora = true;
            break;
        case 'n':
            r += rep == 1 ? QString::number(h.minute()) : QString::number(h.minute()).rightJustified(2, QLatin1Char('0'));
            ultimoFoiHora = false;
            break;
        case 's':
            r += rep == 1 ? QString::number(h.second()) : QString::number(h.second()).rightJustified(2, QLatin1Char('0'));
            ultimoFoiHora = false;
            break;
        case 'z':
            r += rep == 1 ? QString::number(h.msec()) : QString::number(h.msec()).rightJustified(3, QLatin1Char('0'));
            break;
        default:
            r += formato.mid(i, rep);
            break;
        }
        i = k;
    }
    return r;
}

// The text for lists, grids and reports. Without a format only dates differ from ValorComoTexto;
// with one, numbers, dates and times follow it, and the remaining types, such as text and yes/no,
// ignore it.
QString TextoExibido(const QVariant &v, TipoCampo t, const QString &formato)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (formato.isEmpty()) {
        // Dates are shown in the program's short date format (dd/mm/yy), in every list,
        // grid and report alike; the text form (asString) keeps the four-digit year.
        switch (v.typeId()) {
        case QMetaType::QDate:
            return TextoData(*static_cast<const QDate *>(v.constData()), false);
        case QMetaType::QDateTime: {
            const QDateTime d = v.toDateTime();
            return d.time() == QTime(0, 0) ? TextoData(d.date(), false) : textoDataHora(d, false);
        }
        default:
            return ValorComoTexto(v, t);
        }
    }
    const int id = v.typeId();
    if (id == idFixo)
        return v.value<vx::Fixo>().formata(formato);
    switch (id) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        const qlonglong n = v.toLongLong();
        // The sign and the digits are handed over separately, with 0 decimal places: -1234 goes in
        // as true and "1234".
        return FormataNumero(n < 0, QString::number(n < 0 ? -n : n), 0, formato);
    }
    case QMetaType::Double:
        return FormataDouble(v.toDouble(), formato);
    case QMetaType::QDate:
        return FormataDataHora(QDateTime(v.toDate(), QTime(0, 0)), formato);
    case QMetaType::QTime:
        // The date only carries the time into the formatter; it shows up only if the format has
        // date letters.
        return FormataDataHora(QDateTime(QDate(1899, 12, 30), v.toTime()), formato);
    case QMetaType::QDateTime:
        return FormataDataHora(v.toDateTime(), formato);
    default:
        return ValorComoTexto(v, t);
    }
}

// Nulls sort before every value and equal each other. Callers should look only at the sign of the
// result, since the text comparison may return numbers other than -1, 0 and 1. semCaixa matters
// only for text.
int ComparaValores(const QVariant &a, const QVariant &b, TipoCampo t, bool semCaixa)
{
    const bool na = !a.isValid() || a.isNull();
    const bool nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return a.toString().compare(b.toString(), semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case TipoCampo::Inteiro:
    case TipoCampo::Grande: {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TipoCampo::Fixo: {
        // Goes through fixoDe, so text that is no number raises ErroBanco even in the middle of a
        // comparison.
        const vx::Fixo x = fixoDe(a), y = fixoDe(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TipoCampo::Real: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TipoCampo::Data: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TipoCampo::Hora: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TipoCampo::DataHora: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TipoCampo::Logico:
        // Gives -1, 0 or 1, with false sorting before true.
        return int(a.toBool()) - int(b.toBool());
    case TipoCampo::Binario: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
    return 0;
}

// --- Campo ---

QString Campo::nome() const { return m_dono->def(m_def).nome; }
TipoCampo Campo::tipo() const { return m_dono->def(m_def).tipo; }
int Campo::tamanho() const { return m_dono->def(m_def).tamanho; }
bool Campo::calculado() const { return m_dono->def(m_def).calculado; }
int Campo::indice() const { return m_dono->def(m_def).slot; }
QString Campo::displayFormat() const { return m_dono->def(m_def).formato; }
// Changes the definition kept by the dataset, not the Campo itself, which is where displayText
// reads the format from.
void Campo::setDisplayFormat(const QString &f) { m_dono->m_defs[size_t(m_def)].formato = f; }

QString Campo::rotulo() const
{
    const auto &d = m_dono->def(m_def);
    // A field without a label of its own is shown under its column name.
    return d.rotulo.isEmpty() ? d.nome : d.rotulo;
}

void Campo::setRotulo(const QString &r) { m_dono->m_defs[size_t(m_def)].rotulo = r; }
QVariant Campo::valor() const { return m_dono->valorDef(m_def); }
QVariant Campo::valorAntigo() const { return m_dono->valorAntigoDef(m_def); }
void Campo::setValor(const QVariant &v) { m_dono->defineDef(m_def, v); }
bool Campo::isNull() const { return valor().isNull(); }
// An invalid QVariant is the way to ask for null here; the date setters use it too.
void Campo::clear() { setValor(QVariant()); }
QString Campo::asString() const
{
    QString t;
    // When the dataset can supply the text directly, building a QVariant and formatting it is
    // skipped. displayText makes the same call with true.
    if (m_dono->textoDef(m_def, false, t))
        return t;
    return ValorComoTexto(valor(), tipo());
}
void Campo::setAsString(const QString &s) { setValor(s); }

int Campo::asInteger() const
{
    const QVariant v = valor();
    if (v.isNull())
        return 0;
    // Converts from whatever type the field has, so a text field holding "12" reads as 12, while
    // one holding "abc" raises ErroBanco. Null reads as 0, so isNull() is needed to tell it from a
    // stored zero.
    return Converte(v, TipoCampo::Inteiro).toInt();
}

void Campo::setAsInteger(int v) { setValor(v); }

qint64 Campo::asLargeInt() const
{
    const QVariant v = valor();
    if (v.isNull())
        return 0;
    return Converte(v, TipoCampo::Grande).toLongLong();
}

void Campo::setAsLargeInt(qint64 v) { setValor(qlonglong(v)); }

double Campo::asFloat() const
{
    const QVariant v = valor();
    if (v.isNull())
        return 0.0;
    return Converte(v, TipoCampo::Real).toDouble();
}

void Campo::setAsFloat(double v) { setValor(v); }

vx::Fixo Campo::asFixo() const
{
    if (tipo() == TipoCampo::Fixo) {
        qint64 bruto = 0;
        // A three-way answer: above 0 the raw integer is the value, 0 means null, and below 0
        // there is no integer to be had and the ordinary path through valor() follows.
        const int r = m_dono->inteiroDef(m_def, bruto);
        if (r >= 0)
            return r > 0 ? vx::Fixo::deBruto(bruto) : vx::Fixo();
    }
    const QVariant v = valor();
    if (v.isNull())
        return vx::Fixo();
    return fixoDe(v);
}

void Campo::setAsFixo(vx::Fixo v) { setValor(QVariant::fromValue(v)); }

QDate Campo::asDate() const
{
    if (tipo() == TipoCampo::Data) {
        qint64 dia = 0;
        // The same three-way answer as in asFixo, with the integer being the Julian day.
        const int r = m_dono->inteiroDef(m_def, dia);
        if (r >= 0)
            return r > 0 ? QDate::fromJulianDay(dia) : QDate();
    }
    const QVariant v = valor();
    if (v.isNull())
        return QDate();
    return Converte(v, TipoCampo::Data).toDate();
}

// An invalid date is turned into an empty QVariant because in Qt 6 a QVariant holding an invalid
// QDate does not count as null.
void Campo::setAsDate(const QDate &d) { setValor(d.isValid() ? QVariant(d) : QVariant()); }

QDateTime Campo::asDateTime() const
{
    const QVariant v = valor();
    if (v.isNull())
        return QDateTime();
    return Converte(v, TipoCampo::DataHora).toDateTime();
}

void Campo::setAsDateTime(const QDateTime &d) { setValor(d.isValid() ? QVariant(d) : QVariant()); }

QTime Campo::asTime() const
{
    const QVariant v = valor();
    if (v.isNull())
        return QTime();
    // Works for a date and time field as well, giving its time part; null gives an invalid time.
    return Converte(v, TipoCampo::Hora).toTime();
}

bool Campo::asBoolean() const
{
    const QVariant v = valor();
    // Null reads as false, the same as a stored no.
    if (v.isNull())
        return false;
    return Converte(v, TipoCampo::Logico).toBool();
}

void Campo::setAsBoolean(bool b) { setValor(b); }

QString Campo::displayText() const
{
    const auto &d = m_dono->def(m_def);
    QString t;
    if (m_dono->textoDef(m_def, true, t))
        return t;
    // Uses the field's own format when it has one and the short date form otherwise, so this text
    // can differ from asString and is not meant to be parsed back.
    return TextoExibido(valor(), d.tipo, d.formato);
}

} // namespace vx::db
