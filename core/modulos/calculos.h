#pragma once
// The calculated fields of the data modules' datasets, one routine per kind.  Quantities
// and money are computed in fixed point with four decimals; a source column that is empty
// (or missing from the select a form set) counts as 0, or as an empty text.

#include "core/db/dataset.h"
#include "core/db/fixo.h"

#include <optional>

namespace vx::calculos {

// a x b rounded to four decimals with an exact half going to the even neighbour, as order
// values are (2,00005 gives 2,0000; 2,00015 gives 2,0002).
Fixo MultiplicaPar(Fixo a, Fixo b);

// QtTotal = Qt1 + ... + Qt15.
void QuantidadeTotal(db::DataSet &ds);
// The same sum as an SQL expression over a row's size columns, an empty slot counting as 0:
// "coalesce(Qt1,0)+coalesce(Qt2,0)+...+coalesce(Qt15,0)"; with a table alias ("a.") each
// column is qualified by it.
QString SomaQtSql(const QString &prefixo = QString());
// The fifteen size columns as a select list, "Qt1, Qt2, ..., Qt15" (qualified as above).
QString ColunasQtSql(const QString &prefixo = QString());
// Order items: QtTotal; with valor, VrTotal = QtTotal x VrLiq (multiplicaPar); with cor, Cor = CorTipo
// when it is not blank after trimming, else CorGrade.
void CalculaItemPedido(db::DataSet &ds, bool valor, bool cor);
// Confirmations: VrExpTtl = QtExp x VrExp; VrFinal = VrLiq + QtExp x VrExp.
void PedidoConfirmado(db::DataSet &ds);
// Bills of raw material: VrTotal = Quant x VrUnit.
void CalculaComposicao(db::DataSet &ds);
// Destino = characters 5-6 of Origem + "/" + characters 1-4 (a yyyymm competence shown as
// mm/yyyy); empty when Origem is empty.
void CalculaCompetencia(db::DataSet &ds, const char *destino, const char *origem);
// Inventories: Compet from Periodo; VrTotal = Quant x Valor rounded to two decimals.
void CalculaInventario(db::DataSet &ds);
// Receivables (receber) and payables: Atraso, the days since DtVenc when Baixa is not
// "Sim" and today is after DtVenc (else empty); SDtVenc (receivables), DtVenc as shown
// when it differs from DtDoc, else "C/Apres"; VrRestCalc, Valor - VrConta with two
// decimals when Baixa is not "Sim", else 0 (receivables) or empty (payables).
// textoVencimento false leaves SDtVenc as it is, for a reader that never shows it (the
// date's text is the dearest of the three to make).
void CalculaDocumento(db::DataSet &ds, bool receber, bool textoVencimento = true);
// The same rule for one document whose values a reader already holds (a report that reads
// its rows by position and never makes the calculated fields): Atraso (nullopt: empty)
// and VrRestCalc (nullopt: empty).
std::optional<int> AtrasoDocumento(bool pago, const QDate &venc, const QDate &hoje);
std::optional<Fixo> RestanteDocumento(bool pago, bool receber, const Fixo &valor, const Fixo &conta);

} // namespace vx::calculos
