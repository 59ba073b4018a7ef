#pragma once
// Long real-world values for the tests that check what prints and shows is never cut: a
// company name of 60 characters, names and addresses as long as their columns, cities,
// amounts of 9.999.999,99, seven-digit numbers, December dates.  LinhaLonga() makes a row
// of any table of the catalogue with every column the caller leaves out at its longest
// value of that kind.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace vx::db {
class Conexao;
}
namespace vx::rel {
struct Documento;
}

namespace vx::teste::longo {

// A company's name of 60 characters.
QString EmpresaLonga();
// A name, an address or a remark of exactly n characters (upper case, accented, in
// words), as a register holds them when every character is used.
QString TextoLongo(int n, int variante = 0);
// The widest amount the reports and forms take: 9.999.999,99.
inline QString Quantia() { return QStringLiteral("9999999.99"); }
// A date in the month with the longest name, on two-digit days.
inline QDate DataDoTeste(int dia = 28) { return QDate(2025, 12, dia); }

// A row of the table: the given columns as given; every other column at the longest
// value of its kind (texts of their length, amounts of 9.999.999,99 within the column's
// precision, integers of seven digits, December dates); FLAG 1; UDHUM, columns the
// database assigns and binary columns left out.  Texts of up to 3 characters (codes,
// "Sim"/"Não", states) are left out unless given: they carry meaning.
struct Linha {
    QStringList colunas;
    QVariantList valores;
};
Linha LinhaLonga(const QString &tabela, const QVariantMap &dados = {}, int variante = 0);
// The given values of a row, with every amount column of the table left out at 0.
QVariantMap ValoresSemMontantes(const QString &tabela, const QVariantMap &dados);
// Inserts that row through the connection.
void Insere(db::Conexao &c, const QString &tabela, const QVariantMap &dados = {}, int variante = 0);

// The codes and numbers a document prints cut: every text of the pages that is the start
// of one of the whole values but not all of it (a box that keeps the characters it has
// room for shows a code's first characters only).  One line each ("página 2: SND-1234").
QStringList Cortados(const rel::Documento &d, const QStringList &inteiros);

} // namespace vx::teste::longo
