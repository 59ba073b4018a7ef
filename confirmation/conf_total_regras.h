#pragma once
// The total confirmation of an order: every item with all its ordered quantities becomes
// confirmation "CT".  One transaction on the order row locked first (then the stock rows of
// its products, in the order of their keys): the checks (items
// exist, nothing of the order confirmed yet, the stock of every slot of every item), then
// the items with their stock debit, then the header; a refusal or a conflict writes
// nothing.  Two stations confirming the same order take turns, and the second finds the
// order confirmed.

#include "confirmation/conf_item_regras.h"

#include <functional>

namespace vx::confirmacao {

struct DadosConfTotal {
    QString codPed;
    bool comGrade = false;
    QString codCliente;      // feeds the unit factor
    Volumes volumes;
    QDate dia;
    // Progress of the stock check and of the writing (items done so far).
    std::function<void(int)> verificado;
    std::function<void(int)> gravado;
};

// What a total confirmation wrote: the confirmation's totals and the items of the order
// (the progress bars' maximum).
struct TotalConfirmado {
    Totais totais;
    int itens = 0;
};

// A refusal (no order, no item, items already confirmed, a product without stock) comes
// back with its message and nothing written; the form shows it, after the rollback, so no
// row waits locked for the user.  Only a row another station changed is a conflict.
ResultadoRegraCom<TotalConfirmado> ConfirmaTotal(const DadosConfTotal &d, db::Conexao *conexao = nullptr);

extern const char *const MsgSemItem;
extern const char *const MsgJaTemItemConfirmado;

} // namespace vx::confirmacao
