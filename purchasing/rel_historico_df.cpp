/*
 * Builds the purchase history reports, one by supplier with its documents and one by product with
 * or without the document of each line, together with the two dialogs that request them. A dialog
 * turns its fields into a filter, a selection function opens a dataset on that filter, and the
 * layout previews whatever that dataset holds. The supplier layout walks the supplier dataset
 * shared through the module and reopens its own document dataset for each supplier, while the
 * product layouts own the dataset they print. Selection must therefore come before the preview,
 * and the product layout must exist before its selection can run. Grand totals accumulate while a
 * report runs and are reset as each run starts.
 */
#include "purchasing/rel_historico_df.h"

#include "reporting/campos_banda.h"
#include "ui_TFRelMPDFHist.h"
#include "ui_TFRelMPDFProd.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/rel_compras_comum.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

using namespace rel;

namespace relhist {

const char *const MsgNadaEncontrado = "Não foi encontrado registro com os dados solicitado.  Tente novamente.";

namespace {

using ParamsHist = QList<std::pair<QString, QVariant>>;

// The range, state and entry-date conditions, each value a parameter.
void condicoesHist(const Filtro &f, const QString &colNome, const QString &colCidade, const QString &colUF,
                   const QString &colData, QStringList &sql, ParamsHist &params)
{
    // One column serves both ends of the range: the name, or the city in city mode. The state is a
    // separate, exact condition further down.
    const QString col = f.modo == Modo::Nome ? colNome : colCidade;
    const QString ini = f.inicial.trimmed(), fim = f.final_.trimmed();
    // A blank end leaves that side of the range open. The cast gives the parameter a type and
    // length of its own instead of leaving them to be inferred from the column, which matters most
    // for the end value, made longer below.
    if (!ini.isEmpty()) {
        sql << QStringLiteral("and ") + col + QStringLiteral(" >= cast(:FXINI as varchar(120))");
        params << std::make_pair(QStringLiteral("FXINI"), QVariant(ini));
    }
    // The end of a range takes in the names that begin with it: up to the end followed by
    // "zzz", and any name starting with the end (one whose next letter is accented sorts
    // after "z").
    if (!fim.isEmpty()) {
        // The parentheses are required: "and" binds tighter than "or", so without them the prefix
        // test would let rows through regardless of the deleted flag, state and dates. With the
        // end "SILVA", "SILVANA" passes the first test because it sorts before "SILVAzzz", and
        // "SOUZA" fails both.
        sql << QStringLiteral("and ( ") + col + QStringLiteral(" <= cast(:FXFIM as varchar(120)) or ") + col
                   + QStringLiteral(" starting with cast(:FXPREF as varchar(120)) )");
        params << std::make_pair(QStringLiteral("FXFIM"), QVariant(fim + QStringLiteral("zzz")))
               << std::make_pair(QStringLiteral("FXPREF"), QVariant(fim));
    }
    // The state is matched exactly and counts in city mode alone; a blank choice means any state.
    if (f.modo == Modo::CidadeUF && !f.uf.trimmed().isEmpty()) {
        sql << QStringLiteral("and ") + colUF + QStringLiteral(" = cast(:FXUF as varchar(40))");
        params << std::make_pair(QStringLiteral("FXUF"), QVariant(f.uf.trimmed()));
    }
    // The two dates are independent and inclusive, so either one alone gives a range open on the
    // other side.
    if (f.inicio.isValid()) {
        sql << QStringLiteral("and ") + colData + QStringLiteral(" >= :DTINI");
        params << std::make_pair(QStringLiteral("DTINI"), QVariant(f.inicio));
    }
    if (f.fim.isValid()) {
        sql << QStringLiteral("and ") + colData + QStringLiteral(" <= :DTFIM");
        params << std::make_pair(QStringLiteral("DTFIM"), QVariant(f.fim));
    }
}

// Every search builds different SQL, so the old parameters are cleared before the new text goes
// in; otherwise a value such as FXUF from an earlier city search could linger when the next search
// has no such parameter. The values are set before the dataset opens.
void abreHist(db::DataSet *ds, const QStringList &sql, const ParamsHist &params)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (const auto &[n, v] : params)
        ds->setParametro(n, v);
    ds->open();
}

Fixo fxHist(db::DataSet *ds, const char *n)
{
    return ds->campo(QString::fromLatin1(n)).asFixo();
}

} // namespace

// Uses "exists" rather than a join, so a supplier with ten matching documents still gives one row
// and prints one block. Returns false when no supplier qualifies.
bool SelecionaFornecedores(const Filtro &f)
{
    // A supplier with at least one live document of the filter, once.
    QStringList sql{QStringLiteral("select a.* from Fornec a"), QStringLiteral("where a.Flag <> 3"),
                    QStringLiteral("and exists ( select 1 from MPDF b where b.CodFornec = a.Codigo and b.Flag <> 3")};
    ParamsHist params;
    // The conditions are gathered apart because they belong inside the "exists" subquery: the
    // entry date is a column of b, which is visible only there. The supplier columns of a can be
    // tested there too, since the subquery sees the outer row.
    QStringList cond;
    // The supplier's own name, city and state; the document's entry date.
    condicoesHist(f, QStringLiteral("a.Nome"), QStringLiteral("a.Cidade"), QStringLiteral("a.UF"), QStringLiteral("b.DtEnt"),
                  cond, params);
    // Closes the subquery opened in the first lines of the statement, so the conditions must be
    // appended before it and the ordering after it.
    sql << cond << QStringLiteral(")");
    // In city order the state follows the city, which keeps suppliers of two towns with the same
    // name apart. The code comes last so that equal names still have a fixed order.
    sql << (f.modo == Modo::Nome ? QStringLiteral("order by a.Nome, a.Codigo")
                                 : QStringLiteral("order by a.Cidade, a.UF, a.Nome, a.Codigo"));
    // This is the module's shared dataset, not a private one. TFRMPDFHist takes its supplier rows
    // from it, so it has to stay open on this selection until the preview ends.
    db::DataSet *ds = FModulePA->IBDSFornec;
    abreHist(ds, sql, params);
    return !ds->isEmpty();
}

// Sums the quantities of equal items. The flag must agree with the layout that will print the
// dataset, because the analytic layout reads document columns that are selected only when it is
// true.
bool SelecionaProdutos(db::DataSet *ds, const Filtro &f, bool analitico)
{
    // Price, unit and weights are part of the grouping, so the same product bought at two prices
    // gives two lines. For example, 10 units in one document and 5 in another, equal in everything
    // else, give one line of 15 here, but lines of 10 and 5 in the analytic form, where the
    // document columns split the group.
    QStringList sql{QStringLiteral("select sum(a.Quant) as Quant, a.CodProd, a.Prod,"),
                    QStringLiteral("a.VrLiq, a.Unid, a.PesoBruto, a.PesoLiq")};
    // The document's value columns: its value is worked out as the document works it out.
    const QString docCols = QStringLiteral("b.Codigo, b.CodFornec, b.Modelo, b.DtEnt, b.Fornec, b.CNPJ_CPF, b.CGF, "
                                           "b.Valor, b.VrDescont, b.AVrICMS, b.IVrIPI, b.OVrIPI, b.NVrIPI, "
                                           "b.VrFrete, b.VrSeguro, b.VrOutras, b.QtDec");
    if (analitico)
        sql << QStringLiteral(", ") + docCols;
    // Items find their document by number, supplier and model together, because two suppliers can
    // use the same number; joining on less would multiply the quantities. Both flags are tested,
    // so a deleted item or a deleted document drops the line.
    sql << QStringLiteral("from MPDFItem a")
        << QStringLiteral("join MPDF b on ( b.Codigo = a.CodDF and b.CodFornec = a.CodFornec and b.Modelo = a.Modelo )")
        << QStringLiteral("where a.Flag <> 3 and b.Flag <> 3");
    ParamsHist params;
    // The product's name; the document's city, state and entry date.
    condicoesHist(f, QStringLiteral("a.Prod"), QStringLiteral("b.Cidade"), QStringLiteral("b.UF"), QStringLiteral("b.DtEnt"),
                  sql, params);
    // The grouping has to list each selected column that is not summed. That is why docCols is one
    // string used in both places: a column added to it reaches the select and the grouping
    // together.
    sql << QStringLiteral("group by a.CodProd, a.Prod, a.VrLiq, a.Unid, a.PesoBruto, a.PesoLiq");
    if (analitico)
        sql << QStringLiteral(", ") + docCols;
    // The analytic order puts the newest entry first within each product and price.
    sql << (analitico ? QStringLiteral("order by a.Prod, a.CodProd, a.VrLiq, b.DtEnt desc, b.Codigo, b.CodFornec")
                      : QStringLiteral("order by a.Prod, a.CodProd, a.VrLiq"));
    abreHist(ds, sql, params);
    return !ds->isEmpty();
}

// Works on the current row and needs the document columns, so it applies to a dataset opened by
// SelecionaProdutos in analytic form. It runs the same totalling as the calculated fields of
// TFRMPDFHist, but keeps only the document total; the tax bases stay at their defaults because the
// query does not fetch them.
Fixo ValorDocumento(db::DataSet *ds)
{
    recebido::Totais t;
    t.valor = fxHist(ds, "VALOR");
    t.vrDescont = fxHist(ds, "VRDESCONT");
    t.aVrIcms = fxHist(ds, "AVRICMS");
    t.iVrIpi = fxHist(ds, "IVRIPI");
    t.oVrIpi = fxHist(ds, "OVRIPI");
    t.nVrIpi = fxHist(ds, "NVRIPI");
    t.vrFrete = fxHist(ds, "VRFRETE");
    t.vrSeguro = fxHist(ds, "VRSEGURO");
    t.vrOutras = fxHist(ds, "VROUTRAS");
    // The number of decimals comes from the document itself; zero or a negative number falls back
    // to 2, while a stored 3 is used as it is.
    int dec = ds->campo(QStringLiteral("QTDEC")).asInteger();
    if (dec <= 0)
        dec = 2;
    return recebido::TotalizaDF(t, df::Regime(), dec).vrDF;
}

} // namespace relhist

namespace {

using relcompras::EstiloCompras;
using relcompras::MascaraMoeda;

const QString MoedaHist = relcompras::MascaraMoeda();

} // namespace

// ---------------------------------------------------------------------------------------
// Supplier history

TFRMPDFHist::TFRMPDFHist(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRMPDFHist"))
{
    defineTitulo(QStringLiteral("Histórico do NF"));
    defineOrientacao(Orientacao::Retrato);
    // The document dataset has its own transaction and is separate from the module's datasets, so
    // reopening it for each supplier does not move or close a dataset that another form is using.
    // The transaction is created first because the dataset is given a pointer to it.
    IBTrMPDFHist = std::make_unique<db::Transacao>(FModule->IBDbMaster, QStringLiteral("IBTrMPDFHist"));
    IBDSMPDFHist = std::make_unique<db::DataSet>(FModule->IBDbMaster, IBTrMPDFHist.get(), QStringLiteral("IBDSMPDFHist"));
    db::DataSet *hist = IBDSMPDFHist.get();
    // The calculated fields must be added before the handler below assigns them and before the
    // bands and totals refer to them by name.
    for (const char *n : {"VrLiqDF", "VrDF", "VrOutros"}) {
        hist->adicionaCalculado(QString::fromLatin1(n), db::TipoCampo::Fixo);
        hist->setDisplayFormat(QString::fromLatin1(n), MoedaHist);
    }
    // The document's own calculated values, so its history shows what the document shows.
    hist->onCalcFields = [](db::DataSet &d) {
        // Runs per row, so abreDocumentos can sum VrLiqDF and VrDF like stored columns and the
        // footers agree with the printed lines.
        recebido::Totais t;
        auto fx = [&d](const char *n) { return d.campo(QString::fromLatin1(n)).asFixo(); };
        t.valor = fx("VALOR");
        t.vrDescont = fx("VRDESCONT");
        t.nBase = fx("NBASEICMS");
        t.aBase = fx("ABASEICMS");
        t.iBase = fx("IBASEICMS");
        t.aVrIcms = fx("AVRICMS");
        t.iVrIpi = fx("IVRIPI");
        t.oVrIpi = fx("OVRIPI");
        t.nVrIpi = fx("NVRIPI");
        t.vrFrete = fx("VRFRETE");
        t.vrSeguro = fx("VRSEGURO");
        t.vrOutras = fx("VROUTRAS");
        int dec = d.campo(QStringLiteral("QTDEC")).asInteger();
        // Same fallback as in ValorDocumento; the two must stay alike or the same document would
        // show different totals in the two histories.
        if (dec <= 0)
            dec = 2;
        const recebido::Calculados c = recebido::TotalizaDF(t, df::Regime(), dec);
        d.campo(QStringLiteral("VrLiqDF")).setAsFixo(c.vrLiqDF);
        d.campo(QStringLiteral("VrDF")).setAsFixo(c.vrDF);
        d.campo(QStringLiteral("VrOutros")).setAsFixo(c.vrOutros);
    };

    // Drives one detail band per supplier from the dataset that SelecionaFornecedores opened
    // beforehand.
    db::DataSet *fornec = FModulePA->IBDSFornec;
    defineFonteDados(fornec);
    // The supplier's header and the caption line.
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 64);
    RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblFornec"), 0, 2, 60, QStringLiteral("Fornecedor :"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtCODIGO"), 62, 2, 50, fornec, QStringLiteral("CODIGO"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtNOME"), 116, 2, 300, fornec, QStringLiteral("NOME"));
    RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblCidade"), 420, 2, 40, QStringLiteral("Cidade"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtCIDADE"), 462, 2, 180, fornec, QStringLiteral("CIDADE"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtUF"), 646, 2, 24, fornec, QStringLiteral("UF"));
    RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblFone"), 0, 17, 30, QStringLiteral("Fone"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtFONE"), 32, 17, 100, fornec, QStringLiteral("FONE"));
    RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblFax"), 140, 17, 24, QStringLiteral("Fax"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtFAX"), 166, 17, 100, fornec, QStringLiteral("FAX"));
    RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblCelular"), 274, 17, 40, QStringLiteral("Celular"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtCEL"), 316, 17, 100, fornec, QStringLiteral("CEL"));
    RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblObs"), 0, 32, 60, QStringLiteral("Observação"));
    CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtOBS"), 62, 32, 500, fornec, QStringLiteral("OBS"));
    // One table places both the caption in the supplier band and the field in the document line,
    // so a column stays aligned when it is moved. The footer and summary labels repeat the
    // positions 216, 310, 404 and 498 by hand and must be moved with it.
    struct Col {
        const char *rotulo, *campo;
        double x, w;
        bool moeda;
    } const cols[] = {{"Dt. Emissão", "DTEMISSAO", 0, 62, false},  {"Dt. Entrada", "DTENT", 66, 62, false},
                      {"Número do DF", "CODIGO", 132, 80, false},  {"Vr. Produtos", "VALOR", 216, 90, true},
                      {"Vr. Desconto", "VRDESCONT", 310, 90, true}, {"Vr. Liquido", "VrLiqDF", 404, 90, true},
                      {"Vr. Total DF", "VrDF", 498, 90, true}};
    SubDetalhe *sub = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 15, hist);
    // Loads the documents of the current supplier row and computes the footer totals, so both
    // belong to the header they are printed under.
    sub->defineAoIniciar([this](SubDetalhe &) { abreDocumentos(); });
    for (const Col &c : cols) {
        const QString campo = QString::fromLatin1(c.campo);
        RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblCap") + campo, c.x, 48, c.w, QString::fromUtf8(c.rotulo),
                    c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
        CampoBanda(sub, EstiloCompras, QStringLiteral("QRDBTxtDoc") + campo, c.x, 1, c.w, hist, campo,
                   c.moeda ? MascaraMoeda() : QString(), c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    // The supplier's totals, then a blank line.
    Banda *rod = sub->criaRodape(QStringLiteral("QRBand1"), 30);
    rod->moldura().topo = true;
    RotuloBanda(rod, EstiloCompras, QStringLiteral("QRLblTotFornec"), 0, 2, 120, QStringLiteral("Total do Cliente"));
    QRLblValor = RotuloBanda(rod, EstiloCompras, QStringLiteral("QRLblValor"), 216, 2, 90, QStringLiteral("0,00"),
                             Alinhamento::Direita);
    QRLblVrDescont = RotuloBanda(rod, EstiloCompras, QStringLiteral("QRLblVrDescont"), 310, 2, 90,
                                 QStringLiteral("0,00"), Alinhamento::Direita);
    QRLblVrLiqDF = RotuloBanda(rod, EstiloCompras, QStringLiteral("QRLblVrLiqDF"), 404, 2, 90, QStringLiteral("0,00"),
                               Alinhamento::Direita);
    QRLblVrDF = RotuloBanda(rod, EstiloCompras, QStringLiteral("QRLblVrDF"), 498, 2, 90, QStringLiteral("0,00"),
                            Alinhamento::Direita);
    rod->defineAntesImprimir([this](Banda &, bool &) {
        // The order of the labels is the order of the indexes filled in abreDocumentos: product
        // value, discount, net value, document total. A label that has been deleted is skipped,
        // since QPointer turns null.
        const QPointer<Rotulo> rots[4] = {QRLblValor, QRLblVrDescont, QRLblVrLiqDF, QRLblVrDF};
        for (int k = 0; k < 4; ++k)
            if (rots[k])
                rots[k]->defineCaption(fornec_[k].formata(MoedaHist));
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 18);
    s->moldura().topo = true;
    RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblTotGeral"), 0, 3, 120, QStringLiteral("Total Geral"));
    QRLblTtlValor = RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblTtlValor"), 216, 3, 90, QStringLiteral("0,00"),
                                Alinhamento::Direita);
    QRLblTtlVrDescont = RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblTtlVrDescont"), 310, 3, 90,
                                    QStringLiteral("0,00"), Alinhamento::Direita);
    QRLblTtlVrLiqDF = RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblTtlVrLiqDF"), 404, 3, 90,
                                  QStringLiteral("0,00"), Alinhamento::Direita);
    QRLblTtlVrDF = RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblTtlVrDF"), 498, 3, 90, QStringLiteral("0,00"),
                               Alinhamento::Direita);
    // By the time the summary prints, geral_ already includes the last supplier, because its share
    // is added when its documents are opened and not when its footer prints.
    s->defineAntesImprimir([this](Banda &, bool &) {
        const QPointer<Rotulo> rots[4] = {QRLblTtlValor, QRLblTtlVrDescont, QRLblTtlVrLiqDF, QRLblTtlVrDF};
        for (int k = 0; k < 4; ++k)
            if (rots[k])
                rots[k]->defineCaption(geral_[k].formata(MoedaHist));
    });
}

// Closes the dataset while its transaction and the connection can still be used, before the
// members are destroyed.
TFRMPDFHist::~TFRMPDFHist()
{
    if (IBDSMPDFHist)
        IBDSMPDFHist->close();
}

// Call before the preview, with the same dates given to SelecionaFornecedores; with other dates a
// selected supplier could print a header with no documents. Without this call the dates are
// invalid and the history covers every entry date.
void TFRMPDFHist::defineDatas(const QDate &inicio, const QDate &fim)
{
    inicio_ = inicio;
    fim_ = fim;
}

// Reopens the document dataset for the supplier on the current row, sums it in a first pass and
// rewinds it for printing. Each call also adds to the grand totals, so it must run once per
// supplier in a run.
void TFRMPDFHist::abreDocumentos()
{
    db::DataSet *hist = IBDSMPDFHist.get();
    QStringList sql{QStringLiteral("select * from MPDF"), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and CodFornec = :CODIGO")};
    // Each date clause is written under the same test that later sets its parameter; changing one
    // test without the other would leave a parameter without a value or a value without a
    // parameter.
    if (inicio_.isValid())
        sql << QStringLiteral("and DtEnt >= :DTINI");
    if (fim_.isValid())
        sql << QStringLiteral("and DtEnt <= :DTFIM");
    // Newest entry first.
    sql << QStringLiteral("order by DtEnt desc, Codigo desc, Modelo");
    hist->close();
    hist->limpaParametros();
    hist->setSql(sql);
    db::DataSet *fornec = FModulePA->IBDSFornec;
    // With no current supplier the code -1 stands in, so the query still opens with its parameter
    // filled.
    hist->setParametro(QStringLiteral("CODIGO"),
                       fornec->active() && !fornec->isEmpty() ? fornec->campo(QStringLiteral("CODIGO")).asInteger() : -1);
    if (inicio_.isValid())
        hist->setParametro(QStringLiteral("DTINI"), inicio_);
    if (fim_.isValid())
        hist->setParametro(QStringLiteral("DTFIM"), fim_);
    hist->open();
    // The supplier's totals, added once to the grand totals: the grand total is the sum of
    // the footers.
    for (Fixo &v : fornec_)
        v = Fixo();
    // The totals are reset and then taken from the dataset, not from the printed lines. Documents
    // of 100,00 and 50,00 give a footer of 150,00; a next supplier with 30,00 gives its own footer
    // of 30,00 and a grand total of 180,00.
    for (hist->first(); !hist->eof(); hist->next()) {
        fornec_[0] += hist->campo(QStringLiteral("VALOR")).asFixo();
        fornec_[1] += hist->campo(QStringLiteral("VRDESCONT")).asFixo();
        fornec_[2] += hist->campo(QStringLiteral("VrLiqDF")).asFixo();
        fornec_[3] += hist->campo(QStringLiteral("VrDF")).asFixo();
    }
    // The loop leaves the dataset past its last row; without this rewind the document lines would
    // have nothing to print.
    hist->first();
    for (int k = 0; k < 4; ++k)
        geral_[k] += fornec_[k];
}

// Needed because abreDocumentos only adds to geral_: a second run of the same object would
// otherwise start from the first run's grand total.
void TFRMPDFHist::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    // Every print run starts from zero.
    for (int k = 0; k < 4; ++k)
        geral_[k] = fornec_[k] = Fixo();
}

// ---------------------------------------------------------------------------------------
// Product histories

TFRMPDFProdBase::TFRMPDFProdBase(bool analitico, QObject *dono, const QString &nome)
    : TFRPadraoRel(dono, nome), analitico_(analitico)
{
    defineTitulo(QStringLiteral("Histórico do DF - Produto"));
    defineOrientacao(Orientacao::Paisagem);
    definePapel(Papel::Carta);
    IBTrMPDFItem = std::make_unique<db::Transacao>(FModule->IBDbMaster, QStringLiteral("IBTrMPDFItemHist"));
    IBDSMPDFItem = std::make_unique<db::DataSet>(FModule->IBDbMaster, IBTrMPDFItem.get(), QStringLiteral("IBDSMPDFItem"));
    db::DataSet *ds = IBDSMPDFItem.get();
    // The layout prints its own dataset, which is created here but not opened; SelecionaProdutos
    // has to open it before the preview.
    defineFonteDados(ds);
    // The analytic band is taller because it holds the captions at 1 and the values at 15; the
    // plain band holds just the values, with the captions in a column header.
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), analitico ? 34 : 15);
    // A null field name marks the column that is worked out at print time. It becomes a label
    // instead of a bound field and takes the name VrTotal for its caption.
    struct Col {
        const char *rotulo, *campo;
        double x, w;
        bool moeda;
    } const cols[] = {{"Código", "CODPROD", 0, 88, false},        {"Produto", "PROD", 92, 202, false},
                      {"Quantidade", "QUANT", 298, 70, true},     {"Vr. Unitário", "VRLIQ", 372, 70, true},
                      {"Vr. Total", nullptr, 446, 80, true},      {"Unid.", "UNID", 530, 30, false},
                      {"Peso Bruto", "PESOBRUTO", 564, 70, true}, {"Peso Líquido", "PESOLIQ", 638, 70, true}};
    Banda *cab = nullptr;
    if (!analitico) {
        cab = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 17);
        cab->moldura().base = true;
    }
    // Analytic lines carry the captions above their values.
    const double yv = analitico ? 15 : 1;
    for (const Col &c : cols) {
        const QString campo = c.campo ? QString::fromLatin1(c.campo) : QStringLiteral("VrTotal");
        // The column header exists only in the plain form, so the caption band is never null:
        // analytic captions go to the detail band itself.
        Banda *br = analitico ? d : cab;
        RotuloBanda(br, EstiloCompras, QStringLiteral("QRLblCap") + campo, c.x, analitico ? 1 : 2, c.w,
                    QString::fromUtf8(c.rotulo), c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
        if (c.campo)
            CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxt") + campo, c.x, yv, c.w, ds, campo,
                       c.moeda ? MascaraMoeda() : QString(), c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
        else
            QRLblVrTotal = RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblVrTotal"), c.x, yv, c.w,
                                       QStringLiteral("0,00"), Alinhamento::Direita, false);
    }
    QPointer<Rotulo> vrDF;
    if (analitico) {
        // The document block hangs from the detail band as its child, and reads the same row of
        // the same dataset as the item line above it.
        Banda *f = d->criaFilha(QStringLiteral("ChildBandDoc"), 34);
        struct Par {
            const char *rotulo, *campo;
            double x, w;
        } const pares[] = {{"Nº Documento Fiscal", "CODIGO", 0, 100}, {"Dt. Entrada", "DTENT", 104, 62},
                           {"Valor do DF", nullptr, 170, 90},          {"Fornecedor", "FORNEC", 264, 230},
                           {"CNPJ/CPF", "CNPJ_CPF", 498, 110},        {"CGF", "CGF", 612, 96}};
        for (const Par &p : pares) {
            const QString campo = p.campo ? QString::fromLatin1(p.campo) : QStringLiteral("VrDF");
            RotuloBanda(f, EstiloCompras, QStringLiteral("QRLblDoc") + campo, p.x, 1, p.w, QString::fromUtf8(p.rotulo),
                        !p.campo ? Alinhamento::Direita : Alinhamento::Esquerda);
            if (p.campo)
                CampoBanda(f, EstiloCompras, QStringLiteral("QRDBTxtDoc") + campo, p.x, 15, p.w, ds, campo);
            else
                vrDF = RotuloBanda(f, EstiloCompras, QStringLiteral("QRLblVrDF"), p.x, 15, p.w, QStringLiteral("0,00"),
                                   Alinhamento::Direita, false);
        }
        f->moldura().base = true;
        // The label pointer is captured by value, so this handler has to be set after the loop
        // that creates the label; set earlier, it would keep a null pointer and the total would
        // stay at 0,00.
        f->defineAntesImprimir([vrDF, ds](Banda &, bool &) {
            if (vrDF)
                vrDF->defineCaption(relhist::ValorDocumento(ds).formata(MoedaHist));
        });
    }
    // The line total is quantity times net unit price, rounded to 4 decimals: 1,333 x 2,22 =
    // 2,95926 becomes 2,9593.
    d->defineAntesImprimir([this, ds](Banda &, bool &) {
        const Fixo total = (ds->campo(QStringLiteral("QUANT")).asFixo() * ds->campo(QStringLiteral("VRLIQ")).asFixo()).arredonda(4);
        if (QRLblVrTotal)
            QRLblVrTotal->defineCaption(total.formata(MoedaHist));
        // Adds the rounded amount, not the formatted text, as the line is about to print. The
        // grand total thus depends on the detail lines having been printed, unlike the supplier
        // history, which sums its dataset beforehand.
        geral_ += total;
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 18);
    s->moldura().topo = true;
    QRLblTtlGeral = RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblTtlGeral"), 300, 3, 300,
                                QStringLiteral("Total Geral : 0,00"), Alinhamento::Direita);
    s->defineAntesImprimir([this](Banda &, bool &) {
        if (QRLblTtlGeral)
            QRLblTtlGeral->defineCaption(QStringLiteral("Total Geral : ") + geral_.formata(MoedaHist));
    });
}

TFRMPDFProdBase::~TFRMPDFProdBase()
{
    if (IBDSMPDFItem)
        IBDSMPDFItem->close();
}

// The detail band only adds to geral_, so a repeated run of the same object would double the grand
// total without this reset.
void TFRMPDFProdBase::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    geral_ = Fixo();
}

// The flag passed here fixes the layout, and must match the one given to SelecionaProdutos for its
// dataset.
TFRMPDFProd::TFRMPDFProd(QObject *dono) : TFRMPDFProdBase(false, dono, QStringLiteral("FRMPDFProd")) {}
TFRMPDFProd2::TFRMPDFProd2(QObject *dono) : TFRMPDFProdBase(true, dono, QStringLiteral("FRMPDFProd2")) {}

// ---------------------------------------------------------------------------------------
// Dialogs

TFRelHistDF::TFRelHistDF(bool produto, QWidget *pai) : FormBase(pai), produto_(produto) {}

TFRelHistDF::~TFRelHistDF() = default;

// Finds the widgets by object name, so it must run after setupUi; the derived constructors call it
// for that reason, as the base constructor runs too early. The names in the forms are therefore
// part of the contract. RGrpTipo20, RGrpTipo21 and LblUF are tested for null where they are used,
// while the other widgets used later are expected to exist.
void TFRelHistDF::inicia()
{
    MEdInicial = findChild<QLineEdit *>(QStringLiteral("MEdInicial"));
    MEdFinal = findChild<QLineEdit *>(QStringLiteral("MEdFinal"));
    EdInicial = findChild<QLineEdit *>(QStringLiteral("EdInicial"));
    EdFinal = findChild<QLineEdit *>(QStringLiteral("EdFinal"));
    RGrpTipo0 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo0"));
    RGrpTipo1 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo1"));
    RGrpTipo20 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo20"));
    RGrpTipo21 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo21"));
    GrpBoxTipo = findChild<QGroupBox *>(QStringLiteral("GrpBoxTipo"));
    CBoxUF = findChild<QComboBox *>(QStringLiteral("CBoxUF"));
    LblUF = findChild<QLabel *>(QStringLiteral("LblUF"));
    BtnPesquisar = findChild<QPushButton *>(QStringLiteral("BtnPesquisar"));
    BtnAbandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    for (QLineEdit *e : {EdInicial, EdFinal})
        relcompras::MaiusculasAoDigitar(e);
    defineBotaoAbandonar(BtnAbandonar);
    regraSaida(MEdInicial, [this] { return MEdInicialExit(MEdInicial); });
    regraSaida(MEdFinal, [this] { return MEdInicialExit(MEdFinal); });
    // The clicked signal comes from the user's action and not from setChecked, so code that
    // changes the choice has to call RGrpTipoClick itself, as FormShow does.
    connect(RGrpTipo0, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(RGrpTipo1, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TFRelHistDF::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Puts the dialog back in its starting state: dates set afresh, range by name and, where the
// choice exists, the second report type. It runs when the dialog is shown and again after a
// preview.
void TFRelHistDF::FormShow()
{
    relcompras::DatasDeHoje(MEdInicial, MEdFinal);
    RGrpTipo0->setChecked(true);
    if (RGrpTipo21)
        RGrpTipo21->setChecked(true);
    RGrpTipoClick();
    MEdInicial->setFocus();
}

// Clears both ends of the range because a supplier or product name makes no sense as a city, and
// the reverse. The state list is shown in city mode only and goes back to its first entry.
void TFRelHistDF::RGrpTipoClick()
{
    EdInicial->clear();
    EdFinal->clear();
    const bool cidade = RGrpTipo1->isChecked();
    GrpBoxTipo->setTitle(cidade ? QStringLiteral("Cidade - UF")
                                : (produto_ ? QStringLiteral("Produto") : QStringLiteral("Fornecedor")));
    CBoxUF->setVisible(cidade);
    if (LblUF)
        LblUF->setVisible(cidade);
    CBoxUF->setCurrentIndex(0);
}

bool TFRelHistDF::MEdInicialExit(QLineEdit *campo)
{
    // The dates are optional; a filled one must be a real date not after today.
    return relcompras::DataOpcionalOk(campo);
}

relhist::Filtro TFRelHistDF::filtro() const
{
    relhist::Filtro f;
    f.modo = RGrpTipo1->isChecked() ? relhist::Modo::CidadeUF : relhist::Modo::Nome;
    f.inicial = EdInicial->text().trimmed();
    f.final_ = EdFinal->text().trimmed();
    // The state is read in city mode only, so a choice in the hidden list cannot narrow a search
    // by name.
    if (f.modo == relhist::Modo::CidadeUF)
        f.uf = CBoxUF->currentText().trimmed();
    f.inicio = relcompras::DataOpcional(MEdInicial);
    f.fim = relcompras::DataOpcional(MEdFinal);
    return f;
}

// Validates, selects and previews. An invalid date or an empty selection returns early with the
// typed criteria kept, so the user can correct them.
void TFRelHistDF::BtnPesquisarClick()
{
    // Checks both dates again instead of relying on the exit rule having run, and puts the focus
    // on the first one that fails.
    for (QLineEdit *e : {MEdInicial, MEdFinal})
        if (!MEdInicialExit(e)) {
            e->setFocus();
            return;
        }
    const relhist::Filtro f = filtro();
    // Suppliers are selected before the layout is built, since their dataset belongs to the
    // module. In the product branch the order is reversed, because the layout owns the dataset to
    // be opened.
    if (!produto_) {
        if (!relhist::SelecionaFornecedores(f)) {
            MsgInformacao(QString::fromUtf8(relhist::MsgNadaEncontrado));
            MEdInicial->setFocus();
            return;
        }
        TFRMPDFHist r;
        r.defineDatas(f.inicio, f.fim);
        r.Preview(this);
    } else {
        // A form without the first option gives the plain report. The same flag picks both the
        // layout class and the SQL, which keeps the printed fields and the selected columns in
        // step.
        const bool analitico = RGrpTipo20 && RGrpTipo20->isChecked();
        std::unique_ptr<TFRMPDFProdBase> r;
        if (analitico)
            r.reset(new TFRMPDFProd2);
        else
            r.reset(new TFRMPDFProd);
        if (!relhist::SelecionaProdutos(r->IBDSMPDFItem.get(), f, analitico)) {
            MsgInformacao(QString::fromUtf8(relhist::MsgNadaEncontrado));
            MEdInicial->setFocus();
            return;
        }
        r->Preview(this);
    }
    // Reached only after a preview; it clears the criteria for the next search.
    FormShow();
}

TFRelMPDFHist::TFRelMPDFHist(QWidget *pai) : TFRelHistDF(false, pai)
{
    Ui::TFRelMPDFHist ui;
    // The ui object is local and goes away, but the widgets it creates are owned by the dialog,
    // which is how inicia can find them and keep pointers to them.
    ui.setupUi(this);
    inicia();
}

TFRelMPDFProd::TFRelMPDFProd(QWidget *pai) : TFRelHistDF(true, pai)
{
    Ui::TFRelMPDFProd ui;
    ui.setupUi(this);
    inicia();
}

// Makes the dialogs and layouts available by class name. The shared bases are left out because
// they need arguments that the concrete classes supply.
void RegistraRelatoriosHistoricoDF()
{
    RegistraFormComo<TFRelMPDFHist>("TFRelMPDFHist");
    RegistraFormComo<TFRelMPDFProd>("TFRelMPDFProd");
    RegistraRelatorio<TFRMPDFHist>(QStringLiteral("TFRMPDFHist"));
    RegistraRelatorio<TFRMPDFProd>(QStringLiteral("TFRMPDFProd"));
    RegistraRelatorio<TFRMPDFProd2>(QStringLiteral("TFRMPDFProd2"));
}

} // namespace vx
