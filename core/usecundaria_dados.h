#pragma once
// Common routines that write records and ask the database for values: the record write
// routine InsModDel, the audit stamp UDHUM that the data modules' events call, the next
// code, the row counter, the generators and the server's clock.  The last five share the
// scratch dataset FModule->IBDSMaiorValor: what it holds is valid only until the next use
// by anyone, so a caller walking its rows must not call any of them meanwhile.
//
// Also the process-wide values of the logged-in session.

#include "core/db/dataset.h"
#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "core/usecundaria.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace vx {

// ---------------------------------------------------------------------------------------
// Process-wide values

// User name of the logged-in user (set by the login); part of every stamp.
extern QString UsuarioAtual;
// The logged-in user has full access (set by the login).
extern bool Administrador;
// The application title followed by " - " (window captions).
extern QString PrefixoTitulo;
// Size-grid mode copied from CONTROLE.GRADE at login: "Sim", "Two" or anything else.
extern QString ModoGrade;

// ---------------------------------------------------------------------------------------
// Records

// Locates the row of DataSet whose columns Campos (names separated by ";") equal Valores
// (separated by ";", at most ten; letter case ignored, whole values) and leaves the
// dataset as Modo asks: "A" edit when found, else append; "I" append, refused when found;
// "M" edit, refused when not found; "D" delete, refused when not found (any letter case).
// The dataset's transaction is ended (rollback) and the dataset reopened with its current
// select text before the search.  True when the dataset was left as asked (the caller then
// fills the columns and posts); false after a message.  A delete that finds the row
// changed at another station is refused too (the data module told the user).
bool InsModDel(db::DataSet *DataSet, const QString &Campos, const QString &Valores, const QString &Modo);

// The row a register form loaded when the user started editing: its stamp (UDHUM, FLAG) and
// the values of its table's own columns, or "no row" when the form found none (a new
// record).  A save reads the row again and compares it with this, so that a change or a
// delete made at another station while the user was editing is never overwritten.  The
// values are compared as well as the stamp because two saves by the same user name within
// one minute leave equal stamps.  The comparison and the guarded update run in the same
// snapshot transaction, so a station that commits in between makes the update fail too.
class LinhaCarregada
{
public:
    LinhaCarregada() = default;   // nothing loaded: no comparison
    // The dataset's current row; "no row" when it is closed or empty.
    static LinhaCarregada de(const db::DataSet &ds);
    static LinhaCarregada nenhuma();
    bool definida() const { return m_estado != Estado::Indefinida; }
    bool existe() const { return m_estado == Estado::Linha; }
    void limpa() { *this = LinhaCarregada(); }
    // True when the dataset's current row (achou) or its absence (!achou) is still what was
    // loaded; always true when nothing was loaded.
    bool confere(db::DataSet &ds, bool achou) const;
    // A column's loaded value (invalid when the row or the column was not loaded).
    QVariant valor(const QString &coluna) const;

private:
    enum class Estado { Indefinida, Nenhuma, Linha };
    Estado m_estado = Estado::Indefinida;
    QStringList m_colunas;
    QVariantList m_valores;
};

// InsModDel for a form that loaded the row earlier: after the search, the row found (or not
// found) must still be Carregada; otherwise the user is told that another station changed
// or deleted it ("A"/"M": the alteration was not saved; "D": the delete was not done) and
// false comes back with the dataset showing the row as it stands now.  A row that is gone
// in "M" or "D" gets the mode's usual refusal; in "A" it is never appended again.
bool InsModDel(db::DataSet *DataSet, const QString &Campos, const QString &Valores, const QString &Modo,
               const LinhaCarregada &Carregada);
// InsModDel for the rules: the same search and the same dataset state, with the message
// InsModDel shows returned instead (a refusal; a conflict for a row changed or deleted at
// another station, or for a delete the data module refused, which told the user itself).
ResultadoRegra PreparaLinha(db::DataSet *DataSet, const QString &Campos, const QString &Valores, const QString &Modo,
                            const LinhaCarregada &Carregada = LinhaCarregada());

// For a save that reads its row again by itself: true when the dataset's current row (none
// when it is empty) is still Carregada; otherwise the data modules' message and false.
bool ConfereLinhaCarregada(db::DataSet *DataSet, const LinhaCarregada &Carregada);

// The stamp and version of the row a form loaded, which a rule compares with the row as it
// stands when it writes (a stamp alone, from a caller that has no version, matches only a
// row that has none).
struct CarimboLido {
    QString udhum;
    QVariant versao;
    CarimboLido() = default;
    CarimboLido(const QString &u, const QVariant &v = QVariant()) : udhum(u), versao(v) {}
    // The dataset's current row.
    static CarimboLido de(const db::DataSet &ds);
    // The dataset's current row has this stamp and version.
    bool confere(const db::DataSet &ds) const;
};

// The version of the dataset's current row (the column every guarded table has, kept by the
// database at each change; null when the select does not read it or the row was written
// before the column existed).  A rule that names the row a form loaded by its stamp
// compares this too, so that two changes by the same user within one minute are told apart.
QVariant VersaoDaLinha(const db::DataSet &ds);
// The same version: both null, or equal.
bool MesmaVersao(const QVariant &a, const QVariant &b);

// The audit stamp of the current row.  Tipo 1 (after insert) and 2 (after edit): UDHUM :=
// the stamp, Flag := Tipo.  Tipo 3 (before delete): cancels any pending change, puts the
// row into edit, stamps it with Flag 3 and posts.  Any other Tipo: a message, nothing done.
void UDHUM(db::DataSet *DataSet, int Tipo);
// The plain text of a stamp made now: the user (filled with blanks to 10 characters, a
// longer name kept whole), the date as yyyymmdd and the time as hh:mm, separated by blanks.
QString TextoPlanoUDHUM();
// The stamp made now, enciphered under the type digit and the program's internal name
// (53 characters for a user name of up to 10).
QString CarimboUDHUM(int Tipo);

// ---------------------------------------------------------------------------------------
// Codes and counts (SQL fragments: Campo, Tabela and Condicao are written by the program,
// never typed by the user; Condicao is a condition without "where", empty for none)

// The highest value of Campo in Tabela.  Bruto: the value as text (empty when the table is
// empty); otherwise the value compared as an integer, "0" when none, plus 1 with
// Incrementa, filled with zeros to Digitos characters.  A server error: refused with the
// message "Falha na localização do valor máximo.", shown by nobody here (for the rules).
ResultadoRegraCom<QString> MaiorValor(const QString &Campo, const QString &Tabela, const QString &Condicao = QString(),
                                      bool Bruto = false, bool Incrementa = true, int Digitos = 0);
// MaiorValor for the forms: a server error shows its message and gives "".
QString BuscaMaiorValor(const QString &Campo, const QString &Tabela, const QString &Condicao = QString(),
                        bool Bruto = false, bool Incrementa = true, int Digitos = 0);
// Number of rows; a server error gives a message and 0.
int ContaRegistros(const QString &Tabela, const QString &Condicao = QString());
// Advances the generator (outside every transaction) and gives its new value; an unknown
// generator (or a server error) is refused with "Falha na atualização do gerador de ID.",
// shown by nobody here (for the rules).
ResultadoRegraCom<QString> AvancaGerador(const QString &Gerador, int Incremento = 1);
// AvancaGerador for the forms: a failure shows its message and gives "0".
QString IncGerador(const QString &Gerador, int Incremento = 1);

// ---------------------------------------------------------------------------------------
// The server's clock

// The server's date ("dd/mm/yy", Modo 1), time ("hh:mm:ss", Modo 2) or both separated by
// a blank (any other Modo).
QString DataHoraServidor(int Modo = 0);
// True when the server's date is today's local date and the clocks differ by at most ten
// minutes (fractions of a second ignored); otherwise an error message and false.
bool ConfereDataHoraServidor();
// Tests: replaces what the server answers for its date and time (the query still runs);
// an empty function restores the server's answer.
void InstalaDataHoraServidor(std::function<QDateTime()> fonte);

// ---------------------------------------------------------------------------------------
// What a rule is given, checked as its form checks it.  A rule may be called by other code
// than its form; it refuses what the form's fields never let through, before anything is
// written, with the message the fields' checks give.  Each check shows nothing: it returns
// done when the value passes, else the refusal (an error, no field) for the rule to return.

// A date that is missing or not a calendar date: "Data inválida." (as ValidaData).
ResultadoRegra DataNaRegra(const QDate &data);
// A number below zero, which the numeric fields do not take: "O número informado não é um
// real válido." (as ValidaReal).
ResultadoRegra NaoNegativoNaRegra(const Fixo &valor);
// A text longer than its column (TABELA.COLUNA of the catalogue) holds, where the field
// stops typing: "Texto informado maior que o campo permite.  Gravação negada.".
ResultadoRegra CabeNaColuna(const QString &tabela, const QString &coluna, const QString &texto);
// A number its column (TABELA.COLUNA of the catalogue, core/schema/faixa_coluna.h) cannot
// hold, where the field refuses it: "Valor informado maior que o campo permite.  Gravação
// negada.".
ResultadoRegra ValorNaColuna(const QString &tabela, const QString &coluna, const Fixo &valor);

// ---------------------------------------------------------------------------------------

// A text as an SQL string literal: in single quotes, each quote doubled.
QString AspasSql(const QString &Texto);
// An integer code as SQL: the digits as they are when Texto is an integer, else quoted
// (so that no typed text can change the statement).
QString InteiroSql(const QString &Texto);

} // namespace vx
