#pragma once
// Conditions of the confirmation, commission and target reports built from what the user
// typed in their dialogs.  Every typed bound goes to the database as a parameter, never as
// text of the statement.  Order numbers are compared as numbers (10 to 20 never takes
// order 100), names by prefix (the end bound takes every name that begins with it).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace vx::db {
class DataSet;
}

namespace vx::relconf {

enum class TipoFaixa {
    Numero,          // an integer column
    NumeroTexto,     // a text column holding a number (order numbers)
    Texto,           // text compared as typed
    TextoPrefixo,    // text; the end bound takes every value that begins with it
    Data
};

// Conditions joined by "and", each written with "?" markers, and their values in order.
class Filtro {
public:
    // Adds the range on coluna; an empty bound leaves that side open.
    void faixa(const QString &coluna, const QString &inicio, const QString &fim, TipoFaixa tipo);
    void faixaDatas(const QString &coluna, const QDate &inicio, const QDate &fim);
    // Adds a condition with its values.
    void condicao(const QString &sql, const QVariantList &valores = {});

    bool vazio() const { return condicoes_.isEmpty(); }
    // "and c1 and c2 ..." (empty when there is none).
    QString sqlAnd() const;
    const QVariantList &valores() const { return valores_; }

private:
    QStringList condicoes_;
    QVariantList valores_;
};

// The digits of an order number as the text compares (18 places, zeros in front).
QString NumeroComparavel(const QString &numero);

// A date typed "dd/mm/yy" or "dd/mm/yyyy" (the year window of the common routines); a null
// date when empty or not a date.
QDate DataDigitada(const QString &texto);

// Opens ds on sql whose "?" markers take valores in order.
void AbreComValores(db::DataSet *ds, const QStringList &sql, const QVariantList &valores);

} // namespace vx::relconf
