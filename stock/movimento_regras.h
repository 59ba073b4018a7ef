#pragma once
// Stock moved by hand: entries and exits of finished product, raw material and
// miscellaneous material, the deletion of an entry or exit day row (the stock taken back
// or given back) and the definitive deletion of a stock row.
//
// Every action is one transaction (core/db/gravacao_conjunta.h): the day row, the stock row
// and the stock row's latest-day columns are written together or not at all.  Before the
// stock row is checked or changed it is locked in that transaction, so the check and the
// write it guards are one step: two stations can never both take the last unit of a slot,
// nor both give back the same exit.  A row another station changed meanwhile rolls the
// whole action back (a conflict, with the unit of work's message).
//
// The routines show nothing: each returns what became of the action (core/resultado_regra.h)
// with the message the users know (a refusal's, a conflict's, or the stock level notice
// after a done action); the forms gather what was typed, show the outcome and reset
// themselves.

#include "catalogue/regras_estoque.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vx::db {
class Conexao;
class DataSet;
}

namespace vx::estoque {

// The three kinds of stock: finished product and raw material per product, colour and
// type (size slots); miscellaneous material per product and supplier (one quantity).
enum class Familia { PA, MP, MD };

// The material a family's items are looked up as: raw material for MP, else finished
// product.
inline Material MaterialDe(Familia f)
{
    return f == Familia::MP ? Material::MateriaPrima : Material::ProdutoAcabado;
}

// The text of a column of the dataset's current row.
QString TextoDaColuna(db::DataSet *ds, const char *coluna);

// The item a movement names.  MD: codProd and codFornec; the others: product, colour and
// type (codFornec of a raw-material entry is the supplier of that entry).
struct ItemEstoque {
    QString codProd;
    QString codCor;
    QString codTipo;
    QString codFornec;
};

// What was typed: per slot with the grid (nullopt: the slot edit was left empty), else
// one quantity (slot 1, or QUANT).
struct QuantMovimento {
    bool comGrade = false;
    std::array<std::optional<Fixo>, QtSlots> porTamanho{};
    Fixo unica;
    // The same as the user typed them ("7,50"), for the refusal messages; empty: the
    // number written in its shortest form.
    std::array<QString, QtSlots> textoPorTamanho{};
    QString textoUnica;
};

// Columns of a row with the values to write, in order (numbers as Fixo, texts as QString,
// an empty QVariant writes null).
using Colunas = std::vector<std::pair<QString, QVariant>>;

// Test seams: called inside the action's transaction, after the stock row was read and
// before it is locked (aposLeitura), and between the first and the second write
// (entreGravacoes).  An exception thrown there undoes the action.
struct Ganchos {
    std::function<void()> aposLeitura;
    std::function<void()> entreGravacoes;
};

// Feito: written and committed (at times with a notice); Recusado: refused with its
// message, nothing written; Conflito: another station changed a row meanwhile, nothing
// written.

// --- Entries -----------------------------------------------------------------------------

struct Entrada {
    ItemEstoque item;
    QDate dia;
    QString prod;              // the description shown (PROD of both rows)
    QuantMovimento quant;
    Colunas estoque;           // master data of the stock row (not keys, PROD, GRADE, slots)
    Colunas linhaDia;          // further columns of the day row (PJ, FORNEC, OBS)
};

// Adds the entry to the day's entry row and to the stock row (created with the item's
// first entry); done with the stock level notice.  A negative quantity is refused, naming
// the field "quantidade"; an entry of nothing (zero, every slot empty) registers the item's
// master data and is taken.
ResultadoRegra GravaEntrada(Familia f, const Entrada &e, db::Conexao *conexao = nullptr, const Ganchos &g = {});

// --- Exits -------------------------------------------------------------------------------

struct Saida {
    ItemEstoque item;
    QDate dia;
    QString prod;
    QuantMovimento quant;
    Colunas linhaDia;          // MD: PJ, FORNEC
    QStringList nomesSlots;    // the size name of each slot for the refusal message
};

// Checks the stock slot by slot (the first short slot refuses the exit), adds the exit to
// the day's exit row and takes it from the stock row; done with a warning when the stock
// reached its minimum.  A negative quantity is refused.
ResultadoRegra GravaSaida(Familia f, const Saida &s, db::Conexao *conexao = nullptr, const Ganchos &g = {});

// --- Deleting a day row ------------------------------------------------------------------

// Deletes the live entry row CODIGO and takes its quantities out of its item's stock row
// (refused, naming the first short slot by its title in titulosSlots, when the stock is
// smaller).  comGrade: the slots are checked one by one (else slot 1 alone).
ResultadoRegra ExcluiEntrada(Familia f, int codigo, bool comGrade, const QStringList &titulosSlots,
                             db::Conexao *conexao = nullptr, const Ganchos &g = {});

// Deletes the live exit row CODIGO and gives its quantities back to the stock row.
ResultadoRegra ExcluiSaida(Familia f, int codigo, db::Conexao *conexao = nullptr, const Ganchos &g = {});

// --- Deleting a stock row ----------------------------------------------------------------

// Marks the live stock row of the item deleted (its movements stay).
ResultadoRegra ExcluiEstoque(Familia f, const ItemEstoque &item, db::Conexao *conexao = nullptr);

// --- Shared pieces -----------------------------------------------------------------------

// Table names of the family: stock, entries, exits.
QString TabelaEstoque(Familia f);
QString TabelaEntrada(Familia f);
QString TabelaSaida(Familia f);

// The size name of slot n for messages and column titles: the first series' name,
// followed by "/" and the second's when both are filled.
QString NomeTamanhoSlot(const QString &serie1, const QString &serie2);


} // namespace vx::estoque
