/*
 * Wires a further group of datasets and converts between units of measure. ConversaoUnidade turns
 * a row of Unid into a ConversaoUnid, which applies it to quantities and unit prices in 128-bit
 * integers with a single rounding. CalculaFatorKg chains two conversions, order unit to standard
 * unit and standard unit to stock unit, and returns either the factor or a refusal with its
 * message; FatorKg reports that outcome and returns a bare number. Unit lookups share IBDSUnid, so
 * values must be read from one row before the next unit is opened.
 */
#include "core/modulos/tfmodulesif.h"

#include "core/mensagens.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/usecundaria_dados.h"

#include <QRegularExpression>

#include <stdexcept>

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
    // This module sets no calculated-field callbacks and lists no dataset for a commit right after
    // its delete.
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
    // A unit in this list is its own standard with factor 1 and needs no query. "KG" is found
    // here, while "kg" goes on to the Unid table, so a unit added to the list stops using its row
    // there.
    static const QStringList padroes{QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("LT"),
                                     QStringLiteral("MT"), QStringLiteral("M2"), QStringLiteral("M3"),
                                     QStringLiteral("PR")};
    return padroes.contains(Unid);   // exactly as typed: case and blanks count
}

namespace {

// IBDSUnid reopened on the live row of the unit.
void abreUnid(db::DataSet *unid, const QString &Unid)
{
    // Replaces whatever IBDSUnid was showing and leaves it on the unit asked for, or empty if
    // there is no live row; callers test isEmpty before reading fields.
    unid->close();
    unid->setSql(QStringList{QStringLiteral("select * from Unid"), QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and Unid = ") + AspasSql(Unid)});
    unid->open();
}

// Tells the direction of VALOR: with "Sim" the standard quantity is the quantity divided by VALOR,
// with other text it is multiplied. The dataset must stand on a row.
bool subMultiplo(db::DataSet *unid)
{
    return unid->campo(QStringLiteral("SUBMULT")).asString() == QLatin1String("Sim");
}

// A client conversion row (CLM2TOKG or CLUNTOKG) reopened; false when there is none.  The
// client code is an integer: any other text names no client.
bool abreConversao(db::DataSet *conv, const QString &tabela, const QString &CodCliente, const QString &CodProd,
                   const QString &CodTipo)
{
    // The same pattern as codigoInteiro in tfmodulepa2.cpp; the two should change together.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?[0-9]{1,9}\\s*$"));
    // Closing comes before the check, so a refused client code leaves no row of an earlier client
    // behind.
    conv->close();
    if (!inteiro.match(CodCliente).hasMatch())
        return false;
    // The table name is joined to the statement without quoting, so pass a fixed name, as the two
    // calls in CalculaFatorKg do.
    conv->setSql(QStringList{QStringLiteral("select * from ") + tabela, QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and CodCliente = ") + InteiroSql(CodCliente),
                             QStringLiteral("and CodProd = ") + AspasSql(CodProd),
                             QStringLiteral("and CodTipo = ") + AspasSql(CodTipo)});
    conv->open();
    return !conv->isEmpty();
}

} // namespace

namespace {

using Int128Unid = __int128;

// round(num * 10^casas / den), half away from zero, as a Fixo (den > 0).
Fixo arredondaUnid(Int128Unid num, Int128Unid den, int casas)
{
    // Limits the decimals to what a Fixo can store, which also bounds the power of ten built next.
    casas = std::clamp(casas, 0, Fixo::CASAS);
    Int128Unid p = 1;
    for (int i = 0; i < casas; ++i)
        p *= 10;
    const Int128Unid n = num * p;
    const bool negativo = n < 0;
    // Works on the magnitude, since C++ division truncates toward zero and the remainder takes the
    // dividend's sign; the test for half then serves both signs.
    const Int128Unid a = negativo ? -n : n;
    Int128Unid q = a / den;
    const Int128Unid r = a % den;
    // The same as 2 * r >= den, without doubling r, which could overflow. For 5 / 2 with 0
    // decimals, q is 2 and r is 1; 1 >= 2 - 1 holds, so the result is 3, and -5 / 2 gives -3. For
    // 1 / 3 with 2 decimals, n is 100, q is 33 and r is 1; 1 >= 2 fails and 0.33 remains.
    if (r >= den - r)
        ++q;
    Int128Unid bruto = negativo ? -q : q;
    // Fills the decimals that were not asked for with zeros, so 0.33 is stored at the full scale
    // of Fixo.
    for (int i = casas; i < Fixo::CASAS; ++i)
        bruto *= 10;
    // The result must fit 64 bits; beyond that an exception is thrown, because the cast below
    // would change the value silently. The limits are symmetric, so the lowest 64-bit number is
    // refused too.
    if (bruto > Int128Unid(INT64_MAX) || bruto < -Int128Unid(INT64_MAX))
        throw std::overflow_error("Valor excede o limite permitido.");
    return Fixo::deBruto(qint64(bruto));
}

// x times VALOR, or x divided by VALOR, exactly, rounded once.
Fixo multiplicaUnid(Fixo x, Fixo valor, int casas)
{
    // Each raw value carries ESCALA once, so their product carries it twice and the divisor
    // removes both.
    return arredondaUnid(Int128Unid(x.bruto()) * valor.bruto(), Int128Unid(Fixo::ESCALA) * Fixo::ESCALA, casas);
}

Fixo divideUnid(Fixo x, Fixo valor, int casas)
{
    // The scale cancels out between two raw values, so they are divided as they are. The divisor
    // must not be zero.
    Int128Unid num = x.bruto(), den = valor.bruto();
    // arredondaUnid needs a positive divisor, so a negative sign moves to the numerator.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return arredondaUnid(num, den, casas);
}

} // namespace

Fixo ConversaoUnid::quantidade(Fixo q, int casas) const
{
    if (!valida)
        return Fixo();
    // An invalid conversion has already returned 0 above, which keeps a zero VALOR from
    // ConversaoUnidade out of the division. With VALOR 1000 and "Sim", 500 becomes 0.5.
    return subMultiplo ? divideUnid(q, valor, casas) : multiplicaUnid(q, valor, casas);
}

Fixo ConversaoUnid::valorUnitario(Fixo v, int casas) const
{
    if (!valida)
        return Fixo();
    // Runs opposite to quantidade, so that quantity times price keeps its total. With VALOR 12 and
    // no "Sim", 3 units at 24.00 become 36 at 2.00, and both make 72.00. Rounding to casas can
    // shift the total slightly.
    return subMultiplo ? multiplicaUnid(v, valor, casas) : divideUnid(v, valor, casas);
}

// Gives the factor as a floating-point number, where a value such as 1 / 3 is approximate;
// quantidade and valorUnitario work from the raw integers instead. An invalid conversion gives 0.
double ConversaoUnid::fator() const
{
    if (!valida)
        return 0;
    const double v = double(valor.bruto()) / double(Fixo::ESCALA);
    return subMultiplo ? 1 / v : v;
}

ConversaoUnid TFModuleSif::ConversaoUnidade(const QString &Unid)
{
    // Standard units return before the query, so IBDSUnid keeps its current row in that case.
    if (UnidadePadrao(Unid))
        return ConversaoUnid::padrao();
    abreUnid(IBDSUnid, Unid);
    ConversaoUnid c;
    if (IBDSUnid->isEmpty())
        return c;
    c.valor = IBDSUnid->campo(QStringLiteral("VALOR")).asFixo();
    c.subMultiplo = subMultiplo(IBDSUnid);
    // A zero or negative VALOR makes the conversion invalid, and its methods then return 0.
    c.valida = c.valor > Fixo();
    return c;
}

QString TFModuleSif::UnidPadrao(const QString &Unid)
{
    if (UnidadePadrao(Unid))
        return Unid;
    abreUnid(IBDSUnid, Unid);
    // An unknown unit comes back unchanged, so the caller cannot tell it from a standard one by
    // the result.
    return IBDSUnid->isEmpty() ? Unid : IBDSUnid->campo(QStringLiteral("PADRAO")).asString();
}

double TFModuleSif::FatorUnid(const QString &Unid)
{
    return ConversaoUnidade(Unid).fator();
}

ResultadoRegraCom<Exato> TFModuleSif::CalculaFatorKg(const QString &CodCliente, const QString &CodProd, const QString &CodTipo,
                                                     const QString &UnidPedido, const QString &UnidEstoque)
{
    // Equal texts give 1 without a lookup, even for a unit that has no row in Unid.
    if (UnidPedido == UnidEstoque)
        return ResultadoRegraCom<Exato>::feitoCom(Exato(1));

    // The order unit into its standard unit (kilograms for the client conversions).
    Exato fator(1);
    if (UnidadePadrao(UnidPedido)) {
        fator = Exato(1);
    } else if (UnidPedido == QLatin1String("MpK")) {
        // This branch and the next take their row from FModulePA2, chosen by client, product and
        // type, so that module must exist before they run.
        db::DataSet *conv = FModulePA2->IBDSClM2toKg;
        if (!abreConversao(conv, QStringLiteral("ClM2toKg"), CodCliente, CodProd, CodTipo)) {
            return ResultadoRegra::recusa(QStringLiteral("Cliente não tem registro da conversão de metro quadrado para kilograma"));
        }
        const Fixo area = conv->campo(QStringLiteral("AREA")).asFixo();
        if (area.ehZero()) {
            // A row without an area gives no factor (a division by zero otherwise).
            return ResultadoRegra::recusa(QStringLiteral("Cliente não tem a área da conversão de metro quadrado para kilograma registrada"));
        }
        // Weight per area: a PESO of 3 for an AREA of 2 gives 1.5 kilograms per square metre.
        fator = conv->campo(QStringLiteral("PESO")).asFixo() / area;
    } else if (UnidPedido == QLatin1String("UpK")) {
        db::DataSet *conv = FModulePA2->IBDSClUntoKg;
        if (!abreConversao(conv, QStringLiteral("ClUntoKg"), CodCliente, CodProd, CodTipo)) {
            return ResultadoRegra::recusa(QStringLiteral("Cliente não tem registro da conversão de unidade para kilograma"));
        }
        // PESO is used directly as the weight of one unit, with no divisor.
        fator = conv->campo(QStringLiteral("PESO")).asFixo();
    } else {
        abreUnid(IBDSUnid, UnidPedido);
        if (IBDSUnid->isEmpty()) {
            return ResultadoRegra::recusa(QStringLiteral("Unidade : ") + UnidPedido + QStringLiteral("\r\rUnidade informada no pedido não localizada"));
        }
        const Fixo valor = IBDSUnid->campo(QStringLiteral("VALOR")).asFixo();
        // Checked before the division below, which the "Sim" case would otherwise make by zero.
        if (valor.ehZero()) {
            return ResultadoRegra::recusa(QStringLiteral("Unidade : ") + UnidPedido + QStringLiteral("\rVr. Correção : ") + valor.paraTexto()
                    + QStringLiteral("\r\rUnidade informada no pedido não tem o valor de correção registrado"));
        }
        fator = subMultiplo(IBDSUnid) ? Exato(1) / valor : Exato(valor);
    }

    // From the standard unit into the stock unit: the inverse of the order unit's rule.
    if (!UnidadePadrao(UnidEstoque)) {
        // Reopens the dataset that may still hold the order unit, so that unit's VALOR and SUBMULT
        // must already be worked into fator.
        abreUnid(IBDSUnid, UnidEstoque);
        if (IBDSUnid->isEmpty()) {
            return ResultadoRegra::recusa(QStringLiteral("Unidade : ") + UnidEstoque + QStringLiteral("\r\rUnidade informada no estoque não localizada"));
        }
        const Fixo valor = IBDSUnid->campo(QStringLiteral("VALOR")).asFixo();
        if (valor.ehZero()) {
            return ResultadoRegra::recusa(QStringLiteral("Unidade : ") + UnidEstoque + QStringLiteral("\rVr. Correção : ") + valor.paraTexto()
                    + QStringLiteral("\r\rUnidade informada no estoque não tem o valor de correção registrado"));
        }
        // Directions are swapped here because the step leaves the standard unit. An order unit
        // with VALOR 12 and a stock unit with VALOR 6, neither marked "Sim", give 12 * 1/6 = 2
        // stock units for each order unit.
        fator *= subMultiplo(IBDSUnid) ? Exato(valor) : Exato(1) / valor;
    }
    return ResultadoRegraCom<Exato>::feitoCom(fator);
}

Exato TFModuleSif::FatorKg(const QString &CodCliente, const QString &CodProd, const QString &CodTipo,
                            const QString &UnidPedido, const QString &UnidEstoque)
{
    // Code that wants to handle a refusal itself should call CalculaFatorKg; here the outcome goes
    // to MostraResultado and the reason does not reach the caller.
    const ResultadoRegraCom<Exato> r = CalculaFatorKg(CodCliente, CodProd, CodTipo, UnidPedido, UnidEstoque);
    MostraResultado(r);
    // The value is read only after feito confirms it; a refusal returns a default Exato.
    return r.feito() ? r.valor : Exato();
}

} // namespace vx
