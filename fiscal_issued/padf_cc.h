#pragma once
// The correction letter of an issued document (PADFCC, one per document) and its
// corrections (PADFCCESPEC, at most seven), each naming one of 36 especificações: 31 fixed
// ones and five whose names the letter gives (ESPEC32 .. ESPEC36).
//
// A save or a deletion is one transaction; the document's header row is locked for it, so
// two stations cannot both pass the limit of seven.  Deleting the last correction deletes
// the letter with it; a free name no correction uses any more is cleared with the deletion.

#include "fiscal_issued/df_regras.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace vx::db {
class Conexao;
class DataSet;
}

namespace vx::df {

constexpr int MaxCorrecoes = 7;
constexpr int QtEspecificacoes = 36;
extern const char *const MsgLimiteCorrecoes;
extern const char *const EspecVazia;   // "...." shown for an unnamed free especificação

// The name of a especificação; for 32 .. 36 the letter's free name (livres[0] .. [4]).
QString NomeEspecificacao(int codigo, const QStringList &livres = {});
// "07 - Natureza da Operação"; free ones without a name read "32 - ......".
QString TextoEspecificacao(int codigo, const QStringList &livres = {});

struct CorrecaoDF {
    int codigo = 0;
    int espec = 0;
    QString obs;
};
struct CartaDF {
    QString numero;
    bool existe = false;
    int codigo = 0;
    QDate dtCarta;
    QString serie;
    QDate serieDt;
    QStringList livres{QString(), QString(), QString(), QString(), QString()};
    std::vector<CorrecaoDF> correcoes;   // by especificação and code
    bool corrige(int espec) const;
};
CartaDF LeCarta(const QString &numero, db::Conexao *conexao = nullptr);

// The letter's data as the form holds them.
struct DadosCarta {
    QString numero, serie;
    QDate serieDt;
    QStringList livres{QString(), QString(), QString(), QString(), QString()};
};
// Adds a correction (espec 1 .. 36, text up to 250 characters), creating the letter dated
// today or bringing it up to date.  A refused required field is named by the refusal (its
// widget's object name, for FormBase::Foca).
ResultadoRegra GravaCorrecao(const DadosCarta &d, int espec, const QString &texto, db::Conexao *conexao = nullptr);
// Deletes a correction by its code; the letter goes with its last one.
ResultadoRegra ExcluiCorrecao(const QString &numero, int codigo, db::Conexao *conexao = nullptr);

// The calculated fields of the corrections' dataset (Obs, EspecDescr1, EspecDescr2).
void InstalaCalculadosCarta();

} // namespace vx::df
