#include "catalogue/tabela_regras.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/modulos/modulo_dados.h"
#include "core/usecundaria_dados.h"

namespace vx::tabela {

namespace {

// One statement, so one transaction: the table row first (guarded by its loaded stamp and
// version);
// the items only when the table row was marked.  Returns the table rows and the items
// marked.
const char *const SQL_EXCLUI = R"(execute block (
  CODTABELA integer = ?, CARIMBO varchar(75) = ?, UDHUM_CARREGADO varchar(75) = ?, FLAG_CARREGADA integer = ?,
  COMPARA_VERSAO integer = ?, VERSAO_CARREGADA bigint = ?)
returns (TABELAS integer, ITENS integer)
as
begin
  update PATABELA set FLAG = 3, UDHUM = :CARIMBO
   where CODIGO = :CODTABELA and FLAG <> 3
     and UDHUM is not distinct from :UDHUM_CARREGADO and FLAG is not distinct from :FLAG_CARREGADA
     and (:COMPARA_VERSAO = 0 or VERSAOREG is not distinct from :VERSAO_CARREGADA);
  TABELAS = row_count;
  ITENS = 0;
  if (TABELAS = 1) then
  begin
    update PATABELAITEM set FLAG = 3, UDHUM = :CARIMBO
     where CODTABELA = :CODTABELA and FLAG <> 3;
    ITENS = row_count;
  end
  suspend;
end)";

// The engine's codes for a row that a concurrent transaction changed or holds: deadlock,
// lock conflict, update conflict, lock time-out.
bool ehConflito(const db::ErroBanco &e)
{
    switch (e.codigoGds()) {
    case 335544336L:
    case 335544345L:
    case 335544451L:
    case 335544865L:
        return true;
    default:
        return false;
    }
}

} // namespace

ResultadoRegraCom<int> ExcluiTabela(db::Conexao &conexao, int codigo, const QVariant &udhum, const QVariant &flag,
                                    const QVariant &versao)
{
    try {
        const std::vector<QVariantList> linhas = conexao.linhas(
            QString::fromLatin1(SQL_EXCLUI),
            {codigo, CarimboUDHUM(3), udhum.isNull() ? QVariant() : QVariant(udhum.toString()),
             flag.isNull() ? QVariant() : QVariant(flag.toInt()), versao.isValid() ? 1 : 0,
             versao.isNull() ? QVariant() : QVariant(versao.toLongLong())});
        const int tabelas = linhas.empty() ? 0 : linhas.front().value(0).toInt();
        if (tabelas != 1)
            return ResultadoRegra::conflito(MsgExclusaoNaoFeita());   // changed or deleted at another station
        return ResultadoRegraCom<int>::feitoCom(linhas.front().value(1).toInt());
    } catch (const db::ErroBanco &e) {
        if (!ehConflito(e))
            throw;   // not a concurrency refusal: the application's error handler reports it
        // a concurrent transaction changed or holds a row
        return ResultadoRegra::conflito(MsgExclusaoNaoFeita());
    }
}

} // namespace vx::tabela
