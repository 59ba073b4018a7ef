/*
 * Builds the layouts of the stock reports in code: bands, captions, bound fields and totals for
 * stock positions, minimum stock, movements and inventory books. CriaLayout() picks the layout
 * class from the ending of the class name, and the constructor then chooses title, dataset and
 * columns from the full name. The datasets are reached through the global PA, MP and MD modules,
 * except for the inventory that is handed its own rows. Values that depend on a row or a run are
 * worked out in callbacks just before printing, so antesImprimir() has to reset them at the start
 * of each run.
 */
#include "stock/rel_estoque.h"

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"
#include "catalogue/regras_estoque.h"
#include "stock/relatorios_estoque_regras.h"

namespace vx::estoque {

using namespace rel;

namespace {

// Several boxes are centred by hand on this width: 200 + 318 + 200 and 100 + 518 + 100 both give
// 718. Changing it means moving those too.
constexpr double LARGURA = 718;   // the printable width of an A4 portrait page
// The distance from one line to the next; with elements 13 high it leaves a gap of 2 between
// lines.
constexpr double ALTURA_LINHA = 15;
constexpr double ALTURA_TEXTO = 13;
// Serves as the general two-decimal pattern: quantities, stock limits and the MP and MD weights
// use it as well as prices.
const QString DINHEIRO = QStringLiteral("###,###,##0.00");
const QString PESO3 = QStringLiteral("###,###,##0.000");
const QString DATA = QStringLiteral("dd/mm/yy");

QFont fonteRotulo()
{
    return FonteRelatorio(QStringLiteral("Arial"), 8, true);
}

QFont fonteDado()
{
    return FonteRelatorio(QStringLiteral("Arial"), 8);
}

// The font passed in must be the one the text prints in: captions are bold, so measuring them with
// fonteDado() would give the wrong width. The extra 4 is slack around the measured text.
double larguraTexto(const QString &t, const QFont &f)
{
    return MedidaFonte(f).largura(t) + 4;
}

QString nomeForm(const QString &classe)
{
    return classe.mid(1);   // "TFRPAEst" -> "FRPAEst"
}

// The pointer to member names which dataset is wanted, and the module is looked up at the call.
// Without a module the result is null, so a layout can still be constructed while its module does
// not exist.
db::DataSet *dsPA(db::DataSet *TFModulePA::*m) { return FModulePA ? FModulePA->*m : nullptr; }
db::DataSet *dsMP(db::DataSet *TFModuleMP::*m) { return FModuleMP ? FModuleMP->*m : nullptr; }
db::DataSet *dsMD(db::DataSet *TFModuleMD::*m) { return FModuleMD ? FModuleMD->*m : nullptr; }

// Caption and value pairs laid out in lines across a band.
class Bloco {
public:
    // Elements are placed at a cursor (x_, y_) that moves right with each one; only linha() moves
    // it down. Line breaks are not automatic, so the caller has to keep the widths of a line
    // within LARGURA.
    Bloco(Banda *banda, db::FonteDados *fonte) : banda_(banda), fonte_(fonte) {}

    // Line tops run 2, 17, 32, 47 and so on.
    void linha() { y_ += ALTURA_LINHA; x_ = 0; }

    // The cursor advances by the width measured here plus 2, not by whatever size the label takes
    // on later. A caption changed after this call therefore does not push the elements to its
    // right.
    Rotulo *rotulo(const QString &id, const QString &caption)
    {
        const double l = larguraTexto(caption, fonteRotulo());
        Rotulo *r = banda_->criaRotulo(QStringLiteral("QRLbl") + id, QRectF(x_, y_, l, ALTURA_TEXTO), caption);
        r->defineFonte(fonteRotulo());
        r->defineAutoTamanho(true);
        x_ += l + 2;
        return r;
    }
    // Also used on its own for a value without a caption, such as the name that follows a code.
    // The 10 added to the width is the gap before the next pair.
    CampoBD *campo(const QString &id, const QString &campo, double largura, const QString &formato = QString(),
                   Alinhamento al = Alinhamento::Esquerda)
    {
        CampoBD *c = banda_->criaCampo(QStringLiteral("QRDBTxt") + id, QRectF(x_, y_, largura, ALTURA_TEXTO), fonte_, campo,
                                       formato);
        c->defineFonte(fonteDado());
        c->defineAlinhamento(al);
        x_ += largura + 10;
        return c;
    }
    // Caption and field share the id, which gives them the matching names QRLbl + id and QRDBTxt +
    // id. A format also decides the alignment: formatted values, dates included, go to the right,
    // and the rest stay on the left.
    CampoBD *par(const QString &id, const QString &caption, const QString &c, double largura,
                 const QString &formato = QString())
    {
        rotulo(id, caption);
        return campo(id, c, largura, formato, formato.isEmpty() ? Alinhamento::Esquerda : Alinhamento::Direita);
    }
    // The band's height after the last line, ruled below.
    void fecha()
    {
        // Replaces the provisional height given when the band was created. With two lines y_ is
        // 17, so the band becomes 17 + 15 + 3 = 35. Call it after the last line, since a later
        // linha() would not enlarge the band.
        banda_->defineAltura(y_ + ALTURA_LINHA + 3);
        banda_->moldura().base = true;
    }

private:
    // Both pointers are borrowed: the block is a short-lived helper, while the elements it creates
    // go into the band.
    Banda *banda_;
    db::FonteDados *fonte_;
    double y_ = 2;
    double x_ = 0;
};

// Describes one column of a tabular layout. The width excludes the gap to the next column, and an
// empty format leaves the value unformatted.
struct Coluna {
    const char *id;
    const char *caption;
    const char *campo;
    double largura;
    Alinhamento alinhamento;
    QString formato;
};

// One column at x: its bold caption in the header band, its field in the detail band.
void poeColuna(Banda *cab, Banda *det, db::DataSet *ds, const Coluna &c, double x)
{
    const QString id = QString::fromLatin1(c.id);
    // The caption is decoded as UTF-8 because it may hold accents, as in "Cód. Produto"; id and
    // field name are plain ASCII, for which Latin-1 is enough.
    Rotulo *t = cab->criaRotulo(QStringLiteral("QRLbl") + id, QRectF(x, 2, c.largura, ALTURA_TEXTO),
                                QString::fromUtf8(c.caption));
    t->defineFonte(fonteRotulo());
    t->defineAlinhamento(c.alinhamento);
    CampoBD *d = det->criaCampo(QStringLiteral("QRDBTxt") + id, QRectF(x, 1, c.largura, ALTURA_TEXTO), ds,
                                QString::fromLatin1(c.campo), c.formato);
    d->defineFonte(fonteDado());
    d->defineAlinhamento(c.alinhamento);
}

// A bold header ruled below and one line per row.
Banda *emColunas(TFRPadraoRel &r, db::DataSet *ds, std::initializer_list<Coluna> cols)
{
    // Creates the header and detail bands together, and returns the detail band so that the caller
    // can attach a row filter to it. It also sets the report's data source, so callers need no
    // defineFonteDados() of their own.
    Banda *cab = r.criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    cab->moldura().base = true;
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 16);
    double x = 0;
    for (const Coluna &c : cols) {
        poeColuna(cab, det, ds, c, x);
        // For widths 100, 250, 90, 60 and 90 the columns start at 0, 110, 370, 470 and 540, and
        // the last one ends at 630, inside the 718 available. The sum is not checked, so a new
        // column needs this calculation.
        x += c.largura + 10;
    }
    r.defineFonteDados(ds);
    return det;
}

constexpr auto E = Alinhamento::Esquerda;
constexpr auto D = Alinhamento::Direita;
constexpr auto C = Alinhamento::Centro;

// ---------------------------------------------------------------------------------------
// Stock position layouts: the blocks they share, then each layout

// Accounting code, the minimum, maximum and current stock (from the field quant).
void blocoNiveis(Bloco &b, const QString &quant)
{
    // The field name of the current stock varies by material, but the element ids stay the same.
    // That value has no format and so sits on the left, unlike the two limits beside it.
    b.par(QStringLiteral("CodCont"), QStringLiteral("Cód.Contábil"), QStringLiteral("CODCONT"), 95);
    b.par(QStringLiteral("EstMin"), QStringLiteral("Est. Mín."), QStringLiteral("ESTMIN"), 70, DINHEIRO);
    b.par(QStringLiteral("EstMax"), QStringLiteral("Est. Máx."), QStringLiteral("ESTMAX"), 70, DINHEIRO);
    b.par(QStringLiteral("QtTotal"), QStringLiteral("Est. Atual"), quant, 60);
}

// Unit, NCM and the gross and net weights (in formatoPeso).
void blocoPesos(Bloco &b, const QString &formatoPeso)
{
    b.par(QStringLiteral("Unid"), QStringLiteral("Unid."), QStringLiteral("UNID"), 40);
    b.par(QStringLiteral("NCM"), QStringLiteral("NCM"), QStringLiteral("NCM"), 90);
    // The format is a parameter because the PA layout shows weights with three decimals and the MP
    // and MD layouts with two.
    b.par(QStringLiteral("PesoBruto"), QStringLiteral("Peso Bruto"), QStringLiteral("PESOBRUTO"), 80, formatoPeso);
    b.par(QStringLiteral("PesoLiq"), QStringLiteral("Peso Líq."), QStringLiteral("PESOLIQ"), 80, formatoPeso);
}

// The last entry and exit, with their dates, then a new line.
void blocoUltimosMovimentos(Bloco &b)
{
    b.par(QStringLiteral("DtEnt"), QStringLiteral("Últ. Entrada"), QStringLiteral("DTENT"), 50, DATA);
    b.par(QStringLiteral("QtEnt"), QStringLiteral("Qt. Entrada"), QStringLiteral("QTENT"), 70, DINHEIRO);
    b.par(QStringLiteral("DtSaida"), QStringLiteral("Últ. Saída"), QStringLiteral("DTSAIDA"), 50, DATA);
    b.par(QStringLiteral("QtSaida"), QStringLiteral("Qt. Saída"), QStringLiteral("QTSAIDA"), 70, DINHEIRO);
    // The block ends its own line, so the caller goes straight on with the next pairs; another
    // linha() there would leave an empty line.
    b.linha();
}

// The tax codes, then the band closed.
void blocoImpostos(Bloco &b)
{
    b.par(QStringLiteral("ATipoICMS"), QStringLiteral("Agregado"), QStringLiteral("ATIPOICMS"), 25);
    b.par(QStringLiteral("CodICMS"), QStringLiteral("ICMS"), QStringLiteral("CODICMS"), 25);
    b.par(QStringLiteral("CodIPI"), QStringLiteral("IPI"), QStringLiteral("CODIPI"), 25);
    // As the band is closed here, this block has to come last in a layout.
    b.fecha();
}

// A raw material's colour and type, codes and names.
void blocoCorTipoMP(Bloco &b)
{
    b.par(QStringLiteral("CodCor"), QStringLiteral("Cor"), QStringLiteral("CODCOR"), 30);
    // The name follows its code without a caption of its own. Its id differs from that of the
    // code, which keeps the two element names distinct.
    b.campo(QStringLiteral("Cor"), QStringLiteral("COR"), 110);
    b.par(QStringLiteral("CodTipo"), QStringLiteral("Tipo"), QStringLiteral("CODTIPO"), 30);
    b.campo(QStringLiteral("Tipo"), QStringLiteral("TIPO"), 110);
}

// Lays out six lines per product. The last one starts at 2 + 5 * 15 = 77, so fecha() sets the band
// to 77 + 18 = 95 in place of the initial 100. One of the five line breaks happens inside
// blocoUltimosMovimentos().
void analiticoPA(TFRPadraoRel &r, db::DataSet *ds)
{
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 100);
    Bloco b(det, ds);
    b.par(QStringLiteral("CodProd"), QStringLiteral("Cód. Produto"), QStringLiteral("CODPROD"), 100);
    b.par(QStringLiteral("Prod"), QStringLiteral("Produto"), QStringLiteral("PROD"), 300);
    b.linha();
    b.par(QStringLiteral("CodCor"), QStringLiteral("Cód.Cor"), QStringLiteral("CODCOR"), 30);
    b.par(QStringLiteral("CodTipo"), QStringLiteral("Cód.Tipo"), QStringLiteral("CODTIPO"), 30);
    b.par(QStringLiteral("VrCusto"), QStringLiteral("Vr. Custo"), QStringLiteral("VRCUSTO"), 80, DINHEIRO);
    b.par(QStringLiteral("VrVenda"), QStringLiteral("Vr. Venda"), QStringLiteral("VRVENDA"), 80, DINHEIRO);
    b.par(QStringLiteral("CFOP"), QStringLiteral("CFOP"), QStringLiteral("CFOP"), 40);
    b.linha();
    blocoNiveis(b, QStringLiteral("QtTotal"));
    b.linha();
    blocoPesos(b, PESO3);
    b.par(QStringLiteral("CF"), QStringLiteral("CF"), QStringLiteral("CF"), 150);
    b.linha();
    blocoUltimosMovimentos(b);
    b.par(QStringLiteral("CST"), QStringLiteral("CST"), QStringLiteral("CST"), 35);
    b.par(QStringLiteral("SCT_ECF"), QStringLiteral("CST - ECF"), QStringLiteral("SCT_ECF"), 35);
    blocoImpostos(b);
    r.defineFonteDados(ds);
}

// The short form of analiticoPA(): two lines per product, which makes the band 35 high once it is
// closed.
void sinteticoPA(TFRPadraoRel &r, db::DataSet *ds)
{
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 40);
    Bloco b(det, ds);
    b.par(QStringLiteral("CodProd"), QStringLiteral("Cód. Produto"), QStringLiteral("CODPROD"), 100);
    b.par(QStringLiteral("Prod"), QStringLiteral("Produto"), QStringLiteral("PROD"), 300);
    b.par(QStringLiteral("VrVenda"), QStringLiteral("Vr. Venda"), QStringLiteral("VRVENDA"), 80, DINHEIRO);
    b.linha();
    b.par(QStringLiteral("Unid"), QStringLiteral("Unid."), QStringLiteral("UNID"), 40);
    b.par(QStringLiteral("CodCor"), QStringLiteral("Cód.Cor"), QStringLiteral("CODCOR"), 30);
    b.par(QStringLiteral("CodTipo"), QStringLiteral("Cód.Tipo"), QStringLiteral("CODTIPO"), 30);
    b.par(QStringLiteral("EstMin"), QStringLiteral("Est. Mín."), QStringLiteral("ESTMIN"), 70, DINHEIRO);
    b.par(QStringLiteral("QtTotal"), QStringLiteral("Est. Atual"), QStringLiteral("QtTotal"), 60);
    b.par(QStringLiteral("VrCusto"), QStringLiteral("Vr. Custo"), QStringLiteral("VRCUSTO"), 80, DINHEIRO);
    b.fecha();
    r.defineFonteDados(ds);
}

// With md the colour and type block is dropped and the purchase price takes its place on the
// second line; otherwise the price stands at the end of the first. Both variants keep six lines
// and a band height of 95.
void analiticoMP(TFRPadraoRel &r, db::DataSet *ds, bool md)
{
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 100);
    Bloco b(det, ds);
    b.par(QStringLiteral("CodProd"), QStringLiteral("Cód. Produto"), QStringLiteral("CODPROD"), 100);
    b.par(QStringLiteral("Prod"), QStringLiteral("Produto"), QStringLiteral("PROD"), 300);
    if (!md)
        b.par(QStringLiteral("VrCompra"), QStringLiteral("Vr. Compra"), QStringLiteral("VRCOMPRA"), 80, DINHEIRO);
    b.linha();
    if (md) {
        b.par(QStringLiteral("VrCompra"), QStringLiteral("Vr. Compra"), QStringLiteral("VRCOMPRA"), 80, DINHEIRO);
    } else {
        blocoCorTipoMP(b);
    }
    b.par(QStringLiteral("CF"), QStringLiteral("CF"), QStringLiteral("CF"), 150);
    b.par(QStringLiteral("CFOP"), QStringLiteral("CFOP"), QStringLiteral("CFOP"), 40);
    b.linha();
    // MD rows carry their stock in the single field QUANT, while the other materials are shown
    // through the field QtTotal. The same choice recurs in the layouts below.
    blocoNiveis(b, md ? QStringLiteral("QUANT") : QStringLiteral("QtTotal"));
    b.linha();
    blocoPesos(b, DINHEIRO);
    b.linha();
    blocoUltimosMovimentos(b);
    blocoImpostos(b);
    r.defineFonteDados(ds);
}

// Two lines per item in both variants. MD fills the second with unit and weights, MP with colour
// and type.
void sinteticoMP(TFRPadraoRel &r, db::DataSet *ds, bool md)
{
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 40);
    Bloco b(det, ds);
    b.par(QStringLiteral("CodProd"), QStringLiteral("Cód. Produto"), QStringLiteral("CODPROD"), 100);
    b.par(QStringLiteral("Prod"), QStringLiteral("Produto"), QStringLiteral("PROD"), 300);
    b.par(QStringLiteral("VrCompra"), QStringLiteral("Vr. Compra"), QStringLiteral("VRCOMPRA"), 80, DINHEIRO);
    b.linha();
    if (md) {
        b.par(QStringLiteral("Unid"), QStringLiteral("Unid."), QStringLiteral("UNID"), 40);
        b.par(QStringLiteral("PesoBruto"), QStringLiteral("Peso Bruto"), QStringLiteral("PESOBRUTO"), 80, DINHEIRO);
        b.par(QStringLiteral("PesoLiq"), QStringLiteral("Peso Líq."), QStringLiteral("PESOLIQ"), 80, DINHEIRO);
        // The id Quant is the same in both branches although the field differs, so code that looks
        // the element up by name need not know the material.
        b.par(QStringLiteral("Quant"), QStringLiteral("Quant."), QStringLiteral("QUANT"), 60);
    } else {
        blocoCorTipoMP(b);
        b.par(QStringLiteral("Quant"), QStringLiteral("Quant."), QStringLiteral("QtTotal"), 60);
    }
    b.fecha();
    r.defineFonteDados(ds);
}

} // namespace

LayoutEstoque::LayoutEstoque(QObject *dono, const QString &classe) : TFRPadraoRel(dono, nomeForm(classe))
{
    // Fetched for every class, even one that prints MP or MD rows; this only reads a pointer and
    // may give null.
    db::DataSet *pa = dsPA(&TFModulePA::IBDSPAEstoque);
    // Raw material and sundry material share their analytic, synthetic and price layouts.
    const bool md = classe.startsWith(QLatin1String("TFRMD"));
    db::DataSet *mp = md ? dsMD(&TFModuleMD::IBDSMDEstoque) : dsMP(&TFModuleMP::IBDSMPEstoque);
    const QString paTitulo = QStringLiteral("Estoque - Produto Acabado");
    // The comparisons are on the whole name, so their order does not matter. A name that matches
    // no branch would leave the layout without title or bands, so a new class needs a branch here
    // as well as an entry in ClassesLayout().
    if (classe == QLatin1String("TFRPAEst")) {
        defineTitulo(paTitulo);
        analiticoPA(*this, pa);
    } else if (classe == QLatin1String("TFRPAEst2")) {
        defineTitulo(paTitulo);
        sinteticoPA(*this, pa);
    } else if (classe == QLatin1String("TFRTabPreco")) {
        defineTitulo(QStringLiteral("Tabela de Preço"));
        emColunas(*this, pa, {{"CodProd", "Cód. Produto", "CODPROD", 100, D, {}}, {"Prod", "Produto", "PROD", 320, E, {}},
                            {"VrVenda", "Vr. Venda", "VRVENDA", 90, D, DINHEIRO}});
    } else if (classe == QLatin1String("TFRPAEst3")) {
        defineTitulo(paTitulo);
        // The id and the caption speak of the quantity, but the value comes from the field
        // QtTotal.
        emColunas(*this, pa, {{"CodProd", "Cód. Produto", "CODPROD", 100, E, {}}, {"Prod", "Produto", "PROD", 320, E, {}},
                            {"Quant", "Quantidade", "QtTotal", 90, D, {}}});
    } else if (classe == QLatin1String("TFRPAEst4")) {
        defineTitulo(paTitulo);
        emColunas(*this, pa, {{"CodProd", "Cód. Produto", "CODPROD", 100, E, {}}, {"Prod", "Produto", "PROD", 300, E, {}},
                            {"Quant", "Quantidade", "QtTotal", 90, D, {}}, {"VrVenda", "Vr. Venda", "VRVENDA", 90, D, DINHEIRO}});
    } else if (classe == QLatin1String("TFRPAEst5")) {
        defineTitulo(paTitulo);
        emColunas(*this, pa, {{"CodProd", "Cód. Produto", "CODPROD", 100, E, {}}, {"Prod", "Produto", "PROD", 250, E, {}},
                            {"PesoBruto", "Peso Bruto", "PESOBRUTO", 90, D, PESO3},
                            {"PesoLiq", "Peso Líq.", "PESOLIQ", 90, D, PESO3},
                            {"VrVenda", "Vr. Venda", "VRVENDA", 90, D, DINHEIRO}});
    } else if (classe == QLatin1String("TFRMPEst") || classe == QLatin1String("TFRMDEst")) {
        defineTitulo(QStringLiteral("Relatório do Estoque - Analítico"));
        analiticoMP(*this, mp, md);
    } else if (classe == QLatin1String("TFRMPEst2") || classe == QLatin1String("TFRMDEst2")) {
        defineTitulo(QStringLiteral("Relatório do Estoque - Sintético"));
        sinteticoMP(*this, mp, md);
    } else if (classe == QLatin1String("TFRMPTPreco") || classe == QLatin1String("TFRMDTPreco")) {
        defineTitulo(QStringLiteral("Tabela de Preço"));
        emColunas(*this, mp, {{"CodProd", "Cód. Produto", "CODPROD", 100, E, {}}, {"Prod", "Produto", "PROD", 320, E, {}},
                            {"VrCompra", "Vr. Compra", "VRCOMPRA", 90, D, DINHEIRO}});
    } else if (classe == QLatin1String("TFRMPEst3")) {
        defineTitulo(QStringLiteral("Quantidade"));
        emColunas(*this, mp, {{"CodProd", "Cód. Produto", "CODPROD", 100, E, {}}, {"Prod", "Produto", "PROD", 300, E, {}},
                            {"Quant", "Quantidade", "QtTotal", 90, D, {}}, {"Unid", "Unidade", "UNID", 60, C, {}}});
    } else if (classe == QLatin1String("TFRMPEst4")) {
        defineTitulo(QStringLiteral("Quantidade e Valor"));
        emColunas(*this, mp, {{"CodProd", "Cód. Produto", "CODPROD", 100, E, {}}, {"Prod", "Produto", "PROD", 250, E, {}},
                            {"Quant", "Quantidade", "QtTotal", 90, D, {}}, {"Unid", "Unidade", "UNID", 60, C, {}},
                            {"VrCompra", "Vr. Compra", "VRCOMPRA", 90, D, DINHEIRO}});
    }
}

// ---------------------------------------------------------------------------------------

LayoutEstoqueMinimo::LayoutEstoqueMinimo(QObject *dono, const QString &classe) : TFRPadraoRel(dono, nomeForm(classe))
{
    db::DataSet *ds = nullptr;
    if (classe == QLatin1String("TFRPAEstMin")) {
        defineTitulo(QStringLiteral("Produto Acabado - Est. Mínimo"));
        ds = dsPA(&TFModulePA::IBDSPAEstoque);
        // Set for PA and MP, where this layout itself filters and counts the rows. For MD it is
        // left alone, and the rows of the dataset print as they stand.
        conta_ = true;
    } else if (classe == QLatin1String("TFRMPEstMin")) {
        defineTitulo(QStringLiteral("Matéria Prima - Estoque Mínimo"));
        ds = dsMP(&TFModuleMP::IBDSMPEstoque);
        conta_ = true;
    } else {
        defineTitulo(QStringLiteral("Material Diverso - Estoque Mínimo"));
        ds = dsMD(&TFModuleMD::IBDSMDEstoque);
    }
    const char *quant = conta_ ? "QtTotal" : "QUANT";
    // Columns start at 0, 110, 420 and 530 and end at 630. The returned detail band is needed for
    // the filter below.
    Banda *det = emColunas(*this, ds, {{"CodProd", "Cód. Produto", "CODPROD", 100, D, {}}, {"Prod", "Produto", "PROD", 300, E, {}},
                                     {"Quant", "Estoque", quant, 100, D, DINHEIRO},
                                     {"EstMin", "Estoque Mínimo", "ESTMIN", 100, D, DINHEIRO}});
    // Without counting there is no filter and no summary band either, so QRLblTotal is never
    // created for MD.
    if (!conta_)
        return;
    // Only the rows at or below their minimum print; the others take no room.
    det->defineAntesImprimir([this, ds](Banda &, bool &imprime) {
        // Both figures are read from the dataset's current row, so this depends on the callback
        // running while the row is being printed. The comparison includes equality: with a minimum
        // of 5, a stock of 5 prints and is counted, a stock of 6 does neither.
        const Fixo total = TotalSlots(ds);
        const Fixo minimo = ds->campo(QStringLiteral("ESTMIN")).asFixo();
        imprime = total <= minimo;
        if (imprime)
            ++contagem_;
    });
    // The label gets no text yet, because the count is known only after the detail rows have gone
    // by.
    Banda *sum = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 24);
    sum->moldura().topo = true;
    QRLblTotal = sum->criaRotulo(QStringLiteral("QRLblTotal"), QRectF(100, 6, 500, ALTURA_TEXTO));
    QRLblTotal->defineFonte(fonteRotulo());
    QRLblTotal->defineAlinhamento(Alinhamento::Centro);
    QRLblTotal->defineAlinhaNaBanda(true);
    QRLblTotal->defineAutoTamanho(true);
    // Runs when the summary is about to print, after the filter has seen the rows, so contagem_ is
    // final. The count appears in figures and in words, and a count of zero gets a sentence of its
    // own.
    sum->defineAntesImprimir([this](Banda &, bool &) {
        QRLblTotal->defineCaption(
            contagem_ > 0 ? QStringLiteral("Foram encontados %1 ( %2 ) produtos no estoque mínimo")
                                .arg(contagem_)
                                .arg(ValorExtenso(QString::number(contagem_), 0))
                          : QStringLiteral("Não foi encontrado produto no estoque mínimo"));
    });
}

// Starts the count again for each run. Otherwise a layout that found 3 products and was printed a
// second time would report 6.
void LayoutEstoqueMinimo::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    contagem_ = 0;
}

void MostraEstoqueMinimo(const QString &classe, QWidget *pai)
{
    // The layout has no owner and lives on the stack, so it is destroyed as soon as Preview()
    // returns.
    LayoutEstoqueMinimo r(nullptr, classe);
    r.Preview(pai);
}

// ---------------------------------------------------------------------------------------

LayoutMovimento::LayoutMovimento(QObject *dono, const QString &classe)
    : TFRPadraoRel(dono, nomeForm(classe)), classe_(classe)
{
    // The branches below settle three things besides the title: the dataset, whether values can be
    // shown (valorizavel_) and whether there is an observation line (entradaMP_). PA movements
    // have neither values nor observation.
    db::DataSet *ds = nullptr;
    bool md = false;
    if (classe == QLatin1String("TFRPAEnt")) {
        defineTitulo(QStringLiteral("Entrada - Produto Acabado"));
        ds = dsPA(&TFModulePA::IBDSPAEnt);
    } else if (classe == QLatin1String("TFRPASaida")) {
        defineTitulo(QStringLiteral("Saída - Produto Acabado"));
        ds = dsPA(&TFModulePA::IBDSPASaida);
    } else if (classe == QLatin1String("TFRMPEnt")) {
        defineTitulo(QStringLiteral("Entrada - Matéria Prima"));
        ds = dsMP(&TFModuleMP::IBDSMPEnt);
        valorizavel_ = entradaMP_ = true;
    } else if (classe == QLatin1String("TFRMPSaida")) {
        defineTitulo(QStringLiteral("Saída - Matéria Prima"));
        ds = dsMP(&TFModuleMP::IBDSMPSaida);
        valorizavel_ = true;
    } else if (classe == QLatin1String("TFRMDEnt")) {
        defineTitulo(QStringLiteral("Entrada - Material Diverso"));
        ds = dsMD(&TFModuleMD::IBDSMDEnt);
        valorizavel_ = md = true;
    } else {
        // Any other name is treated as an MD exit. CriaLayout() lets only listed names through, so
        // in practice that is TFRMDSaida.
        defineTitulo(QStringLiteral("Saída - Material Diverso"));
        ds = dsMD(&TFModuleMD::IBDSMDSaida);
        valorizavel_ = md = true;
    }
    defineFonteDados(ds);

    // The period under the title, on every page.
    PageHeaderBandPadrao->defineAltura(52);
    // Created without text; the box ends at 34 + 14 = 48, which is why the header band is raised
    // to 52.
    QRLblPeriodo = PageHeaderBandPadrao->criaRotulo(QStringLiteral("QRLblPeriodo"), QRectF(200, 34, 318, 14));
    QRLblPeriodo->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 9, true));
    QRLblPeriodo->defineAlinhamento(Alinhamento::Centro);
    QRLblPeriodo->defineAlinhaNaBanda(true);
    QRLblPeriodo->defineAutoTamanho(true);

    // The height is provisional and the block below is not closed with fecha(): dispoeValores()
    // sets the final height, which depends on whether values are shown.
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 45);
    det->moldura().base = true;
    Bloco b(det, ds);
    b.par(QStringLiteral("CodProd"), QStringLiteral("Cód. Produto"), QStringLiteral("CODPROD"), 100);
    b.par(QStringLiteral("Prod"), QStringLiteral("Produto"), QStringLiteral("PROD"), 300);
    if (entradaMP_) {
        b.linha();
        b.par(QStringLiteral("Obs"), QStringLiteral("Observação"), QStringLiteral("OBS"), 420);
    }
    const QString quant = md ? QStringLiteral("QUANT") : QStringLiteral("QtTotal");
    // These elements are created with empty rectangles because their place changes with
    // MostraValores. dispoeValores() finds them by these exact names, so renaming one here means
    // renaming it there.
    Rotulo *lDt = det->criaRotulo(QStringLiteral("QRLblDtLanc"), QRectF(), QStringLiteral("Dt. Lanç."));
    CampoBD *dDt = det->criaCampo(QStringLiteral("QRDBTxtDtLanc"), QRectF(), ds, QStringLiteral("DTLANC"), DATA);
    Rotulo *lQt = det->criaRotulo(QStringLiteral("QRLblQuant"), QRectF(), QStringLiteral("Quant."));
    CampoBD *dQt = det->criaCampo(QStringLiteral("QRDBTxtQuant"), QRectF(), ds, quant);
    dQt->defineAlinhamento(Alinhamento::Direita);
    for (Rotulo *l : {lDt, lQt})
        l->defineFonte(fonteRotulo());
    for (CampoBD *c : {dDt, dQt})
        c->defineFonte(fonteDado());
    if (valorizavel_) {
        Rotulo *lU = det->criaRotulo(QStringLiteral("QRLblVrUnit"), QRectF(), QStringLiteral("Vr. Unit."));
        // The expressions only read what valoriza() left in vrUnit_ and vrTotal_ for the current
        // line; they calculate nothing themselves.
        Expressao *eU = det->criaExpressao(QStringLiteral("QRExprVrUnit"), QRectF(), [this] { return vrUnit_; });
        Rotulo *lT = det->criaRotulo(QStringLiteral("QRLblVrTotal"), QRectF(), QStringLiteral("Vr. Total"));
        Expressao *eT = det->criaExpressao(QStringLiteral("QRExprVrTotal"), QRectF(),
                                           [this] { return MostraValores ? TextoDinheiro(vrTotal_) : QString(); });
        for (Rotulo *l : {lU, lT})
            l->defineFonte(fonteRotulo());
        for (Expressao *e : {eU, eT}) {
            e->defineFonte(fonteDado());
            e->defineAlinhamento(Alinhamento::Direita);
        }
        // Prices the line before its elements print. The band's print flag is not touched, so a
        // line without a price still appears.
        det->defineAntesImprimir([this](Banda &, bool &) { valoriza(); });
    }
    // Gives the new elements a first geometry; antesImprimir() repeats the call, since
    // MostraValores may have changed by then.
    dispoeValores();
}

// Places the date, quantity and value elements for the report with or without values.
void LayoutMovimento::dispoeValores()
{
    // The detail band must exist already, which is why the constructor calls this last.
    Banda *det = bandaDetalhe();
    auto el = [det](const char *n) { return det->elemento(QLatin1String(n)); };
    // A missing element is passed over: PA reports have no value elements, yet share this code.
    auto poe = [](Elemento *e, double x, double y, double l) {
        if (e)
            e->defineGeometria(QRectF(x, y, l, ALTURA_TEXTO));
    };
    const double y1 = 2;
    const double yUlt = entradaMP_ ? 2 + ALTURA_LINHA : 2;   // the line of the observation
    // Both conditions are needed: the report must have value elements, and the user of the layout
    // must have asked for them.
    const bool valores = valorizavel_ && MostraValores;
    const double lDt = larguraTexto(QStringLiteral("Dt. Lanç."), fonteRotulo());
    const double lQt = larguraTexto(QStringLiteral("Quant."), fonteRotulo());
    if (valores) {
        // A line of its own: date, quantity, unit value, total, from the left.
        const double y = yUlt + ALTURA_LINHA;
        const double lU = larguraTexto(QStringLiteral("Vr. Unit."), fonteRotulo());
        const double lT = larguraTexto(QStringLiteral("Vr. Total"), fonteRotulo());
        // The captions start at the fixed positions 0, 120, 270 and 450, and each value begins 2
        // after its measured caption.
        poe(el("QRLblDtLanc"), 0, y, lDt);
        poe(el("QRDBTxtDtLanc"), lDt + 2, y, 50);
        poe(el("QRLblQuant"), 120, y, lQt);
        poe(el("QRDBTxtQuant"), 120 + lQt + 2, y, 90);
        poe(el("QRLblVrUnit"), 270, y, lU);
        poe(el("QRExprVrUnit"), 270 + lU + 2, y, 90);
        poe(el("QRLblVrTotal"), 450, y, lT);
        poe(el("QRExprVrTotal"), 450 + lT + 2, y, 130);
        // For an MP entry the value line is the third, y = 32, and the band is 50 high; for the
        // other reports with values it is the second, y = 17, and the band is 35.
        det->defineAltura(y + ALTURA_LINHA + 3);
        // A previous run without values may have disabled these captions, so they are switched on
        // again. The matching expressions are handled at the end.
        for (const char *n : {"QRLblVrUnit", "QRLblVrTotal"})
            if (auto *r = qobject_cast<Rotulo *>(el(n)))
                r->defineHabilitado(true);
    } else {
        // Date at the right of the first line, quantity at the right of the last one.
        const double yQt = entradaMP_ ? yUlt : y1 + ALTURA_LINHA;
        // Placed from the right edge inwards: the date starts at 718 - 50 = 668, and its caption
        // ends 2 before that. The quantity is on y = 17 in each report, either beside the
        // observation or on a line of its own, which gives a height of 35.
        poe(el("QRDBTxtDtLanc"), LARGURA - 50, y1, 50);
        poe(el("QRLblDtLanc"), LARGURA - 50 - lDt - 2, y1, lDt);
        poe(el("QRDBTxtQuant"), LARGURA - 90, yQt, 90);
        poe(el("QRLblQuant"), LARGURA - 90 - lQt - 2, yQt, lQt);
        for (const char *n : {"QRLblVrUnit", "QRExprVrUnit", "QRLblVrTotal", "QRExprVrTotal"})
            if (Elemento *e = el(n))
                e->defineHabilitado(false);
        det->defineAltura(yQt + ALTURA_LINHA + 3);
    }
    for (const char *n : {"QRExprVrUnit", "QRExprVrTotal"})
        if (Elemento *e = el(n))
            e->defineHabilitado(valores);
}

// Prepares a run: the base class goes first, then the values of an earlier run are dropped and the
// elements are placed for the current MostraValores.
void LayoutMovimento::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    vrUnit_.clear();
    vrTotal_ = Fixo();
    dispoeValores();
}

// The line's item at its current purchase price: the stock row is read again for each line.
void LayoutMovimento::valoriza()
{
    // Cleared before any early return, so a line whose item is not found cannot show the price of
    // the line before it.
    vrUnit_.clear();
    vrTotal_ = Fixo();
    if (!MostraValores)
        return;
    // The cast relies on the data source being the DataSet that the constructor passed to
    // defineFonteDados(). A different kind of source would break it without a compile error.
    auto *mov = static_cast<db::DataSet *>(fonteDados());
    const bool md = classe_.startsWith(QLatin1String("TFRMD"));
    // This is the module's shared stock dataset, not a private copy. AbreSelecao() below gives it
    // a new selection for each printed line, so code that runs afterwards must not expect its
    // former rows.
    db::DataSet *est = md ? dsMD(&TFModuleMD::IBDSMDEstoque) : dsMP(&TFModuleMP::IBDSMPEstoque);
    if (!mov || !est)
        return;
    Selecao s;
    QStringList sql;
    if (md) {
        sql = {QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3")};
        // An MD item is identified by supplier and product together; the MP branch below uses
        // product, colour and type. The keys are taken from the movement row now being printed.
        s.igual(QStringLiteral("CodFornec"), mov->campo(QStringLiteral("CODFORNEC")).valor(), QStringLiteral("CODFORNEC"));
        s.igual(QStringLiteral("CodProd"), mov->campo(QStringLiteral("CODPROD")).valor(), QStringLiteral("CODPROD"));
    } else {
        sql = SelectComNomes(QStringLiteral("MPEstoque"), Material::MateriaPrima);
        // The a. prefix belongs to the select that SelectComNomes() builds; the MD statement reads
        // one table and needs none.
        s.igual(QStringLiteral("a.CodProd"), mov->campo(QStringLiteral("CODPROD")).valor(), QStringLiteral("CODPROD"));
        s.igual(QStringLiteral("a.CodCor"), mov->campo(QStringLiteral("CODCOR")).valor(), QStringLiteral("CODCOR"));
        s.igual(QStringLiteral("a.CodTipo"), mov->campo(QStringLiteral("CODTIPO")).valor(), QStringLiteral("CODTIPO"));
    }
    AbreSelecao(est, sql, s, QString());
    // No stock row means no price: the unit value stays blank and the total zero.
    if (est->isEmpty())
        return;
    const Fixo preco = est->campo(QStringLiteral("VRCOMPRA")).asFixo();
    vrUnit_ = preco.formata(DINHEIRO);
    const Fixo quant = md ? mov->campo(QStringLiteral("QUANT")).asFixo() : TotalSlots(mov);
    // The product is rounded, not the price: 3 at 1.25 gives 3.75. The quantity follows the
    // material, QUANT for MD and the TotalSlots() sum for MP.
    vrTotal_ = (quant * preco).arredonda(2);
}

// ---------------------------------------------------------------------------------------

LayoutInventario::LayoutInventario(QObject *dono, const QString &classe, db::DataSet *linhas)
    : TFRPadraoRel(dono, nomeForm(classe))
{
    // The rows passed in are used only by the last branch, the general inventory; the three
    // material books replace them with their module's dataset.
    db::DataSet *ds = linhas;
    if (classe == QLatin1String("TFRPAInvent")) {
        defineTitulo(QStringLiteral("Inventário de Mercadorias - Produto Acabado"));
        ds = dsPA(&TFModulePA::IBDSPAInvent);
    } else if (classe == QLatin1String("TFRMPInvent")) {
        defineTitulo(QStringLiteral("Inventário de Mercadorias - Matéria Prima"));
        ds = dsMP(&TFModuleMP::IBDSMPInvent);
    } else if (classe == QLatin1String("TFRMDInvent")) {
        defineTitulo(QStringLiteral("Inventário de Mercadorias - Material Diverso"));
        ds = dsMD(&TFModuleMD::IBDSMDInvent);
    } else {
        defineTitulo(QStringLiteral("Inventário de Mercadorias"));
    }
    // An inventory without rows is not printed at all, so no empty book with title and signature
    // comes out.
    defineImprimeVazio(false);
    // The page header of a book carries the page number alone.
    for (Elemento *e : {static_cast<Elemento *>(QRLblTitulo.data()), static_cast<Elemento *>(QRSysDataData.data())})
        if (e)
            e->defineHabilitado(false);

    // The book's own title: the heading with the date, the company and its numbers.
    Banda *tit = criaBanda(TipoBanda::Titulo, QStringLiteral("TitleBand1"), 56);
    const QFont negrito10 = FonteRelatorio(QStringLiteral("Arial"), 10, true);
    double y = 4;
    // Walks over the addresses of the three label members, so that one body can create each label
    // and store it in its member. The name is found by comparing addresses; a further label needs
    // an entry in both lists and in that comparison.
    for (auto *p : {&QRLblCabec, &QRLblRazaoSoc, &QRLblCNPJ_CGF}) {
        static const char *nomes[] = {"QRLblCabec", "QRLblRazaoSoc", "QRLblCNPJ_CGF"};
        const char *nome = nomes[p == &QRLblCabec ? 0 : p == &QRLblRazaoSoc ? 1 : 2];
        Rotulo *r = tit->criaRotulo(QLatin1String(nome), QRectF(100, y, 518, 16));
        r->defineFonte(negrito10);
        r->defineAlinhamento(Alinhamento::Centro);
        r->defineAlinhaNaBanda(true);
        r->defineAutoTamanho(true);
        *p = r;
        // The labels stand at 4, 21 and 38, and the last ends at 54, inside the band's 56. Their
        // text is not set here.
        y += 17;
    }

    Banda *cab = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    cab->moldura().topo = true;
    cab->moldura().base = true;
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 15);
    // Positions are explicit instead of going through emColunas(), because the last column has to
    // end at the right margin: 718 - 130 = 588, while the one before it ends at 570.
    const struct {
        double x;
        Coluna c;
    } cols[] = {
        {0, {"Quant", "Quant.", "QUANT", 80, D, DINHEIRO}},
        {90, {"Unid", "Unid.", "UNID", 40, C, {}}},
        {140, {"Prod", "Descrição", "PROD", 300, E, {}}},
        {450, {"Valor", "Vr. Unit.", "VALOR", 120, D, DINHEIRO}},
        {LARGURA - 130, {"VrTotal", "Total", "VrTotal", 130, D, DINHEIRO}},
    };
    for (const auto &c : cols)
        poeColuna(cab, det, ds, c.c, c.x);
    defineFonteDados(ds);

    // The total in figures and in words; then place, date and the signature.
    Banda *sum = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 52);
    sum->moldura().topo = true;
    QRLblTtlGeral = sum->criaRotulo(QStringLiteral("QRLblTtlGeral"), QRectF(LARGURA - 300, 4, 300, ALTURA_TEXTO));
    QRLblTtlGeral->defineAlinhamento(Alinhamento::Direita);
    QRLblDescrTtlGeral = sum->criaRotulo(QStringLiteral("QRLblDescrTtlGeral"), QRectF(0, 22, LARGURA, 28));
    // The total in words can be long, so this label wraps and may grow beyond its 28.
    QRLblDescrTtlGeral->defineQuebraLinha(true);
    QRLblDescrTtlGeral->defineEstica(true);
    // A child of the summary band, so the place, date and signature follow the total instead of
    // forming an independent band.
    Banda *fim = sum->criaFilha(QStringLiteral("ChildBand1"), 96);
    QRLblCidade = fim->criaRotulo(QStringLiteral("QRLblCidade"), QRectF(LARGURA - 400, 4, 400, ALTURA_TEXTO));
    QRLblCidade->defineAlinhamento(Alinhamento::Direita);
    QRLbl_Resp = fim->criaRotulo(QStringLiteral("QRLbl_Resp"), QRectF(159, 60, 400, ALTURA_TEXTO));
    QRLblResp = fim->criaRotulo(QStringLiteral("QRLblResp"), QRectF(159, 76, 400, ALTURA_TEXTO));
    // The boxes of 400 start at (718 - 400) / 2 = 159 and are centred in the band as well.
    for (Rotulo *r : {QRLbl_Resp.data(), QRLblResp.data()}) {
        r->defineAlinhamento(Alinhamento::Centro);
        r->defineAlinhaNaBanda(true);
    }
    for (Rotulo *r : {QRLblTtlGeral.data(), QRLblDescrTtlGeral.data(), QRLblCidade.data(), QRLbl_Resp.data(), QRLblResp.data()})
        r->defineFonte(fonteRotulo());
    // QRLblDescrTtlGeral is left out on purpose of this list: it needs its fixed full width as the
    // measure for wrapping.
    for (Rotulo *r : {QRLblTtlGeral.data(), QRLblCidade.data(), QRLbl_Resp.data(), QRLblResp.data()})
        r->defineAutoTamanho(true);
}

// ---------------------------------------------------------------------------------------

QStringList ClassesLayout()
{
    // The single list of valid names: CriaLayout() refuses what is not in it, and
    // RegistraRelatoriosEstoque() registers what is. A new layout has to be added here first.
    return {QStringLiteral("TFRPAEst"),    QStringLiteral("TFRPAEst2"),   QStringLiteral("TFRTabPreco"),
            QStringLiteral("TFRPAEst3"),   QStringLiteral("TFRPAEst4"),   QStringLiteral("TFRPAEst5"),
            QStringLiteral("TFRMPEst"),    QStringLiteral("TFRMPEst2"),   QStringLiteral("TFRMPTPreco"),
            QStringLiteral("TFRMPEst3"),   QStringLiteral("TFRMPEst4"),   QStringLiteral("TFRMDEst"),
            QStringLiteral("TFRMDEst2"),   QStringLiteral("TFRMDTPreco"), QStringLiteral("TFRPAEstMin"),
            QStringLiteral("TFRMPEstMin"), QStringLiteral("TFRMDEstMin"), QStringLiteral("TFRPAEnt"),
            QStringLiteral("TFRPASaida"),  QStringLiteral("TFRMPEnt"),    QStringLiteral("TFRMPSaida"),
            QStringLiteral("TFRMDEnt"),    QStringLiteral("TFRMDSaida"),  QStringLiteral("TFRPAInvent"),
            QStringLiteral("TFRMPInvent"), QStringLiteral("TFRMDInvent"), QStringLiteral("TFRInvent")};
}

// Returns a new layout created with dono as its owner, or null for an unknown or empty name. The
// list is checked first because the last return would otherwise accept any name as a stock
// position.
TFRPadraoRel *CriaLayout(const QString &classe, QObject *dono, db::DataSet *linhas)
{
    if (!ClassesLayout().contains(classe))
        return nullptr;
    if (classe.endsWith(QLatin1String("EstMin")))
        return new LayoutEstoqueMinimo(dono, classe);
    if (classe.endsWith(QLatin1String("Invent")))
        return new LayoutInventario(dono, classe, linhas);
    // The comparison is case-sensitive, so "Ent" matches TFRPAEnt but not the lower-case ending of
    // TFRPAInvent.
    if (classe.endsWith(QLatin1String("Ent")) || classe.endsWith(QLatin1String("Saida")))
        return new LayoutMovimento(dono, classe);
    // What is left are the position and price layouts, whose names share no ending.
    return new LayoutEstoque(dono, classe);
}

void RegistraRelatoriosEstoque()
{
    // The name is captured by value: c refers to an element of a temporary list that is gone when
    // the layout is finally requested. Each request builds a fresh layout, with no rows passed for
    // the general inventory.
    for (const QString &c : ClassesLayout())
        RegistraRelatorio(c, [c](QObject *dono) { return CriaLayout(c, dono); });
}

} // namespace vx::estoque
