#pragma once
// The lines and duplicatas of an issued document entered by hand, written one at a time as
// the user adds or removes them, before the header exists.
//
// Every add or removal is one transaction with what it changes.  The numbering of the
// documents (df::BloqueiaNumeracao) is locked for it, as the document made from a
// confirmation locks it for its number check and commit, so the number a hand-entered document starts to
// use is reserved: the other save waits, then finds the number in use and takes the next
// one; and a hand entry that finds the number taken meanwhile by another document is
// refused.  The printed-line limit is checked under the same lock as the line it guards.

#include "core/db/fixo.h"
#include "fiscal_issued/df_regras.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vx::db {
class Conexao;
class DataSet;
}

namespace vx::df {

// --- Printed lines --------------------------------------------------------------------------

// The description cut into its five stored pieces of 50 characters, each trimmed.
QStringList PartesDescricao(const QString &descricao);
// The printed lines a line needs: 1, one per non-empty piece of its description, 4 more
// with a SUFRAMA number, 2 more for a Simples Nacional client.
int LinhasNecessarias(const QString &descricao, bool suframa, bool simples);
// The printed lines the document's stored lines use (1 each plus their non-empty pieces).
int LinhasUsadas(const QString &numero, db::Conexao *conexao = nullptr);
QString MsgLinhasExcedidas(int usadas, int necessarias, int maximo);
QString MsgItensCompletos(int itens, int maximo);

// --- A line ---------------------------------------------------------------------------------

// What the item pages hold.  Lists keep their shown entry ("0 - Nacional").
struct ItemDF {
    QString codProd, prod, descricao, codCor, codTipo, unid;
    QString cfop;   // as shown; a blank mask is empty
    QString cf, ncm;
    QString origem, tribIcms, codIcms, aTipo, iTipo, codIpi;
    Linha v;
};
// CST: the origin's first character and the taxation code (the text before " - ").
QString CSTDe(const QString &origem, const QString &tribIcms);

// The line read from a PADFITEM row (numbers as stored).
Linha LinhaDoRegistro(db::DataSet *ds);

// Why a line may not be added ("" when it may).  Checked again, under the lock, by the
// write.
struct LimiteLinhas {
    bool suframa = false, simples = false;
    int maximo = 0;   // DFEQtItem
};

// Adds the line or replaces the document's line of the same product, colour and type.
// documentoNovo: the form holds no stored header for the number (a header that appeared
// meanwhile means the number went to another document).
ResultadoRegra GravaItem(const QString &numero, const ItemDF &item, const LimiteLinhas &limite, bool documentoNovo,
                         db::Conexao *conexao = nullptr);
// Removes the line of that whole key.
ResultadoRegra ExcluiItem(const QString &numero, const QString &codProd, const QString &codCor, const QString &codTipo,
                          db::Conexao *conexao = nullptr);
int ContaItens(const QString &numero, db::Conexao *conexao = nullptr);

// --- Duplicatas -----------------------------------------------------------------------------

struct DuplicataDF {
    QString codigo;
    QDate emissao, vencimento;
    bool pj = true;
    int codCliente = 0;
    QString cliente;
    Fixo valor, jrMes;
};
// The daily interest of a duplicata: its value by the monthly rate, over 30 days.
Fixo JuroDia(Fixo valor, Fixo jrMes, int dec);
// Adds the duplicata, or alters the document's one of the same code (ignoring case).  A
// settled or partly paid duplicata is never reopened: refused with a message.  A code
// used by another document's receivable is refused too.
ResultadoRegra GravaDuplicata(const QString &numero, const DuplicataDF &d, bool documentoNovo, db::Conexao *conexao = nullptr);
// Removes the document's duplicata of that code; refused (with a message) when it is settled
// or has partial payments, which are never removed.
ResultadoRegra ExcluiDuplicata(const QString &numero, const QString &codigo, db::Conexao *conexao = nullptr);
int ContaDuplicatas(const QString &numero, db::Conexao *conexao = nullptr);
Fixo SomaDuplicatas(const QString &numero, db::Conexao *conexao = nullptr);

extern const char *const MsgNumeroTomado;

} // namespace vx::df
