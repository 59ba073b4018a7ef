#pragma once
// Confirmations of raw-material purchase orders (MPPEDC header, MPPEDITEMC items): the
// total confirmation "CT" copies every item of the order; partial confirmations "01",
// "02", ... record one delivery each.  With CONTROLE.MPConfBaixa "Sim" every confirmed
// quantity also goes into the day's raw-material entry row of the supplier (MPENT) and
// into the stock row (MPESTOQUE).
//
// Every user action is one transaction with the order row (number and supplier) locked
// first: the checks, the confirmation rows, the entry and stock rows land together or not
// at all, and two stations never both confirm an order totally nor both start the same
// partial confirmation.  Removing a confirmed item takes its quantities back on the day's
// entry row (created when missing), as a reduced quantity does.
//
// The routines show nothing: each returns its outcome (core/resultado_regra.h), a refusal
// with the message the users know, and the form shows it.

#include "core/db/fixo.h"
#include "purchasing/pedido_mp_regras.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace vx::db {
class Conexao;
}

namespace vx::confmp {

using pedidomp::QtSlots;
using Quantidades = std::array<Fixo, QtSlots>;

// True when the settings ask confirmations to post raw-material stock.
bool BaixaEstoque();

// The highest confirmation code of the order (raw text, "CT" above the numbers); empty
// when there is none.
QString UltimaConfirmacao(const QString &codPed, int codFornec);
// The next partial code: the highest numeric code plus 1, two digits ("01" for the first).
QString ProximaConfirmacao(const QString &codPed, int codFornec);

// The quantity still open per slot: the order item's less what the other confirmations of
// the order hold of that product, colour and type.
Quantidades QuantidadeAberta(const QString &codPed, int codFornec, const QString &codConf, const QString &codProd,
                             int codCor, int codTipo);

// --- Total confirmation --------------------------------------------------------------------

struct DadosConfTotal {
    QString codPed;
    int codFornec = 0;
    QDate dia;
    std::function<void(int)> verificado;   // progress of the stock check
    std::function<void(int)> gravado;      // progress of the writing
    // Test seam: after the order row was locked.
    std::function<void()> aposBloqueio;
};

// The outcome with the number of items of the order (the progress bars' maximum; 0 when
// it has none).
ResultadoRegraCom<int> ConfirmaTotal(const DadosConfTotal &d, db::Conexao *conexao = nullptr);

extern const char *const MsgSemItem;
extern const char *const MsgJaTemItemConfirmado;
extern const char *const MsgSemEstoque;

// --- Partial confirmation ------------------------------------------------------------------

struct ItemParcial {
    QString codConf;
    QString codPed;
    int codFornec = 0;
    QString fornec;
    bool pj = true;
    bool comGrade = false;
    // True when the form opened the code as a new confirmation: refused when another
    // station has meanwhile written a confirmation of that code.
    bool nova = false;
    QString codProd;
    QString prod;
    int codCor = 0;
    int codTipo = 0;
    Fixo vrBruto;
    Fixo vrLiq;
    // With the grid an empty or zero slot keeps the stored quantity; without it slot 1 is
    // the quantity (0 included).
    std::array<std::optional<Fixo>, QtSlots> qt{};
    QDate dia;
};

// Adds or changes the item of the confirmation, posting the difference to the day's entry
// row and the stock row when the settings ask.  Done with a warning when the stock reached
// its maximum.  Refused (a warning) by a total confirmation, a code taken meanwhile or a
// linked fiscal document; refused (an error) without a stock row or an order item.
ResultadoRegra GravaItemParcial(const ItemParcial &it, db::Conexao *conexao = nullptr);

// Removes the item of the confirmation; with posting, its quantities leave the stock row
// and go, subtracted, into the day's entry row of the supplier.
ResultadoRegra EliminaItemParcial(const ItemParcial &it, db::Conexao *conexao = nullptr);

// The lock message of a confirmation linked to a fiscal document.
QString MsgConfirmacaoComDF(const QString &codPed, const QString &codConf, const QString &codDF);
// "Produto : ... Item não informado no pedido".
QString MsgItemForaDoPedido(const QString &codProd, const QString &prod, const QString &codCor, const QString &cor,
                            const QString &codTipo, const QString &tipo);
extern const char *const MsgConfirmacaoTomada;

} // namespace vx::confmp
