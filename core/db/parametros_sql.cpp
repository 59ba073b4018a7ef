#include "core/db/parametros_sql.h"

#include <QRegularExpression>

namespace vx::db {

namespace {

bool inicioNome(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool parteNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Where the parameters of an "execute block" end: after its input list, or at its start when
// it has none; the text's end for any other statement.
int fimDosParametros(const QString &sql)
{
    static const QRegularExpression bloco(QStringLiteral("^\\s*execute\\s+block\\s*(\\()?"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = bloco.match(sql);
    if (!m.hasMatch())
        return int(sql.size());
    if (!m.hasCaptured(1))
        return int(m.capturedEnd());
    // The input list's closing parenthesis (its types have parentheses of their own).
    int nivel = 0;
    for (int i = int(m.capturedStart(1)); i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int fim = sql.indexOf(c, i + 1);
            if (fim < 0)
                break;
            i = fim;
        } else if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')') && --nivel == 0) {
            return i + 1;
        }
    }
    return int(sql.size());
}

} // namespace

SqlPosicional TraduzParametros(const QString &sql)
{
    SqlPosicional r;
    r.sql.reserve(sql.size());
    const int n = fimDosParametros(sql);
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Up to the closing quote; a doubled quote is part of the text.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            r.sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            r.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            r.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && inicioNome(sql[i + 1])) {
            int j = i + 1;
            while (j < n && parteNome(sql[j]))
                ++j;
            r.nomes << sql.mid(i + 1, j - i - 1).toUpper();
            r.sql += QLatin1Char('?');
            i = j;
        } else {
            r.sql += c;
            ++i;
        }
    }
    r.sql += QStringView(sql).mid(i);
    return r;
}

} // namespace vx::db
