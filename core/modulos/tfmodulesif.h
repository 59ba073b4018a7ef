#pragma once
// The fiscal data module FModuleSif: fiscal documents issued and received and their items,
// AIDF, municipalities, CFOP, the registers of the fiscal files, units of measure; and the
// conversions between units of measure.
//
// Municipalities are not stamped, and a delete there is not committed by itself.

#include "core/db/fixo.h"
#include "core/modulos/modulo_dados.h"
#include "core/resultado_regra.h"

namespace vx {

// A unit of measure's conversion to its standard unit, exact: a multiple (SUBMULT not "Sim")
// holds VALOR standard units, a sub-multiple is VALOR units to one standard unit.  A quantity
// is multiplied by VALOR for a multiple and divided by it for a sub-multiple; a unit value
// the other way round; the result is rounded once, half away from zero, to the decimals the
// caller writes.  Never through a rounded 1 / VALOR: 30 units of a third are 10, at three
// times the value.  Throws std::overflow_error when the result does not fit.
struct ConversaoUnid {
    bool valida = false;        // false: no factor (unit not registered, or VALOR 0)
    Fixo valor = Fixo(1);
    bool subMultiplo = false;

    static ConversaoUnid padrao() { return {true, Fixo(1), false}; }   // a standard unit
    Fixo quantidade(Fixo q, int casas = Fixo::CASAS) const;
    Fixo valorUnitario(Fixo v, int casas = Fixo::CASAS) const;
    // The factor as a double (quantity in the unit x factor = standard quantity), computed
    // once from the exact fraction; 0 when invalid.
    double fator() const;
};

class TFModuleSif : public ModuloDados
{
public:
    explicit TFModuleSif(db::Conexao *conexao);

    // Datasets
    db::DataSet *IBDSElet = nullptr;
    db::DataSet *IBDSTelec = nullptr;
    db::DataSet *IBDSTransp = nullptr;
    db::DataSet *IBDSMPDF = nullptr;
    db::DataSet *IBDSPADF = nullptr;
    db::DataSet *IBDSPADFItem = nullptr;
    db::DataSet *IBDSAIDF = nullptr;
    db::DataSet *IBDSMunic = nullptr;
    db::DataSet *IBDSCFOP = nullptr;
    db::DataSet *IBDSTransmissor = nullptr;
    db::DataSet *IBDSContabilista = nullptr;
    db::DataSet *IBDSSOCD = nullptr;
    db::DataSet *IBDSMPDFItem = nullptr;
    db::DataSet *IBDSUnid = nullptr;
    db::DataSet *IBDSMDDF = nullptr;
    db::DataSet *IBDSMDDFItem = nullptr;
    db::DataSet *IBDSPADFCC = nullptr;
    db::DataSet *IBDSPADFCCEspec = nullptr;
    db::DataSet *IBDSNFe_Inutilizar = nullptr;
    // Transactions
    db::Transacao *IBTrElet = nullptr;
    db::Transacao *IBTrTelec = nullptr;
    db::Transacao *IBTrTransp = nullptr;
    db::Transacao *IBTrMPDF = nullptr;
    db::Transacao *IBTrPADF = nullptr;
    db::Transacao *IBTrPADFItem = nullptr;
    db::Transacao *IBTrAIDF = nullptr;
    db::Transacao *IBTrMunic = nullptr;
    db::Transacao *IBTrCFOP = nullptr;
    db::Transacao *IBTrTransmissor = nullptr;
    db::Transacao *IBTrContabilista = nullptr;
    db::Transacao *IBTrSOCD = nullptr;
    db::Transacao *IBTrMPDFItem = nullptr;
    db::Transacao *IBTrUnid = nullptr;
    db::Transacao *IBTrMDDF = nullptr;
    db::Transacao *IBTrMDDFItem = nullptr;
    db::Transacao *IBTrPADFCC = nullptr;
    db::Transacao *IBTrPADFCCEspec = nullptr;
    db::Transacao *IBTrNFe_Inutilizar = nullptr;

    // --- units of measure ---
    // How a unit converts to its standard unit (its UNID row); invalid when the unit is not
    // registered or its VALOR is 0.
    ConversaoUnid ConversaoUnidade(const QString &Unid);
    // The standard unit of Unid: itself when it is one ("UN", "KG", "LT", "MT", "M2", "M3",
    // "PR") or is not registered, else PADRAO of its UNID row.
    QString UnidPadrao(const QString &Unid);
    // The factor that brings a quantity in Unid to its standard unit: 1 for a standard
    // unit; VALOR of its UNID row, or 1 / VALOR when SUBMULT is "Sim"; 0 when the unit is
    // not registered or its VALOR is 0.
    double FatorUnid(const QString &Unid);
    // The factor that turns a quantity in the order's unit into the product's stock unit:
    // 1 when they are the same; "MpK" (square metres to kilograms) and "UpK" (units to
    // kilograms) by the client's own conversion rows.  0 after a failure (with a message).
    // Exact (1/3 stays a third): the caller rounds the converted quantity where its rule says.
    Exato FatorKg(const QString &CodCliente, const QString &CodProd, const QString &CodTipo,
                   const QString &UnidPedido, const QString &UnidEstoque);
    // FatorKg for the rules: the factor, or refused with the message FatorKg shows.
    ResultadoRegraCom<Exato> CalculaFatorKg(const QString &CodCliente, const QString &CodProd, const QString &CodTipo,
                                            const QString &UnidPedido, const QString &UnidEstoque);
    // The seven standard units.
    static bool UnidadePadrao(const QString &Unid);

    // Event handlers bound to the datasets.
    void IBDSEletBeforeOpen(db::DataSet &DataSet);
    void IBDSEletAfterClose(db::DataSet &DataSet);
    void IBDSEletAfterPost(db::DataSet &DataSet);
    void IBDSEletAfterInsert(db::DataSet &DataSet);
    void IBDSEletAfterEdit(db::DataSet &DataSet);
    void IBDSEletBeforeDelete(db::DataSet &DataSet);

};

extern TFModuleSif *FModuleSif;

} // namespace vx
