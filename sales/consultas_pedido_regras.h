#pragma once
// What the order entry form reads, without widgets: the registers behind its lists and
// combos, a saved order with its items, and the product, colour, type, grid and unit of
// the item being prepared.  Each answer is a value; the form decides what to show.
//
// Codes are compared as the form typed them (trimmed by the caller); rows marked deleted
// (Flag 3) are never answered.

#include "core/db/fixo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace vx::vendas {

// --- Registers behind the combos ----------------------------------------------------------

// Grid codes, in code order.
QStringList CodigosGrade();
// The two series of size names (ITAMn, ATAMn), 15 each; empty names when no size row.
std::pair<QStringList, QStringList> SeriesTamanho();
// (code, description) of the sale types and of the payment forms, in description order.
QList<std::pair<int, QString>> TiposPedido();
QList<std::pair<int, QString>> FormasPagamento();

// --- Header fields --------------------------------------------------------------------------

// The client of that code and kind (PJ "Sim" / "Não"): its code and name.
std::optional<std::pair<QVariant, QString>> ClienteDoCodigo(bool pj, int codigo);
// Whether a live price table has that code.
bool TabelaExiste(int codigo);

// --- A saved order --------------------------------------------------------------------------

bool PedidoExiste(const QString &codPed);

// The header as saved; nullable columns kept as the stored value (null when empty).
struct PedidoGravado {
    QString codigo;
    QDate dtPedido;
    QVariant codVend;
    QString vend;
    Fixo comiss;
    bool pj = false;
    QVariant codCliente;
    QString cliente, obs, numOrdem;
    QVariant codPgto, codTipo, codTabela;
    bool grade = false;
    QVariant lote;
    QString pgto;
};
std::optional<PedidoGravado> LePedidoGravado(const QString &codPed);

// One live item of the order with its colour and type names.
struct ItemGravado {
    int codigo = 0;
    QString codProd, prod, codCor, cor, codTipo, tipo, grade, unid, obs;
    Fixo vrBruto, vrLiq, qtGrade, comiss;
    std::array<Fixo, 15> qt{};
};
// The order's live items in the grid's order: description, product, colour name and code,
// type name and code, grid.
std::vector<ItemGravado> LeItensGravados(const QString &codPed);

// --- The item being prepared ---------------------------------------------------------------

// A finished-product stock row with its colour and type names.
struct VarianteEstoque {
    QString codProd, prod, codCor, codTipo, unid, cor, tipo;
    bool grade = false;   // GRADE "Sim"
    Fixo vrVenda;
};
// Every stock row of the product (in the table's order).
std::vector<VarianteEstoque> VariantesDoProduto(const QString &codProd);
// The stock row of the product, colour and type.
std::optional<VarianteEstoque> VarianteDoItem(const QString &codProd, const QString &codCor, const QString &codTipo);
// The stock row's unit of the product, colour and type (null: no row, or no unit).
QVariant UnidEstoqueDoItem(const QString &codProd, const QString &codCor, const QString &codTipo);
// The stock of the product, colour and type: the sum of its slots.
Fixo EstoqueAtualDoItem(const QString &codProd, const QString &codCor, const QString &codTipo);

// The name of colour code (or of the composite colour of that code, with comCompostas).
std::optional<QString> NomeDaCor(const QString &codCor, bool comCompostas);
// The type of that code: its code as stored and its name.
std::optional<std::pair<QString, QString>> TipoDoCodigo(const QString &codTipo);
// Whether the composite colour has a definition for the grid.
bool CorCompostaNaGrade(const QString &codCor, const QString &grade);

// A grid's standard slot quantities and whether it is open (ABERTA "Sim").
struct GradePadrao {
    bool aberta = false;
    std::array<Fixo, 15> qt{};
};
// The grid of that code, its case ignored.
std::optional<GradePadrao> LeGradePadrao(const QString &grade);

// The standard unit a unit converts to ("" when none).
QString PadraoDaUnidade(const QString &unid);
// The units that convert to standard unit `padrao`, in unit order.
QStringList UnidadesDoPadrao(const QString &padrao);
// The client's weight conversions of the product and type: "MpK" (square metres to
// kilograms) and "UpK" (units to kilograms), in that order, each when registered.
QStringList ConversoesKgDoCliente(int codCliente, const QString &codProd, const QString &codTipo);

} // namespace vx::vendas
