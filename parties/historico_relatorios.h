#pragma once
// The history reports, printed from the datasets of the report data module FModuleRel
// that their dialogs select (and the client dataset FModulePA->IBDSCliente):
//
//   TFRClHist    "Histórico do Cliente": one client; its orders with their items, its
//                receivables with their partial payments, its received cheques, each
//                section with its totals.  Sintetico shrinks the client block to the
//                code and name.
//   TFRFuncHist  "Histórico do Vendedor": every client of a salesperson that has a
//                receivable or cheque in the selection, each on a page of its own, with
//                the client's totals; a summary line when no client has any.
//
// A section whose dataset is closed or holds no row takes no space.  Receivable rows show
// the delay in days (not settled: today - due date; settled: payment date - due date;
// negative when early) and the remainder (not settled: value - amount received on account;
// settled: 0).  Under each receivable its partial payments are listed.  Totals are kept
// in fixed point and zeroed at every preparation (per client in the salesperson history).

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>
#include <QList>

namespace vx {

namespace db {
class DataSet;
}

namespace rel {
class Banda;
class SubDetalhe;
} // namespace rel

// What both histories print the same way: the client block, the receivables with their
// partial payments and the cheques, with their totals.
class HistoricoRelatorio : public rel::TFRPadraoRel
{
    Q_OBJECT
public:
    // The period line ("Período : 01/05/24 à Final").
    void definePeriodo(const QString &periodo);

    struct TotaisRec {
        int quantidade = 0;
        Fixo liquido, pago, conta, restante;
    };
    struct TotaisCh {
        int quantidade = 0;
        Fixo total, pago, aberto;
    };
    const TotaisRec &totaisRec() const { return rec_; }
    const TotaisCh &totaisCh() const { return ch_; }

    rel::Banda *QRBndCliente = nullptr;
    rel::SubDetalhe *QRSubDetRec = nullptr;
    rel::SubDetalhe *QRSubDetRecPC = nullptr;
    rel::SubDetalhe *QRSubDetRCh = nullptr;

    // The delay of a receivable in days: not settled, from its due date to today; settled,
    // from its due date to its payment.  Empty when a date is missing.
    static QString atraso(const QDate &hoje, bool baixado, const QDate &vencimento, const QDate &pagamento);

protected:
    HistoricoRelatorio(QObject *dono, const QString &nome, const QString &titulo);

    // The client block as the detail band (comVendedor: with the salesperson's code and
    // name); its elements other than the client's code and name go to extrasCliente_.
    void criaBlocoCliente(bool comVendedor);
    // The receivable and cheque sections under the detail level; chequeCompleto gives the
    // cheques the paid and open totals too.
    void criaSecoesDocumentos(bool chequeCompleto);
    void criaSecaoRecebimentos(db::DataSet *rec, db::DataSet *pc);
    void criaSecaoCheques(db::DataSet *ch, bool chequeCompleto);
    void zeraTotaisDocumentos();

    QString periodo_;
    TotaisRec rec_;
    TotaisCh ch_;
    QList<QObject *> extrasCliente_;  // hidden in the synthetic client block
    double alturaCliente_ = 0;
};

class TFRClHist : public HistoricoRelatorio
{
    Q_OBJECT
public:
    explicit TFRClHist(QObject *dono = nullptr);

    // Only the client's code and name in the client block.
    bool Sintetico = false;

    struct TotaisPed {
        int quantidade = 0;
        Fixo bruto, liquido;
    };
    const TotaisPed &totaisPed() const { return ped_; }

    rel::SubDetalhe *QRSubDetPedido = nullptr;
    rel::SubDetalhe *QRSubDetItem = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    TotaisPed ped_;
};

class TFRFuncHist : public HistoricoRelatorio
{
    Q_OBJECT
public:
    explicit TFRFuncHist(QObject *dono = nullptr);

    // Clients printed (those with a document in the selection).
    int QtClienteImpresso = 0;

    rel::SubDetalhe *QRSubDetTotalCliente = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    bool clienteComDocumentos() const;
    bool clienteAtual_ = false;
};

} // namespace vx
