/*
 * Turns typed bounds into SQL conditions with a parallel list of values, and opens a statement
 * with them. A Filtro gathers both lists through condicao, where the range methods end; sqlAnd and
 * valores then go to AbreComValores, which renames the markers and binds by position. The
 * conditions must stand in the statement in the order they were added, or values land on the wrong
 * markers.
 */
#include "confirmation/rel_conf_faixa.h"

#include "core/db/dataset.h"
#include "core/usecundaria.h"

namespace vx::relconf {

QString NumeroComparavel(const QString &numero)
{
    return numero.trimmed().rightJustified(18, QLatin1Char('0'));
}

void Filtro::condicao(const QString &sql, const QVariantList &valores)
{
    condicoes_ << sql;
    valores_ << valores;
}

void Filtro::faixa(const QString &coluna, const QString &inicio, const QString &fim, TipoFaixa tipo)
{
    const QString i = inicio.trimmed(), f = fim.trimmed();
    if (tipo == TipoFaixa::Data) {
        faixaDatas(coluna, DataDigitada(i), DataDigitada(f));
        return;
    }
    auto valor = [tipo](const QString &t) -> QVariant {
        switch (tipo) {
        case TipoFaixa::Numero: return t.toLongLong();
        case TipoFaixa::NumeroTexto: return NumeroComparavel(t);
        default: return t;
        }
    };
    // Column and bound are both padded to 18 places so that text order equals number order: as
    // plain text "9" sorts after "10".
    const QString col = tipo == TipoFaixa::NumeroTexto ? QStringLiteral("lpad(trim(%1), 18, '0')").arg(coluna) : coluna;
    if (!i.isEmpty())
        condicao(col + QStringLiteral(" >= ?"), {valor(i)});
    if (!f.isEmpty()) {
        // CASA sorts after CA, so an end bound CA needs the second test to keep it; the value goes
        // in twice, once per marker.
        if (tipo == TipoFaixa::TextoPrefixo)
            condicao(QStringLiteral("(%1 <= ? or %1 starting with ?)").arg(col), {f, f});
        else
            condicao(col + QStringLiteral(" <= ?"), {valor(f)});
    }
}

void Filtro::faixaDatas(const QString &coluna, const QDate &inicio, const QDate &fim)
{
    if (inicio.isValid())
        condicao(coluna + QStringLiteral(" >= ?"), {inicio});
    if (fim.isValid())
        condicao(coluna + QStringLiteral(" <= ?"), {fim});
}

// The result begins with "and", so the statement needs a where condition of its own before it.
QString Filtro::sqlAnd() const
{
    QString r;
    for (const QString &c : condicoes_)
        r += QStringLiteral(" and ") + c;
    return r.trimmed();
}

QDate DataDigitada(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || !ValidaData(t, false))
        return QDate();
    return QDate::fromString(FormataData(t, 1, 0), QStringLiteral("dd/MM/yyyy"));
}

void AbreComValores(db::DataSet *ds, const QStringList &sql, const QVariantList &valores)
{
    ds->close();
    ds->limpaParametros();
    // The markers become named parameters, in order.
    QStringList linhas;
    int n = 0;
    for (const QString &l : sql) {
        QString s;
        bool aspas = false;
        for (const QChar c : l) {
            // A ? inside a quoted literal stays text; a doubled quote flips the flag twice and so
            // changes nothing.
            if (c == QLatin1Char('\''))
                aspas = !aspas;
            if (c == QLatin1Char('?') && !aspas)
                s += QStringLiteral(":P%1").arg(++n);
            else
                s += c;
        }
        linhas << s;
    }
    ds->setSql(linhas);
    for (int i = 0; i < valores.size(); ++i)
        ds->setParametro(QStringLiteral("P%1").arg(i + 1), valores[i]);
    ds->open();
}

} // namespace vx::relconf
