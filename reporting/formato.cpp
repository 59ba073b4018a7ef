/*
 * Turns a QVariant into display text, with or without a format string. AplicaFormato chooses the
 * path by the value's type: numbers go to the vx number formatters, while dates and times are
 * widened to a QDateTime for FormataDataHora, which walks the format run by run. An empty format
 * takes textoSimples instead. The functions only read the constant name tables and keep no state
 * between calls.
 */
#include "reporting/formato.h"

#include "core/db/fixo.h"

#include <QDate>
#include <QTime>

namespace vx::rel {

namespace {

// Indexed by month() - 1, so January must stay first. The tables hold UTF-8 text, hence the
// fromUtf8 at each use.
const char *const MESES_CURTOS[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
const char *const MESES[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                             "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
// Monday comes first because dayOfWeek() gives 1 for Monday and 7 for Sunday.
const char *const DIAS_CURTOS[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char *const DIAS[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                            "sexta-feira", "sábado", "domingo"};

// Pads to at least two digits: 7 gives "07", 12 stays "12".
QString dois(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString textoSimples(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Through Fixo, so that a double reads the same as a Fixo of that value.
        return vx::Fixo(v.toDouble()).paraTexto();
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        break;
    }
    // Fixo gets its type id at registration, not as a constant, so it cannot be a case label
    // above.
    if (v.typeId() == qMetaTypeId<vx::Fixo>())
        return v.value<vx::Fixo>().paraTexto();
    return v.toString();
}

} // namespace

QString FormataDataHora(const QDateTime &momento, const QString &formato)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    QString r;
    bool depoisDeHora = false;
    const int n = int(formato.size());
    for (int i = 0; i < n;) {
        const QChar c = formato.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int fim = formato.indexOf(c, i + 1);
            // With no closing quote, the text runs to the end of the format; i then becomes n + 1,
            // which ends the loop.
            const int ate = fim < 0 ? n : fim;
            r += formato.mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        const QChar lc = c.toLower();
        // k counts the run of one letter regardless of case, so "MM" and "mm" are the same.
        int k = 1;
        while (i + k < n && formato.at(i + k).toLower() == lc)
            ++k;
        switch (lc.unicode()) {
        case 'd':
            if (k == 1) r += QString::number(d.day());
            else if (k == 2) r += dois(d.day());
            else if (k == 3) r += QString::fromUtf8(DIAS_CURTOS[d.dayOfWeek() - 1]);
            else r += QString::fromUtf8(DIAS[d.dayOfWeek() - 1]);
            break;
        case 'm':
            // Only "m" and "mm" can mean minutes; "mmm" and longer are month names even after an
            // hour.
            if (depoisDeHora && k <= 2) {
                r += k == 1 ? QString::number(t.minute()) : dois(t.minute());
            } else if (k == 1) {
                r += QString::number(d.month());
            } else if (k == 2) {
                r += dois(d.month());
            } else if (k == 3) {
                r += QString::fromUtf8(MESES_CURTOS[d.month() - 1]);
            } else {
                r += QString::fromUtf8(MESES[d.month() - 1]);
            }
            break;
        case 'y':
            // For 2026, "yy" gives "26"; three or more letters give the whole year.
            r += k <= 2 ? dois(d.year() % 100) : QString::number(d.year());
            break;
        case 'h':
            r += k == 1 ? QString::number(t.hour()) : dois(t.hour());
            break;
        case 'n':
            r += k == 1 ? QString::number(t.minute()) : dois(t.minute());
            break;
        case 's':
            r += k == 1 ? QString::number(t.second()) : dois(t.second());
            break;
        case 'z':
            // 7 ms gives "7" with "z" or "zz", and "007" from "zzz" on.
            r += k < 3 ? QString::number(t.msec()) : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
            break;
        default:
            r += QString(k, c);
            break;
        }
        // Separators and quoted text leave the flag as it is, while any other letter clears it:
        // "hh:mm dd/mm" at 14:05 on 9 December gives "14:05 09/12".
        if (lc == QLatin1Char('h'))
            depoisDeHora = true;
        else if (lc.isLetter())
            depoisDeHora = false;
        i += k;
    }
    if (!d.isValid() && !t.isValid())
        return QString();
    return r;
}

QString AplicaFormato(const QVariant &valor, const QString &formato)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (formato.isEmpty())
        return textoSimples(valor);
    const int tipo = valor.typeId();
    if (tipo == qMetaTypeId<vx::Fixo>())
        return valor.value<vx::Fixo>().formata(formato);
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return vx::FormataNumero(valor.toLongLong() < 0,
                                 QString::number(qAbs(valor.toLongLong())), 0, formato);
    case QMetaType::Double:
    case QMetaType::Float:
        return vx::FormataDouble(valor.toDouble(), formato);
    case QMetaType::QDate:
        // Midnight fills in the time, so hour letters in the format print zeros.
        return FormataDataHora(QDateTime(valor.toDate(), QTime(0, 0)), formato);
    case QMetaType::QDateTime:
        return FormataDataHora(valor.toDateTime(), formato);
    case QMetaType::QTime:
        // The fixed date only completes the QDateTime; it shows if the format has date letters.
        return FormataDataHora(QDateTime(QDate(1899, 12, 30), valor.toTime()), formato);
    default:
        return valor.toString();
    }
}

} // namespace vx::rel
