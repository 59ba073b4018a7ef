#pragma once
// Rules of the confirmations of an order (PAPEDC header, PAPEDITEMC items) shared by the
// confirmation forms, the payment dialogs and order entry: the codes and identifiers, the
// quantity still open per size slot, the unit factor, the stock debit of a confirmed item
// and its reversal, the payment guard and the opening of the payment form.
//
// The writes that a check guards run in one transaction with the check: the order row is
// locked first (so two stations taking a code or confirming the same open quantity wait
// for each other), then the stock row; a row another station changed meanwhile rolls the
// whole action back, and the rule says so (ResultadoRegra::Conflito).
//
// The rules show nothing and ask nothing: each returns its outcome (a refusal with its
// message) and the form that called it shows it.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vx::db {
class Conexao;
class GravacaoConjunta;
}

namespace vx::confirmacao {

constexpr int QtSlots = 15;
using Quantidades = std::array<Fixo, QtSlots>;

// "CT": the code of a total confirmation.
extern const char *const CodigoTotal;

// The next partial code of the order: the highest live two-digit code plus one, with a
// leading zero ("01" for the first).  nullopt after "99": there is no hundredth partial
// confirmation (the caller shows MsgLimiteParciais).
std::optional<QString> ProximoCodigoParcial(const QString &codPed, db::Conexao *conexao = nullptr);
extern const char *const MsgLimiteParciais;
// The highest live code compared as text ("CT" above every two-digit code); "" for none.
QString MaiorCodigo(const QString &codPed, db::Conexao *conexao = nullptr);
// The identifiers of the confirmations (codConf, codPed), live first then deleted, each
// group by identifier, joined by "-".
QString AbrePAPedC(const QString &codConf, const QString &codPed, bool incluiExcluidos);

// A new partial confirmation header, its code taken and written in one step: with codigo
// empty the next code, else the code typed (refused when a live confirmation has it, when
// a live "CT" exists or when it is not "01".."99").  The identifier comes from the
// generator.  When done, the code and identifier written; on a refusal (or conflict)
// nothing is written.
struct ConfirmacaoCriada {
    QString codigo;
    int id = 0;
};
ResultadoRegraCom<ConfirmacaoCriada> CriaConfirmacaoParcial(const QString &codPed, const QString &codigo,
                                                            const QDate &dtConf, db::Conexao *conexao = nullptr);

// The item a confirmation takes quantities of.
struct ItemConf {
    QString codPed, codProd, codCor, codTipo, grade;
};
// Open quantity per slot of the order item: its ordered quantity minus what the live
// confirmations other than exceptoConf confirmed of it (with comGrade, of the same grid).
Quantidades QtAberta(const ItemConf &item, const Quantidades &pedido, bool comGrade, const QString &exceptoConf,
                     db::Conexao *conexao = nullptr);

// The unit factor: 1 with the grid; else the stock units in one order unit (1 for equal
// units); refused, with the reason for the user, when there is none.
ResultadoRegraCom<Exato> FatorUnidade(bool comGrade, const QString &codCliente, const QString &codProd, const QString &codTipo,
                    const QString &unidEstoque, const QString &unidItem);

// Whether confirmations debit the stock under the current settings.
bool ConfirmacaoBaixaEstoque();

// A confirmed item to write: the confirmation (header code and identifier), the item's
// key and descriptive columns, the quantities per slot (slot 1 only without grid), and
// the unit factor of the stock debit.
struct ItemConfirmado {
    QString codConf;
    int idConf = 0;
    ItemConf item;
    QString prod, unid;
    Fixo vrBruto, vrLiq;
    Quantidades qt{};
    Exato fator = Exato(1);
    std::optional<Fixo> qtGrade;     // copied from the order item by the total confirmation
    std::optional<double> pesoReal;  // the actual weight typed in a partial confirmation
};
// Adds the item to the confirmation: in one transaction, the order row locked, the open
// quantity read again (with the grid a slot above it is refused; without it acimaDoAberto
// says whether the user accepted more), the stock row locked and tested when the debit
// applies, then the item row, the stock debit and the day exit row written together.
ResultadoRegra GravaItemConfirmado(const ItemConfirmado &ic, bool comGrade, const QDate &dia, bool aceitaAcimaDoAberto = false,
                                   db::Conexao *conexao = nullptr);
// The same inside a set of writes the caller owns (one user action writing more rows):
// the refusal with its message; a row changed by another station throws
// db::RegistroAlterado; the caller commits or rolls back.
ResultadoRegra GravaItemConfirmadoEm(db::GravacaoConjunta &g, const ItemConfirmado &ic, bool comGrade, const QDate &dia,
                                     bool aceitaAcimaDoAberto = false);
// The items of a confirmation of a whole order (the total one) inside its set of writes: the
// caller holds the order row and read its items, none of them confirmed yet, so each item
// asks exactly what the order holds and its row is written without the checks of an item
// added alone.  Then, when the confirmation debits the stock, the stock rows: taken last and
// in the order of their keys (two confirmations sharing products queue on the first shared
// row instead of each holding a row the other waits for), each one debited of all its items
// together with today's exit row in one statement, which holds it until the commit (a row
// another station holds is waited for, db::GravacaoConjunta::linhasEmFila).  A product the
// stock does not cover refuses, naming the first item in the order's sequence that goes
// beyond it, as the items confirmed one by one would; the rows written are undone then.  A
// row changed by another station throws db::RegistroAlterado; the caller commits or rolls
// back.  Every refusal but the stock's is ConfereQuantidadesNegativas's, checked first.
ResultadoRegra GravaItensConfirmadosEm(db::GravacaoConjunta &g, const std::vector<ItemConfirmado> &itens, bool comGrade,
                                       const QDate &dia);
// The items of a whole order confirmed at once: the open quantity of each item is what the
// order holds of its key (nothing of the order is confirmed), so a negative quantity is all
// the check of an item added alone could refuse.
ResultadoRegra ConfereQuantidadesNegativas(const std::vector<ItemConfirmado> &itens, bool comGrade);
void ExcluiItemConfirmadoEm(db::GravacaoConjunta &g, int codigoItem, bool comGrade, const Exato &fator, const QDate &dia);
// Removes a confirmed item (row CODIGO of PAPEDITEMC) and gives its quantities back to
// the stock (the day exit row reduced when it exists), in one transaction.
ResultadoRegra ExcluiItemConfirmado(int codigoItem, bool comGrade, const Exato &fator, const QDate &dia,
                                    db::Conexao *conexao = nullptr);

// --- Payment ---------------------------------------------------------------------------------

// The payment guard: done when the payment of the sale (codConf of codPed, "PD" the order;
// ladoPedido when called from order entry) may be (re)done; else refused with a warning
// naming the settled or partly paid receivable or the returned, cleared or repassed
// cheque.  Leaves FModuleDoc's receivable and cheque datasets on the sale's linked rows.
ResultadoRegra VerificaPgtoVinc(const QString &codConf, const QString &codPed, bool ladoPedido);
// Opens the payment form of the sale (through the services registry); refused (a warning)
// only when the confirmation already has a fiscal document.
ResultadoRegra GeraRecVinc(const QString &codConf, const QString &codPed, bool ladoPedido);

// --- Commission and client targets -------------------------------------------------------------

// The commission rate for the scheme tipoComiss (FModulePA->IBDSFuncion on the salesperson).
Fixo TaxaComiss(const QString &compet, const QString &tipoComiss, int tipoCalc, Fixo valor, const QString &codProd,
                const QString &codCor, const QString &codTipo);
// The value after the client's target discount of the month of data (dd/mm/yy or
// dd/mm/yyyy); unchanged outside scheme "002" or without a target row.
Fixo DescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data, Fixo valor);
bool TemDescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data);

} // namespace vx::confirmacao
