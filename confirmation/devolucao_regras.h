#pragma once
// Returned items of a confirmation (PAPEDITEMD) and the cancellation of a whole
// confirmation: each one transaction on the order row locked first, so a refusal or a
// conflict with another station leaves everything as it was.

#include "confirmation/conf_item_regras.h"

#include <QStringList>

#include <functional>

namespace vx::confirmacao {

struct Devolucao {
    QString codConf, codPed;
    bool comGrade = false;
    QString codCliente;                  // feeds the unit factor
    QString codProd, codCor, codTipo, grade;
    Quantidades qt{};                    // returned per slot (slot 1 alone without grid)
    QStringList nomesTamanho;            // the slots' names, for the messages
};
// Takes the returned quantities out of the confirmed item (the whole item when every slot
// is returned), adds them to the returned row of the item, gives them back to stock and
// the confirmation day's exit row when the confirmation debited stock, and rewrites the
// header's totals.  Refusals show their message after the rollback.
ResultadoRegra Devolve(const Devolucao &d, db::Conexao *conexao = nullptr);

struct Cancelamento {
    QString codConf, codPed;
    bool comGrade = false;
    QString codCliente;
    std::function<void(int)> verificado, cancelado;   // progress (items done)
};
// Cancels the confirmation: its linked receivables and cheques deleted (refused with
// nothing deleted when one moved on), every item's quantities given back to stock and
// the day's exit row when it debited stock, the items and the header deleted.
ResultadoRegra CancelaConfirmacao(const Cancelamento &c, db::Conexao *conexao = nullptr);

} // namespace vx::confirmacao
