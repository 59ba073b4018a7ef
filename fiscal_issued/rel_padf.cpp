/*
 * Selects issued documents, clients and product sales for the printed reports, adds up their
 * values and lays out the report pages. The selection functions leave their rows in the shared
 * datasets IBDSPADF and IBDSCliente or in a memory table, and the report classes bind to those
 * same objects, so a selection has to run before its report prints. IBDSPADF is reused by several
 * selections and by the client history while it prints, so each opening replaces the rows the
 * previous one left. Totals are either computed beforehand by SomaDocumentos or accumulated band
 * by band during printing.
 */
#include "fiscal_issued/rel_padf.h"

#include "confirmation/rel_conf_faixa.h"
#include "core/chaves_hash.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

#include <QHash>
#include <QRegularExpression>

namespace vx::relpadf {

namespace {

// Kept as UTF-8 bytes in a plain literal, which is why rpdNenhum converts it with fromUtf8; a
// Latin-1 conversion would garble the accents.
const char *const MsgNenhumPADF = "Não foi encontrado registro com os dados solicitado.  Tente novamente.";

// Shared by the selections that return false on an empty result, so the user has already been told
// by the time the caller sees false and needs no second message.
void rpdNenhum()
{
    MsgInformacao(QString::fromUtf8(MsgNenhumPADF));
}

} // namespace

// Builds the optional conditions in a filter, opens the shared document dataset with them and
// returns whether any row came back. The dataset stays open on success, placed for SomaDocumentos
// and the report to walk.
bool SelecionaPADF(const FiltroPADF &f)
{
    // Comes before the opening because the reports and SomaDocumentos read calculated fields such
    // as VrDF from this dataset as well as stored columns.
    df::InstalaCalculados();
    relconf::Filtro w;
    w.faixaDatas(QStringLiteral("a.DtEmissao"), f.inicio, f.fim);
    // Only the first two characters are compared, so an entry such as "03 - Saída" filters as
    // "03", the form NaturezaOperacao also recognises. Unlike the conditions below, this one is
    // applied even when the text is empty.
    w.condicao(QStringLiteral("a.Operacao = ?"), {f.operacao.left(2)});
    // A blank CFOP, city or state means no restriction. Without these tests a blank would be
    // compared literally and would match only rows that hold a blank.
    if (!f.cfop.trimmed().isEmpty())
        w.condicao(QStringLiteral("a.CFOP1 = ?"), {f.cfop.trimmed()});
    if (!f.cidade.trimmed().isEmpty())
        w.condicao(QStringLiteral("a.Cidade = ?"), {f.cidade.trimmed()});
    if (!f.uf.trimmed().isEmpty())
        w.condicao(QStringLiteral("a.UF = ?"), {f.uf.trimmed()});
    db::DataSet *ds = FModuleSif->IBDSPADF;
    // The test on b.Flag stands in the join and not in the where clause. There it only discards
    // the AIDF side, and a document without a matching AIDF row still comes back with Serie and
    // SerieNum null; in the where clause it would drop that document.
    relconf::AbreComValores(ds,
                            {QStringLiteral("select a.*, b.Serie, b.SerieNum from PADF a"),
                             QStringLiteral("left join AIDF b on ( b.CodDF = a.Codigo and b.Flag <> 3 )"),
                             QStringLiteral("where a.Flag <> 3"), w.sqlAnd(), QStringLiteral("order by a.Codigo")},
                            w.valores());
    if (ds->isEmpty()) {
        rpdNenhum();
        return false;
    }
    return true;
}

// Same projection, join and order as SelecionaPADF, but restricted by client code and period only,
// so a report bound to IBDSPADF finds the same columns whichever of the two selected the rows.
bool SelecionaPADFCliente(int cliente, const QDate &inicio, const QDate &fim)
{
    df::InstalaCalculados();
    relconf::Filtro w;
    w.faixaDatas(QStringLiteral("a.DtEmissao"), inicio, fim);
    w.condicao(QStringLiteral("a.CodCliente = ?"), {cliente});
    db::DataSet *ds = FModuleSif->IBDSPADF;
    relconf::AbreComValores(ds,
                            {QStringLiteral("select a.*, b.Serie, b.SerieNum from PADF a"),
                             QStringLiteral("left join AIDF b on ( b.CodDF = a.Codigo and b.Flag <> 3 )"),
                             QStringLiteral("where a.Flag <> 3"), w.sqlAnd(), QStringLiteral("order by a.Codigo")},
                            w.valores());
    if (ds->isEmpty()) {
        rpdNenhum();
        return false;
    }
    return true;
}

// Walks the whole open dataset once, so it must follow a successful selection and moves the cursor
// of a dataset that others share. An empty dataset gives a count of zero and zero sums.
SomasPADF SomaDocumentos(const std::function<void(int)> &progresso)
{
    SomasPADF s;
    db::DataSet *ds = FModuleSif->IBDSPADF;
    for (ds->first(); !ds->eof(); ds->next()) {
        ++s.qt;
        // VrDF and VrOutros are read through the dataset like stored columns, so the sums agree
        // with what the detail lines print from the same fields.
        s.vrDF += ds->campo(QStringLiteral("VrDF")).asFixo();
        s.base += ds->campo(QStringLiteral("NBASEICMS")).asFixo();
        s.icms += ds->campo(QStringLiteral("NVRICMS")).asFixo();
        s.outros += ds->campo(QStringLiteral("VrOutros")).asFixo();
        // The callback gets the running count, 1 for the first document. It is optional, and the
        // test is needed because calling an empty std::function throws.
        if (progresso)
            progresso(s.qt);
    }
    // Puts the cursor back on the first document, since the loop leaves it at the end and the same
    // dataset feeds the report.
    ds->first();
    return s;
}

// Maps the operation code to its printed text after trimming, so " 03 " still matches "03". An
// unlisted code gives an empty text and the report leaves that place blank.
QString NaturezaOperacao(const QString &operacao)
{
    const QString op = operacao.trimmed();
    if (op == QLatin1String("01"))
        return QStringLiteral("Ent. mercadoria");
    if (op == QLatin1String("03"))
        return QStringLiteral("Saída de mercadoria");
    if (op == QLatin1String("08"))
        return QStringLiteral("DF cancelados");
    return QString();
}

// Opens the client dataset for the history report. The text range applies to the city or to the
// name depending on porCidade, and the order follows the same choice so the pages run in the
// sequence of the range.
bool SelecionaClientesHist(const FiltroHist &f)
{
    relconf::Filtro w;
    w.faixa(f.porCidade ? QStringLiteral("a.Cidade") : QStringLiteral("a.Nome"), f.inicial.trimmed(), f.final.trimmed(),
            relconf::TipoFaixa::TextoPrefixo);
    // The state narrows a city range only; in a range by name it is ignored even when filled in.
    if (f.porCidade && !f.uf.trimmed().isEmpty())
        w.condicao(QStringLiteral("a.UF = ?"), {f.uf.trimmed()});
    // A separate filter, because the date conditions belong inside the exists subquery, on alias
    // b, while w holds conditions on the client. The placeholders are positional: the subquery's
    // text is added to w last and its values go with it, so text and values stay in step. Moving
    // one without the other would bind dates to the wrong marks.
    relconf::Filtro datas;
    datas.faixaDatas(QStringLiteral("b.DtEmissao"), f.inicio, f.fim);
    // Only clients with a document in the period; the date values follow the name's.
    w.condicao(QStringLiteral("exists (select 1 from PADF b where b.CodCliente = a.Codigo and b.Flag <> 3 ") +
                   datas.sqlAnd() + QLatin1Char(')'),
               datas.valores());
    db::DataSet *ds = FModulePA->IBDSCliente;
    relconf::AbreComValores(ds,
                            {QStringLiteral("select a.* from Cliente a"), QStringLiteral("where a.Flag <> 3"), w.sqlAnd(),
                             f.porCidade ? QStringLiteral("order by a.Cidade, a.UF, a.Nome") : QStringLiteral("order by a.Nome")},
                            w.valores());
    if (ds->isEmpty()) {
        rpdNenhum();
        return false;
    }
    return true;
}

// Opens one client's documents, newest first, with the code deciding between documents of the same
// day. TFRPADFHist calls it for each client as it prints, which is why an empty result gives no
// message and nothing is returned.
void AbreDocumentosCliente(int cliente, const QDate &inicio, const QDate &fim)
{
    df::InstalaCalculados();
    relconf::Filtro w;
    w.condicao(QStringLiteral("CodCliente = ?"), {cliente});
    w.faixaDatas(QStringLiteral("DtEmissao"), inicio, fim);
    relconf::AbreComValores(FModuleSif->IBDSPADF,
                            {QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"), w.sqlAnd(),
                             QStringLiteral("order by DtEmissao desc, Codigo desc")},
                            w.valores());
}

// The table is a child of dono and is freed with it. Its field names are the contract between
// PreencheProd, which writes them, and TFRPADFProd, which binds columns to them by name, so a
// rename has to be made in all three places.
db::TabelaMemoria *CriaTabelaProd(QObject *dono)
{
    auto *t = new db::TabelaMemoria(QStringLiteral("CDSPADFProd"), dono);
    using db::TipoCampo;
    t->adicionaCampo(QStringLiteral("CodProd"), TipoCampo::Texto, 15);
    t->adicionaCampo(QStringLiteral("Prod"), TipoCampo::Texto, 40);
    t->adicionaCampo(QStringLiteral("Unid"), TipoCampo::Texto, 3);
    for (const char *c : {"Quant", "VrLiq", "PesoBruto", "PesoLiq", "VrTotal", "VrDF"})
        t->adicionaCampo(QLatin1String(c), TipoCampo::Fixo);
    // From here on the fields describe a document. They exist in the summarised listing too, where
    // PreencheProd leaves them unset, so one table layout serves both forms.
    t->adicionaCampo(QStringLiteral("Codigo"), TipoCampo::Texto, 10);
    t->adicionaCampo(QStringLiteral("DtEmissao"), TipoCampo::Data);
    t->adicionaCampo(QStringLiteral("Cliente"), TipoCampo::Texto, 50);
    t->adicionaCampo(QStringLiteral("CNPJ_CPF"), TipoCampo::Texto, 18);
    t->adicionaCampo(QStringLiteral("CGF"), TipoCampo::Texto, 20);
    t->cria();
    return t;
}

// Computes the document's total from its stored header values with CalculaCabecalho, using the
// current decimals and regime, and does not read a stored total. A document that is not found, or
// whose Flag is 3, gives zero.
Fixo TotalDocumento(const QString &codigo)
{
    const auto r = FModule->conexao()->linhas(
        QStringLiteral("select Valor, VrDescont, NBaseICMS, NVrICMS, ABaseICMS, AVrICMS, IBaseICMS, IVrICMS, BaseIPI, "
                       "IVrIPI, OVrIPI, NVrIPI, VrFrete, VrSeguro, VrOutras, SimplesCredICMS, SimplesVrCredICMS, SUFRAMA "
                       "from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"),
        {codigo});
    if (r.empty())
        return Fixo();
    const QVariantList &l = r.front();
    df::Cabecalho c;
    // The pointers follow the order of the select list exactly: column 0 goes to valor, column 11
    // to nVrIpi, column 16 to simplesVrCred. A column added to or moved in the query must be
    // matched here, as well as in the loop's 17 and in the index used for SUFRAMA.
    Fixo *campos[] = {&c.valor,  &c.vrDescont, &c.nBase,   &c.nVrIcms,  &c.aBase,       &c.aVrIcms,
                      &c.iBase,  &c.iVrIcms,   &c.baseIpi, &c.iVrIpi,   &c.oVrIpi,      &c.nVrIpi,
                      &c.vrFrete, &c.vrSeguro, &c.vrOutras, &c.simplesCred, &c.simplesVrCred};
    for (int i = 0; i < 17; ++i)
        *campos[i] = FixoDe(l.value(i));
    // SUFRAMA is text, so it sits after the 17 numeric columns and is read apart from them.
    c.suframa = l.value(17).toString();
    return df::CalculaCabecalho(c, df::Decimais(), df::Regime()).vrDF;
}

// Fills the memory table with product sales, one row per group of the query. It empties the table
// first, so a run that finds nothing returns false and leaves no rows of the previous run behind.
bool PreencheProd(db::TabelaMemoria &t, const FiltroProd &f)
{
    t.esvazia();
    relconf::Filtro w;
    w.faixa(f.porCidade ? QStringLiteral("b.Cidade") : QStringLiteral("a.Prod"), f.inicial.trimmed(), f.final.trimmed(),
            relconf::TipoFaixa::TextoPrefixo);
    if (f.porCidade && !f.uf.trimmed().isEmpty())
        w.condicao(QStringLiteral("b.UF = ?"), {f.uf.trimmed()});
    w.faixaDatas(QStringLiteral("b.DtEmissao"), f.inicio, f.fim);
    // The analytic form adds the document columns to both the select and the group by, giving one
    // set of rows per document. Without them the same product is summed across documents.
    const QString doc = f.analitico ? QStringLiteral(", b.Codigo, b.DtEmissao, b.Cliente, b.CNPJ_CPF, b.CGF") : QString();
    // The net price, unit and weights are grouping columns, so a product sold at two prices gives
    // two rows: 10 units at 2.50 and 5 at 3.00 become 25.00 and 15.00, not one row of 15 units.
    // The order of the select list fixes the indexes 0 to 11 read below. Rows are ordered by
    // product even when the range is by city.
    const QString sql = QStringLiteral("select sum(a.Quant), a.CodProd, a.Prod, a.VrLiq, a.Unid, a.PesoBruto, a.PesoLiq") + doc +
                        QStringLiteral(" from PADFItem a join PADF b on ( a.CodDF = b.Codigo )"
                                       " where a.Flag <> 3 and b.Flag <> 3 ") +
                        w.sqlAnd() +
                        QStringLiteral(" group by a.CodProd, a.Prod, a.VrLiq, a.Unid, a.PesoBruto, a.PesoLiq") + doc +
                        QStringLiteral(" order by a.Prod, a.CodProd, a.VrLiq") + (f.analitico ? QStringLiteral(", b.Codigo") : QString());
    const auto linhas = FModule->conexao()->linhas(sql, w.valores());
    if (linhas.empty()) {
        rpdNenhum();
        return false;
    }
    // Remembers each document's total, since a document with three product rows would otherwise
    // have its header queried and recalculated three times.
    QHash<ChaveTexto, Fixo> totais;
    for (const QVariantList &l : linhas) {
        t.append();
        const Fixo quant = FixoDe(l.value(0)), vrLiq = FixoDe(l.value(3));
        t.campo(QStringLiteral("Quant")).setAsFixo(quant);
        t.campo(QStringLiteral("CodProd")).setAsString(l.value(1).toString());
        t.campo(QStringLiteral("Prod")).setAsString(l.value(2).toString());
        t.campo(QStringLiteral("VrLiq")).setAsFixo(vrLiq);
        t.campo(QStringLiteral("Unid")).setAsString(l.value(4).toString());
        t.campo(QStringLiteral("PesoBruto")).setAsFixo(FixoDe(l.value(5)));
        t.campo(QStringLiteral("PesoLiq")).setAsFixo(FixoDe(l.value(6)));
        // The row total is the summed quantity times the net price, rounded to 4 places; 12.5 at
        // 3.20 gives 40.0000. The multiplication is exact for the group because all its items
        // share that price.
        t.campo(QStringLiteral("VrTotal")).setAsFixo((quant * vrLiq).arredonda(4));
        // Columns 7 to 11 exist in the result only when the document columns were added to the
        // query, so this test must stay the same as the one that builds doc.
        if (f.analitico) {
            const QString codigo = l.value(7).toString();
            if (!totais.contains(codigo))
                totais.insert(codigo, TotalDocumento(codigo));
            t.campo(QStringLiteral("Codigo")).setAsString(codigo);
            t.campo(QStringLiteral("DtEmissao")).setValor(l.value(8));
            t.campo(QStringLiteral("Cliente")).setAsString(l.value(9).toString());
            t.campo(QStringLiteral("CNPJ_CPF")).setAsString(l.value(10).toString());
            t.campo(QStringLiteral("CGF")).setAsString(l.value(11).toString());
            // The same document total is repeated on each of its product rows, so adding up this
            // field over the table would count a document more than once. TFRPADFProd sums VrTotal
            // instead.
            t.campo(QStringLiteral("VrDF")).setAsFixo(totais.value(codigo));
        }
        t.post();
    }
    // Leaves the table on its first row, ready for the report to read from the start.
    t.first();
    return true;
}

} // namespace vx::relpadf

namespace vx {

namespace {

// Lives at namespace scope so that the print-time lambdas can use it without capturing it and the
// product report can keep pointers to it in its column table.
const QString RpdMoeda = QStringLiteral("###,###,##0.00");

// A block of label/value cells, four to a line of a portrait page.
struct RpdCelula {
    const char *rotulo;
    const char *coluna;   // nullptr: an expression given apart
    // Row and column within the block, both counted from 0; rpdBloco turns them into 16 units of
    // height and 178 units of width each.
    int linha, celula;
    bool valor = false;   // money, right aligned
    double largura = 75;  // of the value
    const char *nome = nullptr;   // element name suffix when the column repeats
    double recuo = 102;   // where the value starts in its cell (its caption fills the room before)
};

// Places a caption and, when there is a column, a bound value for each cell. With y0 = 3, a cell
// at row 8, column 1 starts at x = 178, y = 131; with the default indent its value begins at 280
// and is 75 wide, ending at 355, just short of the next cell at 356. A wider value runs into the
// following cell, so the tables below leave that cell out.
void rpdBloco(rel::Banda *b, db::FonteDados *f, const std::vector<RpdCelula> &cs, double y0)
{
    for (const RpdCelula &c : cs) {
        const double x = c.celula * 178.0, y = y0 + c.linha * 16.0;
        // A cell without a column and without a name of its own gets only the bare prefix as
        // element name, so a second such cell in one band would repeat it.
        const QString suf = QLatin1String(c.nome ? c.nome : c.coluna);
        rel::RotuloBanda(b, rel::EstiloLista, QStringLiteral("QRLbl") + suf, x, y, c.recuo - 2,
                         QString::fromUtf8(c.rotulo));
        if (c.coluna)
            rel::CampoBanda(b, rel::EstiloLista, QStringLiteral("QRDBTxt") + suf, x + c.recuo, y, c.largura, f, QLatin1String(c.coluna),
                   c.valor ? RpdMoeda : QString(), c.valor ? rel::Alinhamento::Direita : rel::Alinhamento::Esquerda);
    }
}

} // namespace

// Builds the landscape listing, one line per document of IBDSPADF. The summary does not add
// anything up: it prints the Somas member, which has to be filled before printing, as by
// SomaDocumentos over the same rows.
TFRPADF::TFRPADF(QObject *dono) : rel::TFRPadraoRel(dono, QStringLiteral("FRPADF"))
{
    defineTitulo(QStringLiteral("DF Emitido"));
    definePapel(rel::Papel::Carta);
    defineOrientacao(rel::Orientacao::Paisagem);
    db::DataSet *ds = FModuleSif->IBDSPADF;
    defineFonteDados(ds);
    rel::Banda *h = criaBanda(rel::TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    h->moldura().base = true;
    rel::Banda *d = criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 17);
    struct C {
        const char *rotulo, *coluna;
        double x, w;
        bool moeda;
    } const cs[] = {{"Dt. Saida", "DTSAIDA", 0, 55, false},          {"Espécie", "MODELO", 60, 40, false},
                    {"Número do DF", "CODIGO", 105, 70, false},      {"Dt. Emissão", "DTEMISSAO", 180, 60, false},
                    {"UF", "UF", 245, 25, false},                    {"Vr. Total DF", "VrDF", 275, 90, true},
                    {"CFOP", "CFOP1", 375, 45, false},               {"Base Calculo ICMS", "NBASEICMS", 425, 100, true},
                    {"Dédito ICMS", "NVRICMS", 530, 90, true},       {"Insentas Ñ Trib.", "VrIsentaNTrib", 625, 90, true},
                    {"Valor de Outros", "VrOutros", 720, 90, true}};
    // One table drives both the heading and the detail, so a caption and its value share position,
    // width and alignment.
    for (const C &c : cs) {
        rel::RotuloBanda(h, rel::EstiloLista, QStringLiteral("QRLbl") + QLatin1String(c.coluna), c.x, 1, c.w,
                         QString::fromUtf8(c.rotulo), c.moeda ? rel::Alinhamento::Direita : rel::Alinhamento::Esquerda);
        if (QLatin1String(c.coluna) == QLatin1String("VrIsentaNTrib"))   // no document carries it: prints empty
            rel::ExpressaoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtVrIsentaNTrib"), c.x, 1, c.w,
                                [] { return QString(); }, rel::Alinhamento::Direita);
        else
            rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(c.coluna), c.x, 1, c.w, ds, QLatin1String(c.coluna),
                   c.moeda ? RpdMoeda : QString(), c.moeda ? rel::Alinhamento::Direita : rel::Alinhamento::Esquerda);
    }
    rel::Banda *s = criaBanda(rel::TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    s->moldura().topo = true;
    // The lambdas run when the band prints, so they show Somas as it stands then and not as it was
    // at construction. The positions of the sums repeat the x and width of their columns in the
    // table above; moving a column means moving its sum too.
    rel::ExpressaoBanda(s, rel::EstiloLista, QStringLiteral("QRExprQtDoc"), 0, 3, 170, [this] { return QStringLiteral("Qt. Doc : ") + QString::number(Somas.qt); },
            rel::Alinhamento::Esquerda, true);
    rel::ExpressaoBanda(s, rel::EstiloLista, QStringLiteral("QRExprVrDF"), 275, 3, 90,
                        [this] { return Somas.vrDF.formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
    rel::ExpressaoBanda(s, rel::EstiloLista, QStringLiteral("QRExprBaseICMS"), 425, 3, 100,
                        [this] { return Somas.base.formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
    rel::ExpressaoBanda(s, rel::EstiloLista, QStringLiteral("QRExprVrICMS"), 530, 3, 90,
                        [this] { return Somas.icms.formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
    // This column has no source field, so its total is a constant zero instead of a value from
    // Somas.
    rel::ExpressaoBanda(s, rel::EstiloLista, QStringLiteral("QRExprIsentas"), 625, 3, 90,
                        [] { return Fixo().formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
    rel::ExpressaoBanda(s, rel::EstiloLista, QStringLiteral("QRExprVrOutros"), 720, 3, 90,
                        [this] { return Somas.outros.formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
}

TFRPADFCl::TFRPADFCl(QObject *dono) : TFRPADFCl(dono, QStringLiteral("FRPADFCl"), false) {}

// Shared by the plain client report and TFRPADFCl2, which differ only in the itens flag and the
// report name. Each document prints as a block of labelled cells, not as a table row.
TFRPADFCl::TFRPADFCl(QObject *dono, const QString &nome, bool itens) : rel::TFRPadraoRel(dono, nome)
{
    defineTitulo(QStringLiteral("DF Emitido para o Cliente"));
    db::DataSet *ds = FModuleSif->IBDSPADF;
    defineFonteDados(ds);
    // Nine rows of 16, numbered 0 to 8 below, plus 6 units that leave room for the top line and
    // the offset of 3.
    rel::Banda *d = criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 9 * 16 + 6);
    d->moldura().topo = true;
    rpdBloco(d, ds,
             {{"Número do DF", "CODIGO", 0, 0},
              {"CFOP", "CFOP1", 0, 1},
              {"Dt. Emissão", "DTEMISSAO", 0, 2},
              {"Dt. Saída", "DTSAIDA", 0, 3},
              {"Nat. Oper.", nullptr, 1, 0},
              {"Nome/Razão Social", "CLIENTE", 2, 0, false, 250},
              {"CNPJ/CPF", "CNPJ_CPF", 2, 2, false, 100},
              {"Endereço", "ENDER", 3, 0, false, 250},
              {"Bairro", "BAIRRO", 3, 2, false, 250},
              {"CEP", "CEP", 4, 0},
              {"Município", "CIDADE", 4, 1, false, 150},
              {"UF", "UF", 4, 3, false, 30},
              {"Fone/Fax", "FONE", 5, 0, false, 75},
              {"Inscr. Estadual", "CGF", 5, 1, false, 150},
              {"Base Cálc. ICMS", "NBASEICMS", 6, 0, true},
              {"Vr. ICMS", "NVRICMS", 6, 1, true},
              {"Base Cálc. Subst.", "ABASEICMS", 6, 2, true},
              {"Vr. Subst.", "AVRICMS", 6, 3, true},
              {"Vr. Produtos", "VrLiqDF", 7, 0, true},
              {"Vr. Frete", "VRFRETE", 7, 1, true},
              {"Vr. Seguro", "VRSEGURO", 7, 2, true},
              {"Outras Desp. Acess.", "VROUTRAS", 7, 3, true},
              {"Vr. Total IPI", "NVRIPI", 8, 0, true},
              {"Vr. Total NF", "VrDF", 8, 1, true}},
             3);
    // Fills the value place of the "Nat. Oper." cell, which has no column of its own: x = 102 is
    // the default indent in column 0 and y = 3 + 16 is row 1. It must move with that cell.
    rel::ExpressaoBanda(d, rel::EstiloLista, QStringLiteral("QRExprNatOper"), 102, 3 + 16, 250,
            [ds] { return relpadf::NaturezaOperacao(ds->campo(QStringLiteral("OPERACAO")).asString()); });
    if (!itens)
        return;
    db::DataSet *it = FModuleSif->IBDSPADFItem;
    rel::SubDetalhe *s = criaSubDetalhe(QStringLiteral("QRSubDetailItens"), 7 * 16 + 4, it);
    s->moldura().topo = true;
    // Runs as the item band starts for a document and reopens the item dataset with that
    // document's code, read from the current row of IBDSPADF. This is what ties the items to their
    // document; without it the band would go on showing whatever the item dataset held before.
    s->defineAoIniciar([ds, it](rel::SubDetalhe &) {
        it->close();
        it->limpaParametros();
        it->setSql(QStringList{QStringLiteral("select * from PADFItem"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodDF = cast(:N as varchar(10))"), QStringLiteral("order by Seq")});
        it->setParametro(QStringLiteral("N"), ds->campo(QStringLiteral("CODIGO")).asString());
        it->open();
    });
    // The product code uses a smaller indent so that its wider value fits: 90 + 86 = 176, inside
    // the 178 of the cell. The band's height of 7 * 16 + 4 covers rows 0 to 6.
    rpdBloco(s, it,
             {{"Cód. Produto", "CODPROD", 0, 0, false, 86, nullptr, 90},
              {"Produto", "PROD", 0, 1, false, 250},
              {"Unid", "UNID", 0, 3, false, 30},
              {"Cód. Cor", "CODCOR", 1, 0, false, 30},
              {"Cód. Tipo", "CODTIPO", 1, 1, false, 30},
              {"Quant.", "QUANT", 1, 2, true},
              {"Total Bruto", "TotalBruto", 1, 3, true},
              {"Total Líquido", "TotalLiq", 2, 0, true},
              {"Base ICMS", "NBASEICMS", 2, 1, true},
              {"Alíq.(%)", "NICMS", 2, 2, true},
              {"Vr. ICMS", "NVrICMS", 2, 3, true},
              {"ICMS Agreg.", "ABASEICMS", 3, 0, true},
              {"Alíq.(%)", "AICMS", 3, 1, true},
              {"Vr. ICMS", "AVrICMS", 3, 2, true},
              {"ICMS Import.", "IBASEICMS", 3, 3, true},
              {"Alíq.(%)", "IICMS", 4, 0, true},
              {"Vr. ICMS", "IVrICMS", 4, 1, true},
              {"Base IPI", "BASEIPI", 4, 2, true},
              {"Normal", "NIPI", 4, 3, true},
              {"Vr. IPI Normal", "NVrIPI", 5, 0, true},
              {"Isento", "IIPI", 5, 1, true},
              {"Vr. IPI Isento", "IVrIPI", 5, 2, true},
              {"Outros", "OIPI", 5, 3, true},
              {"Vr. IPI Outros", "OVrIPI", 6, 0, true}},
             2);
}

TFRPADFCl2::TFRPADFCl2(QObject *dono) : TFRPADFCl(dono, QStringLiteral("FRPADFCl2"), true) {}

// Clients are the master rows and their documents the sub-detail, with a total per client and a
// general one. IBDSCliente should already hold the clients chosen by SelecionaClientesHist.
TFRPADFHist::TFRPADFHist(QObject *dono) : rel::TFRPadraoRel(dono, QStringLiteral("FRPADFHist"))
{
    defineTitulo(QStringLiteral("Histórico do NF"));
    db::DataSet *cl = FModulePA->IBDSCliente;
    db::DataSet *ds = FModuleSif->IBDSPADF;
    defineFonteDados(cl);
    rel::Banda *d = criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 52);
    d->moldura().topo = true;
    rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblCliente"), 0, 2, 50, QStringLiteral("Cliente :"));
    rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtCodigo"), 52, 2, 40, cl, QStringLiteral("CODIGO"),
                    QString(), rel::Alinhamento::Direita);
    rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtNome"), 97, 2, 260, cl, QStringLiteral("NOME"));
    rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblCidade"), 365, 2, 40, QStringLiteral("Cidade"));
    rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtCidade"), 407, 2, 200, cl, QStringLiteral("CIDADE"));
    rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtUF"), 612, 2, 25, cl, QStringLiteral("UF"));
    rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblFone"), 0, 18, 30, QStringLiteral("Fone"));
    rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtFone"), 32, 18, 90, cl, QStringLiteral("FONE"));
    rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblFax"), 130, 18, 25, QStringLiteral("Fax"));
    rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtFax"), 157, 18, 90, cl, QStringLiteral("FAX"));
    rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblCelular"), 255, 18, 40, QStringLiteral("Celular"));
    rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtCel"), 297, 18, 90, cl, QStringLiteral("CEL"));
    rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblObs"), 0, 34, 55, QStringLiteral("Observação"));
    rel::ExpressaoBanda(d, rel::EstiloLista, QStringLiteral("QRExprObs"), 57, 34, 640, [cl] {
        // The first line of the remark, as much as the line holds (ending at a whole character).
        return cl->campo(QStringLiteral("OBS")).asString().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0).left(120);
    })->defineCortaNoCaractere(true);

    rel::SubDetalhe *s = criaSubDetalhe(QStringLiteral("QRSubDetailDF"), 16, ds);
    // Runs for each client before its documents: clears the client's totals so they do not carry
    // over from the previous one, then loads that client's documents. Inicio and Fim are read at
    // this moment, so they must be set before printing, to the same period used to select the
    // clients.
    s->defineAoIniciar([this, cl](rel::SubDetalhe &) {
        for (Fixo &f : cliente_)
            f = Fixo();
        relpadf::AbreDocumentosCliente(cl->campo(QStringLiteral("CODIGO")).asInteger(), Inicio, Fim);
    });
    rel::Banda *sh = s->criaCabecalho(QStringLiteral("QRBandDFCab"), 17);
    sh->moldura().base = true;
    struct C {
        const char *rotulo, *coluna;
        double x, w;
        bool moeda;
    } const cs[] = {{"Dt. Emissão", "DTEMISSAO", 0, 60, false}, {"Dt. Saida", "DTSAIDA", 65, 60, false},
                    {"Número do DF", "CODIGO", 130, 70, false},  {"Vr. Produtos", "VALOR", 230, 90, true},
                    {"Vr. Desconto", "VRDESCONT", 325, 90, true}, {"Vr. Liquido", "VrLiqDF", 420, 90, true},
                    {"Vr. Total DF", "VrDF", 515, 90, true}};
    for (const C &c : cs) {
        rel::RotuloBanda(sh, rel::EstiloLista, QStringLiteral("QRLblDF") + QLatin1String(c.coluna), c.x, 1, c.w,
                         QString::fromUtf8(c.rotulo), c.moeda ? rel::Alinhamento::Direita : rel::Alinhamento::Esquerda);
        rel::CampoBanda(s, rel::EstiloLista, QStringLiteral("QRDBTxtDF") + QLatin1String(c.coluna), c.x, 1, c.w, ds, QLatin1String(c.coluna),
               c.moeda ? RpdMoeda : QString(), c.moeda ? rel::Alinhamento::Direita : rel::Alinhamento::Esquerda);
    }
    // Adds each document to both totals as its line is about to print. The order of v is the order
    // of the last four columns of cs, and the index links the two.
    s->defineAntesImprimir([this, ds](rel::Banda &, bool &) {
        const Fixo v[4] = {ds->campo(QStringLiteral("VALOR")).asFixo(), ds->campo(QStringLiteral("VRDESCONT")).asFixo(),
                           ds->campo(QStringLiteral("VrLiqDF")).asFixo(), ds->campo(QStringLiteral("VrDF")).asFixo()};
        for (int i = 0; i < 4; ++i) {
            cliente_[i] += v[i];
            geral_[i] += v[i];
        }
    });
    rel::Banda *sr = s->criaRodape(QStringLiteral("QRBandDFTotal"), 20);
    sr->moldura().topo = true;
    rel::Banda *sum = criaBanda(rel::TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    sum->moldura().topo = true;
    rel::RotuloBanda(sr, rel::EstiloLista, QStringLiteral("QRLblTotalCliente"), 0, 3, 120,
                     QStringLiteral("Total do Cliente"));
    rel::RotuloBanda(sum, rel::EstiloLista, QStringLiteral("QRLblTotalGeral"), 0, 3, 120,
                     QStringLiteral("Total Geral"));
    const char *const nomes[] = {"Valor", "VrDescont", "VrLiqDF", "VrDF"};
    // The money columns start at index 3 of cs, after the two dates and the number, so 3 + i puts
    // each total under its own column. A column inserted before them would shift every total.
    for (int i = 0; i < 4; ++i) {
        const double x = cs[3 + i].x, w = cs[3 + i].w;
        // x and w are used now, while i is copied into the lambda along with this, because the
        // value is only read when the band prints.
        rel::ExpressaoBanda(sr, rel::EstiloLista, QStringLiteral("QRExprCl") + QLatin1String(nomes[i]), x, 3, w,
                            [this, i] { return cliente_[i].formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
        rel::ExpressaoBanda(sum, rel::EstiloLista, QStringLiteral("QRExprGeral") + QLatin1String(nomes[i]), x, 3, w,
                            [this, i] { return geral_[i].formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
    }
}

// Clears both sets of totals at the start of each run. The report object keeps them between runs,
// so showing and then printing the same report would otherwise double the general total.
void TFRPADFHist::antesImprimir(bool &imprime)
{
    rel::TFRPadraoRel::antesImprimir(imprime);
    for (int i = 0; i < 4; ++i)
        cliente_[i] = geral_[i] = Fixo();
}

TFRPADFProd::TFRPADFProd(QObject *dono, db::TabelaMemoria *t) : TFRPADFProd(dono, QStringLiteral("FRPADFProd"), t, false) {}

// Uses the table it is given, or creates an empty one owned by the report when t is null, so that
// the columns always have fields to bind to. The table has to be filled with PreencheProd before
// printing, and with its analytic form when analitico is true, or the document line stays blank.
TFRPADFProd::TFRPADFProd(QObject *dono, const QString &nome, db::TabelaMemoria *t, bool analitico)
    : rel::TFRPadraoRel(dono, nome), tabela_(t ? t : relpadf::CriaTabelaProd(this))
{
    defineTitulo(QStringLiteral("Histórico do DF - Produto"));
    definePapel(rel::Papel::Carta);
    defineOrientacao(rel::Orientacao::Paisagem);
    defineFonteDados(tabela_);
    rel::Banda *h = criaBanda(rel::TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    h->moldura().base = true;
    // In the analytic form the product values move down to y = 18 to leave the upper line of the
    // detail for the document, and the band grows from 17 to 35.
    const double y = analitico ? 18 : 1;
    rel::Banda *d = criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), analitico ? 35 : 17);
    struct C {
        const char *rotulo, *coluna;
        double x, w;
        // Serves as format and as type mark: a null pointer means text aligned to the left, any
        // other means a formatted number aligned to the right.
        const QString *formato;
    } const cs[] = {{"Código", "CodProd", 0, 86, nullptr},          {"Produto", "Prod", 91, 244, nullptr},
                    {"Peso Bruto", "PesoBruto", 340, 75, &RpdMoeda}, {"Peso Líquido", "PesoLiq", 420, 75, &RpdMoeda},
                    {"Quantidade", "Quant", 500, 75, &RpdMoeda},    {"Unid.", "Unid", 580, 35, nullptr},
                    {"Vr. Unitário", "VrLiq", 620, 90, &RpdMoeda},  {"Vr. Total", "VrTotal", 715, 100, &RpdMoeda}};
    for (const C &c : cs) {
        rel::RotuloBanda(h, rel::EstiloLista, QStringLiteral("QRLbl") + QLatin1String(c.coluna), c.x, 1, c.w,
                         QString::fromUtf8(c.rotulo),
                         c.formato != nullptr ? rel::Alinhamento::Direita : rel::Alinhamento::Esquerda);
        rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(c.coluna), c.x, y, c.w, tabela_, QLatin1String(c.coluna),
               c.formato ? *c.formato : QString(), c.formato != nullptr ? rel::Alinhamento::Direita : rel::Alinhamento::Esquerda);
    }
    // The document's data is repeated above each product row, because the rows are ordered by
    // product first and one document's rows need not be together.
    if (analitico) {
        d->moldura().topo = true;
        rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblCodigo"), 0, 1, 95,
                         QStringLiteral("Nº Documento Fiscal"));
        rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtCodigo"), 97, 1, 60, tabela_,
                        QStringLiteral("Codigo"));
        rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblDtEmissao"), 162, 1, 55,
                         QStringLiteral("Dt. Emissão"));
        rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtDtEmissao"), 219, 1, 50, tabela_,
                        QStringLiteral("DtEmissao"));
        rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblVrDF"), 274, 1, 55, QStringLiteral("Valor do DF"));
        rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtVrDF"), 331, 1, 80, tabela_,
                        QStringLiteral("VrDF"), RpdMoeda, rel::Alinhamento::Direita);
        rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblCliente"), 418, 1, 40, QStringLiteral("Cliente"));
        rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtCliente"), 460, 1, 250, tabela_,
                        QStringLiteral("Cliente"));
        rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblCNPJ_CPF"), 715, 1, 50, QStringLiteral("CNPJ/CPF"));
        rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtCNPJ_CPF"), 767, 1, 95, tabela_,
                        QStringLiteral("CNPJ_CPF"));
        rel::RotuloBanda(d, rel::EstiloLista, QStringLiteral("QRLblCGF"), 867, 1, 25, QStringLiteral("CGF"));
        rel::CampoBanda(d, rel::EstiloLista, QStringLiteral("QRDBTxtCGF"), 894, 1, 80, tabela_, QStringLiteral("CGF"));
    }
    // Accumulates while printing, so the summary's total matches the rows printed.
    d->defineAntesImprimir([this](rel::Banda &, bool &) { total_ += tabela_->campo(QStringLiteral("VrTotal")).asFixo(); });
    rel::Banda *s = criaBanda(rel::TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    s->moldura().topo = true;
    // Its right edge, 565 + 250 = 815, is that of the "Vr. Total" column at 715 + 100, so the
    // general total lines up with the values it adds.
    rel::ExpressaoBanda(s, rel::EstiloLista, QStringLiteral("QRExprTotalGeral"), 565, 3, 250,
            [this] { return QStringLiteral("Total Geral : ") + total_.formata(RpdMoeda); }, rel::Alinhamento::Direita, true);
}

// Zeroes the total for each run, for the same reason as in TFRPADFHist: the bands add to it every
// time the report is produced.
void TFRPADFProd::antesImprimir(bool &imprime)
{
    rel::TFRPadraoRel::antesImprimir(imprime);
    total_ = Fixo();
}

TFRPADFProd2::TFRPADFProd2(QObject *dono, db::TabelaMemoria *t) : TFRPADFProd(dono, QStringLiteral("FRPADFProd2"), t, true) {}

// Registers the reports under their class names, which are the keys they are looked up by.
// RegistraFormulariosFiscalEmitido calls it while the program's forms are being registered.
void RegistraRelatoriosPADF()
{
    rel::RegistraRelatorio<TFRPADF>(QStringLiteral("TFRPADF"));
    rel::RegistraRelatorio<TFRPADFCl>(QStringLiteral("TFRPADFCl"));
    rel::RegistraRelatorio<TFRPADFCl2>(QStringLiteral("TFRPADFCl2"));
    rel::RegistraRelatorio<TFRPADFHist>(QStringLiteral("TFRPADFHist"));
    rel::RegistraRelatorio<TFRPADFProd>(QStringLiteral("TFRPADFProd"));
    rel::RegistraRelatorio<TFRPADFProd2>(QStringLiteral("TFRPADFProd2"));
}

} // namespace vx
