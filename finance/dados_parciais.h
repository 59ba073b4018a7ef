#pragma once
// The partial-payment datasets of the money movement: IBDSRecPC (partial payments of
// receivables, with their receivable's type, due date, values, state and salesperson) and
// IBDSPagPC (partial payments of payables, joined to the payable of their number and their
// supplier).  Read-only, each on a transaction of its own that starts when it opens and is
// rolled back when it closes; made for one build of the report and freed after it.

#include "core/modulos/modulo_dados.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace vx {

class DadosParciais : public ModuloDados
{
public:
    // On the connection of the data modules (or another one).
    explicit DadosParciais(db::Conexao *conexao = nullptr);

    db::DataSet *IBDSRecPC = nullptr;
    db::DataSet *IBDSPagPC = nullptr;
    db::Transacao *IBTrRecPC = nullptr;
    db::Transacao *IBTrPagPC = nullptr;

    // The partial payments dated in the range (of one salesperson's receivables when
    // given), in order of document and date.  Columns: CodDoc, Data, Valor, Tipo, DtVenc,
    // VrLiq, VrDoc, VrConta, Baixa, then CodVend and Vend (receivables) or CodFornec and
    // Fornec (payables).
    void abreRecPC(const QDate &inicial, const QDate &final_, std::optional<int> codVend = std::nullopt);
    void abrePagPC(const QDate &inicial, const QDate &final_);

    // The datasets' statements (":INICIAL", ":FINAL" and, by salesperson, ":CODVEND"), for a
    // reader that reads the same rows in place.
    static QStringList SqlRecPC(bool porVendedor);
    static QStringList SqlPagPC();

    // Every row of an open dataset, its columns in select order.
    static std::vector<QVariantList> linhas(db::DataSet *ds);
};

} // namespace vx
