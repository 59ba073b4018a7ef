#include "core/modulos/tfmodulesif.h"

#include "core/mensagens.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/usecundaria_dados.h"

#include <QRegularExpression>

namespace vx {

TFModuleSif *FModuleSif = nullptr;

TFModuleSif::TFModuleSif(db::Conexao *conexao) : ModuloDados(QStringLiteral("FModuleSif"), conexao)
{
    IBDSElet = dsCatalogo("IBDSElet");
    IBDSTelec = dsCatalogo("IBDSTelec");
    IBDSTransp = dsCatalogo("IBDSTransp");
    IBDSMPDF = dsCatalogo("IBDSMPDF");
    IBDSPADF = dsCatalogo("IBDSPADF");
    IBDSPADFItem = dsCatalogo("IBDSPADFItem");
    IBDSAIDF = dsCatalogo("IBDSAIDF");
    IBDSMunic = dsCatalogo("IBDSMunic");
    IBDSCFOP = dsCatalogo("IBDSCFOP");
    IBDSTransmissor = dsCatalogo("IBDSTransmissor");
    IBDSContabilista = dsCatalogo("IBDSContabilista");
    IBDSSOCD = dsCatalogo("IBDSSOCD");
    IBDSMPDFItem = dsCatalogo("IBDSMPDFItem");
    IBDSUnid = dsCatalogo("IBDSUnid");
    IBDSMDDF = dsCatalogo("IBDSMDDF");
    IBDSMDDFItem = dsCatalogo("IBDSMDDFItem");
    IBDSPADFCC = dsCatalogo("IBDSPADFCC");
    IBDSPADFCCEspec = dsCatalogo("IBDSPADFCCEspec");
    IBDSNFe_Inutilizar = dsCatalogo("IBDSNFe_Inutilizar");
    IBTrElet = trCatalogo("IBTrElet");
    IBTrTelec = trCatalogo("IBTrTelec");
    IBTrTransp = trCatalogo("IBTrTransp");
    IBTrMPDF = trCatalogo("IBTrMPDF");
    IBTrPADF = trCatalogo("IBTrPADF");
    IBTrPADFItem = trCatalogo("IBTrPADFItem");
    IBTrAIDF = trCatalogo("IBTrAIDF");
    IBTrMunic = trCatalogo("IBTrMunic");
    IBTrCFOP = trCatalogo("IBTrCFOP");
    IBTrTransmissor = trCatalogo("IBTrTransmissor");
    IBTrContabilista = trCatalogo("IBTrContabilista");
    IBTrSOCD = trCatalogo("IBTrSOCD");
    IBTrMPDFItem = trCatalogo("IBTrMPDFItem");
    IBTrUnid = trCatalogo("IBTrUnid");
    IBTrMDDF = trCatalogo("IBTrMDDF");
    IBTrMDDFItem = trCatalogo("IBTrMDDFItem");
    IBTrPADFCC = trCatalogo("IBTrPADFCC");
    IBTrPADFCCEspec = trCatalogo("IBTrPADFCCEspec");
    IBTrNFe_Inutilizar = trCatalogo("IBTrNFe_Inutilizar");

    Manipuladores m;
    m.antesAbrir = [this](db::DataSet &d) { IBDSEletBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSEletAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSEletAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSEletAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSEletAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSEletBeforeDelete(d); };
    ligaEventos(m, {});
}

void TFModuleSif::IBDSEletBeforeOpen(db::DataSet &DataSet) { antesDeAbrir(DataSet); }
void TFModuleSif::IBDSEletAfterClose(db::DataSet &DataSet) { depoisDeFechar(DataSet); }
void TFModuleSif::IBDSEletAfterPost(db::DataSet &DataSet) { depoisDeGravar(DataSet); }
void TFModuleSif::IBDSEletAfterInsert(db::DataSet &DataSet) { depoisDeIncluir(DataSet); }
void TFModuleSif::IBDSEletAfterEdit(db::DataSet &DataSet) { depoisDeEditar(DataSet); }
void TFModuleSif::IBDSEletBeforeDelete(db::DataSet &DataSet) { antesDeExcluir(DataSet); }

bool TFModuleSif::UnidadePadrao(const QString &Unid)
{
    static const QStringList padroes{QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("LT"),
                                     QStringLiteral("MT"), QStringLiteral("M2"), QStringLiteral("M3"),
                                     QStringLiteral("PR")};
    return padroes.contains(Unid);   // exactly as typed: case and blanks count
}

namespace {

// IBDSUnid reopened on the live row of the unit.
void abreUnid(db::DataSet *unid, const QString &Unid)
{
    unid->close();
    unid->setSql(QStringList{QStringLiteral("select * from Unid"), QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and Unid = ") + AspasSql(Unid)});
    unid->open();
}

bool subMultiplo(db::DataSet *unid)
{
    return unid->campo(QStringLiteral("SUBMULT")).asString() == QLatin1String("Sim");
}

// A client conversion row (CLM2TOKG or CLUNTOKG) reopened; false when there is none.  The
// client code is an integer: any other text names no client.
bool abreConversao(db::DataSet *conv, const QString &tabela, const QString &CodCliente, const QString &CodProd,
                   const QString &CodTipo)
{
    static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?[0-9]{1,9}\\s*$"));
    conv->close();
    if (!inteiro.match(CodCliente).hasMatch())
        return false;
    conv->setSql(QStringList{QStringLiteral("select * from ") + tabela, QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and CodCliente = ") + InteiroSql(CodCliente),
                             QStringLiteral("and CodProd = ") + AspasSql(CodProd),
                             QStringLiteral("and CodTipo = ") + AspasSql(CodTipo)});
    conv->open();
    return !conv->isEmpty();
}

} // namespace

QString TFModuleSif::UnidPadrao(const QString &Unid)
{
    if (UnidadePadrao(Unid))
        return Unid;
    abreUnid(IBDSUnid, Unid);
    return IBDSUnid->isEmpty() ? Unid : IBDSUnid->campo(QStringLiteral("PADRAO")).asString();
}

double TFModuleSif::FatorUnid(const QString &Unid)
{
    if (UnidadePadrao(Unid))
        return 1;
    abreUnid(IBDSUnid, Unid);
    if (IBDSUnid->isEmpty())
        return 0;
    const double valor = IBDSUnid->campo(QStringLiteral("VALOR")).asFloat();
    if (valor == 0)
        return 0;
    return subMultiplo(IBDSUnid) ? 1 / valor : valor;
}

double TFModuleSif::FatorKg(const QString &CodCliente, const QString &CodProd, const QString &CodTipo,
                            const QString &UnidPedido, const QString &UnidEstoque)
{
    if (UnidPedido == UnidEstoque)
        return 1;

    // The order unit into its standard unit (kilograms for the client conversions).
    double fator = 1;
    if (UnidadePadrao(UnidPedido)) {
        fator = 1;
    } else if (UnidPedido == QLatin1String("MpK")) {
        db::DataSet *conv = FModulePA2->IBDSClM2toKg;
        if (!abreConversao(conv, QStringLiteral("ClM2toKg"), CodCliente, CodProd, CodTipo)) {
            MsgErro(QStringLiteral("Cliente não tem registro da conversão de metro quadrado para kilograma"));
            return 0;
        }
        const Fixo area = conv->campo(QStringLiteral("AREA")).asFixo();
        if (area.ehZero()) {
            // A row without an area gives no factor (a division by zero otherwise).
            MsgErro(QStringLiteral("Cliente não tem a área da conversão de metro quadrado para kilograma registrada"));
            return 0;
        }
        fator = conv->campo(QStringLiteral("PESO")).asFixo().paraDouble() / area.paraDouble();
    } else if (UnidPedido == QLatin1String("UpK")) {
        db::DataSet *conv = FModulePA2->IBDSClUntoKg;
        if (!abreConversao(conv, QStringLiteral("ClUntoKg"), CodCliente, CodProd, CodTipo)) {
            MsgErro(QStringLiteral("Cliente não tem registro da conversão de unidade para kilograma"));
            return 0;
        }
        fator = conv->campo(QStringLiteral("PESO")).asFixo().paraDouble();
    } else {
        abreUnid(IBDSUnid, UnidPedido);
        if (IBDSUnid->isEmpty()) {
            MsgErro(QStringLiteral("Unidade : ") + UnidPedido + QStringLiteral("\r\rUnidade informada no pedido não localizada"));
            return 0;
        }
        const Fixo valor = IBDSUnid->campo(QStringLiteral("VALOR")).asFixo();
        if (valor.ehZero()) {
            MsgErro(QStringLiteral("Unidade : ") + UnidPedido + QStringLiteral("\rVr. Correção : ") + valor.paraTexto()
                    + QStringLiteral("\r\rUnidade informada no pedido não tem o valor de correção registrado"));
            return 0;
        }
        fator = subMultiplo(IBDSUnid) ? 1 / valor.paraDouble() : valor.paraDouble();
    }

    // From the standard unit into the stock unit: the inverse of the order unit's rule.
    if (!UnidadePadrao(UnidEstoque)) {
        abreUnid(IBDSUnid, UnidEstoque);
        if (IBDSUnid->isEmpty()) {
            MsgErro(QStringLiteral("Unidade : ") + UnidEstoque + QStringLiteral("\r\rUnidade informada no estoque não localizada"));
            return 0;
        }
        const Fixo valor = IBDSUnid->campo(QStringLiteral("VALOR")).asFixo();
        if (valor.ehZero()) {
            MsgErro(QStringLiteral("Unidade : ") + UnidEstoque + QStringLiteral("\rVr. Correção : ") + valor.paraTexto()
                    + QStringLiteral("\r\rUnidade informada no estoque não tem o valor de correção registrado"));
            return 0;
        }
        fator *= subMultiplo(IBDSUnid) ? valor.paraDouble() : 1 / valor.paraDouble();
    }
    return fator;
}

} // namespace vx
