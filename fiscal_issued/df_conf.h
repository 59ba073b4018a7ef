#pragma once
// The fiscal document made from an order confirmation: one line per product, colour and
// type of the confirmed items with the fiscal data of the finished-product stock, the
// header's sums and totals, the duplicatas, the header and the confirmation's link to the
// document, written in one transaction.
//
// Everything is read, computed and written under the number proposed before the number is
// taken; the numbering is then locked (df::BloqueiaNumeracao) for the check of the number
// and the commit alone, so two stations saving at once wait for each other only that long.
// The second, finding its number taken meanwhile, moves what it wrote to the next free one
// (one command) instead of keeping a second document under it or failing.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace vx::db {
class Conexao;
}

namespace vx::df {

// What the form holds when "Gravar" is pressed.  Coded lists keep their shown entry
// ("03 - Saída de mercadoria"); radio groups their index.
struct DadosDFConf {
    QString numero;
    QString operacao = QStringLiteral("03 - Saída de mercadoria");
    QString modelo, cgfSubst;
    QString cfop1, cfop2, cfop3, cfop4;   // as shown ("5.101"; a blank mask is empty)
    QString cfopDescr;
    QDate dtEmissao, dtSaida;
    QString hsSaida;
    int fatura = 0;
    // Page "Produto e Duplicata"
    QString origem, tribIcms, codIcms;
    int qtParc = 1, prazo1 = 0, prazoRest = 0;
    Fixo jrMes;
    // Page "Totalização do Doc. Fiscal"
    Fixo vrFrete, vrSeguro, vrOutras;
    int descPorc = 0;   // 0 "Sim" the discount is typed as a percentage, 1 "Não" as a value
    int descAliq = 0;   // 0 "Sim" the discount reduces the bases, 1 "Não"
    Fixo descont, vrDescont;
    // Page "Transporte"
    int qtVol = 0;
    QString especie, marca, numeroVol;
    Fixo pesoBruto, pesoLiq;
    int frete = 0, trTipo = 0;
    QString trIdent, transp, trEnder, trPlaca, trUfVeic, trCidade, trUf;
    // Page "Dados Adicionais"
    QString refMotivo, refObs, situacao, obs;
};

// Points a test uses to act between the steps of a save.
struct GanchosDFConf {
    std::function<void()> aposLeitura;   // everything read and computed, nothing written yet
    std::function<void()> aposEscrita;   // the document written under the number proposed, the numbering not taken
    // the document written, the numbering locked and the number settled, nothing committed
    std::function<void()> aposReserva;
};

// The Simples Nacional credit (value, rate) the user typed; asked only when it applies.
using PedeSimples = std::function<std::pair<Fixo, Fixo>()>;

// Saves the document of confirmation codConf of order codPed.  A number already used when
// the save begins is replaced in d.numero by the next free one (Parar); one taken by another
// station during the save gives way to the next free one and d.numero holds it (done; the
// form tells the user, MsgNumeroTrocado).  Nothing is written on a refusal nor on a conflict
// with another station.  A refusal names the form's control to correct (its object name:
// a field, or the page "TabProduto" for the items' fiscal data), which the form focuses
// (FormBase::Foca); one that names none (the order or confirmation is gone) ends the form
// without a document.
ResultadoRegra GravaDFConf(DadosDFConf &d, const QString &codPed, const QString &codConf, const PedeSimples &pedeSimples,
                           db::Conexao *conexao = nullptr, const GanchosDFConf &ganchos = {});

// What the confirmation's volume fields ("Qt. Volume", "Peso", "Unid.") give the document's
// "Transporte" page.
struct TransporteConf {
    int qtVol = 0;
    Fixo pesoBruto;    // kilograms, 3 decimals; 0 when the confirmation gives no weight
    QString especie;   // the confirmation's unit when it is no unit of weight ("CX", "VOLUME")
};

// The volume fields of confirmation codConf of order codPed for the document made from it:
// the count as the volumes' quantity, the weight as the gross weight (the document's weights
// are kilograms: one given in grams or tonnes is converted), and a unit that names no unit of
// weight as the volumes' kind.  Nothing when the confirmation has no live header.
std::optional<TransporteConf> TransporteDaConfirmacao(const QString &codConf, const QString &codPed);

extern const char *const MsgNumeroUtilizado;
// The document was saved under another number than the one proposed.
QString MsgNumeroTrocado(const QString &proposto, const QString &gravado);

} // namespace vx::df
