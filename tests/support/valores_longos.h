#pragma once
// Long real-world values for the tests that check what prints and shows is never cut: a
// company name of 60 characters, names and addresses as long as their columns, cities,
// amounts of 9.999.999,99, seven-digit numbers, December dates.  linhaLonga() makes a row
// of any table of the catalogue with every column the caller leaves out at its longest
// value of that kind.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace vx::teste::longo {

// A company's name of 60 characters.
QString empresa();
// A name, an address or a remark of exactly n characters (upper case, accented, in
// words), as a register holds them when every character is used.
QString texto(int n, int variante = 0);
// The widest amount the reports and forms take: 9.999.999,99.
inline QString quantia() { return QStringLiteral("9999999.99"); }
// A date in the month with the longest name, on two-digit days.
inline QDate data(int dia = 28) { return QDate(2025, 12, dia); }

// A row of the table: the given columns as given; every other column at the longest
// value of its kind (texts of their length, amounts of 9.999.999,99 within the column's
// precision, integers of seven digits, December dates); FLAG 1; UDHUM, columns the
// database assigns and binary columns left out.  Texts of up to 3 characters (codes,
// "Sim"/"Não", states) are left out unless given: they carry meaning.
struct Linha {
    QStringList colunas;
    QVariantList valores;
};
Linha linhaLonga(const QString &tabela, const QVariantMap &dados = {}, int variante = 0);

} // namespace vx::teste::longo
