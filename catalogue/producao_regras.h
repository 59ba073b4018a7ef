#pragma once
// Production entered from a bill of raw materials: the quantity made of a finished product
// (in one colour and type, per size slot or as one quantity) takes its raw materials out
// of stock in proportion and puts the product into stock, with the day rows of both stocks
// (MPSAIDA, PAENT) and the day's production row of the composition (PACOMPOSENT).
//
// Consumption of an item for a quantity q made:
//   per slot (grid entry and a raw material kept per slot): slot n of the product
//     consumes slot n of the raw material, q(n) x item quantity / composition quantity,
//     to four decimals (a half going away from zero);
//   otherwise one quantity out of the raw material's slot 1: item quantity x total made /
//     composition quantity, to four decimals (a half going to the even digit).
//
// Every raw material is checked for enough stock before anything is written, and the
// writes of an entry are one transaction: a refused or failed entry leaves every table as
// it was.

#include "catalogue/regras_estoque.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace vx::producao {

using estoque::ChaveItem;

// The quantities typed: per slot (grid entry; nullopt: slot edit left empty) or one
// quantity (plain entry).
struct Quantidades {
    bool comGrade = false;
    std::array<std::optional<Fixo>, 15> porTamanho{};
    Fixo unica;
    // Sum of what was typed (the quantity produced).
    Fixo total() const;
};

// Consumption of one item (slot n at index n-1).
std::array<Fixo, 15> ConsumoPorSlot(const Quantidades &q, Fixo quantItem, Fixo quantComposicao, bool soDigitados);
Fixo ConsumoUnico(Fixo quantItem, Fixo totalProduzido, Fixo quantComposicao);

struct Lancamento {
    ChaveItem produto;   // product, colour and type as typed
    QString descricao;   // the product description shown
    Quantidades quantidades;
};

// The fields a refusal keeps the focus on; the typed fields stay.  A refusal without a
// field (or a conflict) resets the form.
extern const char *const CampoProduto;      // "EdCodProd"
extern const char *const CampoQuantidade;   // "IEdQt" (the first slot with grid)

// The whole entry; progresso(maximo, posicao) follows the two passes over the items.
// Today is the station's date.  Refused (its message, with the field to focus or none) or a
// conflict, nothing written; or done, the value holding what the form shows after it, in
// order: the raw materials that reached their minimum and then the product's stock level.
ResultadoRegraCom<QList<ResultadoRegra>> LancaProducao(const Lancamento &l,
                                                       const std::function<void(int, int)> &progresso = {});

// Size slot names for the shortage message: "ITAM", "ATAM" or both as "ITAM/ATAM".
QString NomeTamanho(const QString &serie1, const QString &serie2);

} // namespace vx::producao
