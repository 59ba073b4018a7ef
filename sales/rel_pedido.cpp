/*
 * Builds and fills the printed order in seven layouts chosen by LayoutPedido. The constructor
 * creates the bands once (header, title, body, end), the body reading either the item dataset or
 * the in-memory table. antesImprimir then adapts them to the current order: it sets grade_ and
 * derives captions, columns and heights from it, then queries the client and the price table.
 * While printing, the size line's hook adds quantities to acum_ and the totals band's hook writes
 * them out. The building and printing steps share elements through their object names, so renaming
 * one here breaks its lookup elsewhere.
 */
#include "sales/rel_pedido.h"

#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

namespace vx {

using namespace rel;
using vendas::LayoutPedido;

namespace {

// The thirty size slots of the layouts on the in-memory table (letter, landscape: 980 units
// between the margins), and the quantity total after them, inside the right margin.
constexpr double PassoSlotMemoria = 31, LarguraSlotMemoria = 29, XTotalMemoria = 932, LarguraTotalMemoria = 48;
// Two decimals for totals and gross prices; the net unit price takes Moeda4, so that its third and
// fourth decimals are not rounded away on paper.
const QString Moeda = QStringLiteral("###,###,##0.00");
const QString Moeda4 = QStringLiteral("###,###,##0.0000");

const EstiloBanda EstiloPedido{7, 15, true};

} // namespace

// Tells the layouts fed by the in-memory table from those fed by the item dataset. Paper, header
// box, body, slot positions and blank zeros all follow from it. The constructor already calls it,
// so layout_ has to be set in the initializer list, before the body runs.
bool RelPedido::memoria() const
{
    return layout_ == LayoutPedido::Ped5 || layout_ == LayoutPedido::GroupTipo || layout_ == LayoutPedido::GroupTipo2;
}

// Records an element that shows a price or a document value in valores_ and hands the same pointer
// back, so a creation call can be wrapped where it stands. Quantity elements are not passed
// through it; a new price column should be, or valores_ will miss it.
Elemento *RelPedido::valor(Elemento *e)
{
    valores_ << e;
    return e;
}

// The fields are tied to the modules' datasets here, so FModule and FModulePA must exist before a
// report is created, and FModuleDoc too except for Ped3. The order of the calls matters:
// criaTitulo may hang its band under the child band that criaCabecalho makes.
RelPedido::RelPedido(QObject *dono, LayoutPedido layout, const QString &nome) : TFRPadraoRel(dono, nome), layout_(layout)
{
    defineTitulo(QStringLiteral("Pedido"));
    if (memoria()) {
        definePapel(Papel::Carta);
        defineOrientacao(Orientacao::Paisagem);
    }
    criaCabecalho();
    criaTitulo();
    // The detail band has no height of its own; the rows come from the sub-details created by the
    // body and by criaFim.
    criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 0);
    if (memoria())
        criaCorpoMemoria();
    else
        criaCorpoItens();
    criaFim();
}

// The company, its telephone and the order number, on every page; the base's own bands
// are off and their child bands carry this header and the title.
void RelPedido::criaCabecalho()
{
    db::DataSet *ped = FModulePA->IBDSPAPed;
    PageHeaderBandPadrao->defineHabilitada(false);
    TitleBandPadrao->defineHabilitada(false);
    Banda *b = PageHeaderBandPadrao->criaFilha(QStringLiteral("ChildBandCabecalho"), 50);
    auto *razao = CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtRazaoSoc2"), 0, 2, 450, FModule->IBDSEmpresa,
                             QStringLiteral("RAZAOSOC"));
    razao->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 12, true));
    razao->defineAltura(22);
    // A long name takes the room up to the order number's box, in a smaller size if need be.
    razao->defineLargura(memoria() ? 515 : 575);
    razao->defineReduzAte(7);
    // Left empty here: antesImprimir copies the caption of the base's telephone label into it,
    // because the base's band that would show it is switched off.
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLabel2"), 0, 26, 450, QString());
    // The in-memory layouts put the number into the label's own caption, rebuilt by antesImprimir,
    // inside one full frame. The others stack a label and a bound field: the label has no bottom
    // line and the field no top line, so the two read as a single box.
    if (memoria()) {
        Rotulo *r = RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblPedCodigo"), 520, 10, 200,
                                QStringLiteral("Nº do Pedido : "));
        r->moldura().topo = r->moldura().base = r->moldura().esquerda = r->moldura().direita = true;
    } else {
        Rotulo *r = RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblNumPed"), 580, 4, 120,
                                QStringLiteral("Nº do Pedido"), Alinhamento::Centro);
        r->moldura().topo = r->moldura().esquerda = r->moldura().direita = true;
        CampoBD *c = CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtPedCodigo"), 580, 19, 120, ped, QStringLiteral("CODIGO"), QString(),
                           Alinhamento::Centro);
        c->moldura().base = c->moldura().esquerda = c->moldura().direita = true;
    }
}

// The order and its client: on the first page, or on every page in the type-ordered layout.
void RelPedido::criaTitulo()
{
    db::DataSet *ped = FModulePA->IBDSPAPed;
    db::DataSet *cli = FModulePA->IBDSCliente;
    const bool curto = layout_ == LayoutPedido::Ped3;
    // Ped3 hangs the title under the page header's child band, which makes it repeat on each page;
    // filha() has to return the band from criaCabecalho, so that method must have run. The other
    // layouts hang it under the title band. The short form needs 55 units for lines at 2, 18 and
    // 34, the full one 120 for lines down to 104.
    Banda *pai = curto ? static_cast<Banda *>(PageHeaderBandPadrao->filha()) : TitleBandPadrao.data();
    Banda *b = pai->criaFilha(QStringLiteral("ChildBandTitulo"), curto ? 55 : 120);
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblDtPedido"), 0, 2, 60, QStringLiteral("Dt. Pedido"));
    CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtDtPedido"), 60, 2, 70, ped, QStringLiteral("DTPEDIDO"));
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblOrdem"), 140, 2, 40, QStringLiteral("Ordem"));
    CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtNumOrdem"), 180, 2, 100, ped, QStringLiteral("NUMORDEM"));
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblPgto"), 290, 2, 65, QStringLiteral("Cond. Pgto."));
    CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtPgto"), 355, 2, 140, ped, QStringLiteral("PGTO"));
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblVend"), 0, 18, 65, QStringLiteral("Vendedor(a)"));
    CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCodVend"), 65, 18, 40, ped, QStringLiteral("CODVEND"));
    CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtVend"), 105, 18, 250, ped, QStringLiteral("VEND"));
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblTab"), 360, 18, 40, QStringLiteral("Tabela"));
    CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCodTabela"), 400, 18, 40, ped, QStringLiteral("CODTABELA"));
    // Holds the price table's description, which is no column of the order; mostraTabela fills the
    // caption before printing.
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblTabela"), 440, 18, 250,
                QString())->defineFonte(EstiloPedido.fonte());
    // Ped3 ends here with one client line and so has no QRLblCNPJ element; mostraCliente tests for
    // that before it touches the document number.
    if (curto) {
        RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblCliNome"), 0, 34, 45, QStringLiteral("Cliente"));
        CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCliNome"), 45, 34, 300, cli, QStringLiteral("NOME"));
        RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblCliCodigo"), 350, 34, 45, QStringLiteral("Codigo"));
        CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCliCodigo"), 395, 34, 60, cli, QStringLiteral("CODIGO"));
        RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblCliCidade"), 460, 34, 45, QStringLiteral("Cidade"));
        CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCliCidade"), 505, 34, 150, cli, QStringLiteral("CIDADE"));
        RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblCliUF"), 660, 34, 20, QStringLiteral("UF"));
        CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCliUF"), 680, 34, 30, cli, QStringLiteral("UF"));
        return;
    }
    Rotulo *caixa = RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblDadosCliente"), 0, 38, 110,
                                QStringLiteral(" Dados do Cliente "));
    caixa->moldura().topo = caixa->moldura().esquerda = caixa->moldura().direita = true;
    // One row per client value. The label starts at x and is wr wide, and the field follows
    // directly at x + wr: "Nome" puts QRLblCliNome at 0 with width 45 and QRDBTxtCliNome at 45
    // with width 330. The captions are UTF-8 bytes, hence fromUtf8 for the accented ones; the
    // names and columns are plain ASCII.
    struct C {
        const char *rotulo, *nome, *coluna;
        double x, y, wr, wc;
    } const cs[] = {
        {"Nome", "Nome", "NOME", 0, 56, 45, 330},     {"Codigo", "Codigo", "CODIGO", 390, 56, 45, 70},
        {"Endereço", "Ender", "ENDER", 0, 72, 50, 330}, {"Comp.", "Comp", "COMP", 390, 72, 40, 200},
        {"Bairro", "Bairro", "BAIRRO", 0, 88, 45, 200}, {"Cidade", "Cidade", "CIDADE", 250, 88, 45, 160},
        {"UF", "UF", "UF", 460, 88, 20, 30},            {"CEP", "CEP", "CEP", 520, 88, 30, 80},
        {"Fone", "Fone", "FONE", 0, 104, 35, 110},      {"Fax", "Fax", "FAX", 150, 104, 30, 110},
        {"CGF", "CGF", "CGF", 520, 104, 30, 120},
    };
    for (const C &c : cs) {
        RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblCli") + QLatin1String(c.nome), c.x, c.y, c.wr,
                    QString::fromUtf8(c.rotulo));
        CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCli") + QLatin1String(c.nome), c.x + c.wr, c.y, c.wc, cli,
                   QLatin1String(c.coluna));
    }
    // Kept out of the table because mostraCliente looks up these two names to switch both the
    // caption and the bound column between CNPJ and CPF.
    RotuloBanda(b, EstiloPedido, QStringLiteral("QRLblCNPJ"), 280, 104, 40, QStringLiteral("CNPJ"));
    CampoBanda(b, EstiloPedido, QStringLiteral("QRDBTxtCNPJ"), 320, 104, 150, cli, QStringLiteral("CNPJ"));
}

// The items of the order: product, colour, type and grid groups over the item dataset; the
// size line is the sub-detail itself.
void RelPedido::criaCorpoItens()
{
    // l2 covers Ped2 and Ped4, which put the values on the product line; l4 singles out Ped4 for
    // what differs from Ped2. A condition on l2 therefore applies to Ped4 as well.
    db::DataSet *it = FModulePA->IBDSPAPedItem;
    const bool l2 = layout_ == LayoutPedido::Ped2 || layout_ == LayoutPedido::Ped4;
    const bool l4 = layout_ == LayoutPedido::Ped4;
    const bool l3 = layout_ == LayoutPedido::Ped3;

    ColumnHeaderBand1 = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 105);
    Banda *h = ColumnHeaderBand1;
    h->moldura().base = true;
    RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblCodProd"), 0, 2, 86, QStringLiteral("Cód. Produto"));
    // The product's name of 40 characters whole: alone on its line after the code (standard,
    // type-ordered), before the values that share its line ("002", "004").
    const double larguraProd = l4 ? 247 : (l2 ? 290 : 300);
    RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblProd"), 88, 2, larguraProd, QStringLiteral("Produto"));
    // Value columns: on the grid line (standard, type-ordered) or on the product line.
    const double xTipo = l4 ? 340 : 170, xQt = l4 ? 465 : (l2 ? 380 : 320), xBruto = l2 ? 435 : 375,
                 xLiq = l4 ? 515 : (l2 ? 500 : 440), xTotal = l4 ? 595 : (l2 ? 580 : 520), yCol = l2 ? 2 : 18;
    if (!l2) {
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblCor"), 20, yCol, 100, QStringLiteral("Cor"));
    }
    if (!l2 || l4)
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblTipo"), xTipo, yCol, 100, QStringLiteral("Tipo"));
    // The caption is provisional: colunasDaGrade replaces it before printing according to the grid
    // mode, and for Ped4 also moves the label sideways.
    RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblGrade"), l2 ? 640 : 270, l2 ? 34 : yCol, 50,
                QStringLiteral("Grade"));
    RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblQuat"), xQt, yCol, 50, QStringLiteral("Quat."),
                Alinhamento::Direita);
    if (!l4)
        valor(RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblVrBruto"), xBruto, yCol, 60,
                          QStringLiteral("Vr. Bruto"), Alinhamento::Direita));
    valor(RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblVrLiq"), xLiq, yCol, 70, QStringLiteral("Vr. Liquido"),
                      Alinhamento::Direita));
    valor(RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblVrTotal"), xTotal, yCol, 90,
                      QStringLiteral("Vr. Total Liq."), Alinhamento::Direita));
    RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblObs"), 20, l2 ? 18 : 34, 100, QStringLiteral("Observação"));
    // Fifteen slots, 42 units apart and 40 wide: slot 1 starts at 20, slot 15 at 608 and ends at
    // 648, just before the grid field or the grand total at 650. The ITam names stand above the
    // ATam names of the same slot. mostraTamanhos supplies the captions, and the quantities and
    // their totals use the same positions.
    for (int i = 1; i <= 15; ++i) {
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblITam") + QString::number(i), 20 + (i - 1) * 42, 56, 40,
                    QString(), Alinhamento::Direita);
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblATam") + QString::number(i), 20 + (i - 1) * 42, 72, 40,
                    QString(), Alinhamento::Direita);
    }

    // Created before the groups, since each of them is attached to this sub-detail.
    QRSubDetail1 = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 18, it);
    SubDetalhe *s = QRSubDetail1;
    // Makes a group over the sub-detail together with a footer of no height, so that later code
    // can call rodape() on these groups without a null test. The key expression is stored and runs
    // during printing, long after this method has returned; that is why the key lambdas capture by
    // value.
    auto grupo = [&](const char *nome, double altura, std::function<QVariant()> e) {
        BandaGrupo *g = criaGrupo(QLatin1String(nome), altura, s);
        g->defineExpressao(std::move(e));
        g->criaRodape(QLatin1String(nome) + QStringLiteral("Rodape"), 0);
        return g;
    };
    auto txt = [it](const char *c) { return it->campo(QLatin1String(c)).asString(); };
    if (l3) {
        // A page per type: a band of no height would not print, so it takes one unit.
        BandaGrupo *tipo = grupo("QRGroupTipo", 1, [=] { return txt("CODTIPO"); });
        tipo->defineForcaNovaPagina(true);
    }
    // The keys nest: an inner key repeats the outer codes, so a new product also changes the
    // colour key when the colour code stays the same ("A|01" becomes "B|01"). The bar keeps
    // neighbouring codes apart: "1" with "23" gives "1|23", "12" with "3" gives "12|3", where
    // plain joining would give "123" for both.
    QRGroup1 = grupo("QRGroup1", 18, [=] { return txt("CODPROD"); });
    QRGroup2 = grupo("QRGroup2", 0, [=] { return txt("CODPROD") + QLatin1Char('|') + txt("CODCOR"); });
    QRGroup3 = grupo("QRGroup3", 0, [=] { return txt("CODPROD") + QLatin1Char('|') + txt("CODCOR") + QLatin1Char('|') + txt("CODTIPO"); });
    QRGroup4 = grupo("QRGroup4", 25, [=] {
        return txt("CODPROD") + QLatin1Char('|') + txt("CODCOR") + QLatin1Char('|') + txt("CODTIPO") + QLatin1Char('|') + txt("GRADE");
    });
    if (l3)
        QRGroup1->rodape()->defineAltura(5);   // a gap after each product

    Banda *p = QRGroup1;
    // A product code as long as the register's (15 characters), the name after it.
    CampoBanda(p, EstiloPedido, QStringLiteral("QRDBTxtCodProd"), 0, 2, 86, it, QStringLiteral("CODPROD"));
    CampoBanda(p, EstiloPedido, QStringLiteral("QRDBTxtProd"), 88, 2, larguraProd, it, QStringLiteral("PROD"));
    // The line that carries the item's values.
    Banda *v = l2 ? p : static_cast<Banda *>(QRGroup4);
    const double yv = 2;
    // With l2 the values share the product's band, so v is QRGroup1 and the colour is not printed;
    // otherwise they stand on QRGroup4, below the product line. The x positions are those of the
    // headings above and have to change together with them.
    if (!l2) {
        CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtCor"), 20, yv, 140, it, QStringLiteral("Cor"));
        CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtTipo"), xTipo, yv, 100, it, QStringLiteral("TIPO"));
        CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtGrade"), 270, yv, 50, it, QStringLiteral("GRADE"));
    } else {
        if (l4)
            CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtTipo"), xTipo, yv, 100, it, QStringLiteral("TIPO"));
        // The grid at the right end of the size line; the unit at the right of the product line.
        CampoBanda(s, EstiloPedido, QStringLiteral("QRDBTxtGrade"), 650, 2, 50, it, QStringLiteral("GRADE"));
        // The unit beyond the total's column, to the right margin.
        if (l4)
            CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtUnid"), 690, yv, 28, it, QStringLiteral("UNID"));
    }
    CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtQtTotal"), xQt, yv, 50, it, QStringLiteral("QtTotal"),
               QString(), Alinhamento::Direita);
    if (!l4)
        valor(CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtVrBruto"), xBruto, yv, 60, it,
                         QStringLiteral("VRBRUTO"), Moeda, Alinhamento::Direita));
    valor(CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtVrLiq"), xLiq, yv, 70, it, QStringLiteral("VRLIQ"),
                     Moeda4, Alinhamento::Direita));
    valor(CampoBanda(v, EstiloPedido, QStringLiteral("QRDBTxtVrTotal"), xTotal, yv, 90, it, QStringLiteral("VrTotal"),
                     Moeda, Alinhamento::Direita));
    // The observation sits in QRGroup4 in all the layouts of this body. Where that band also
    // carries the values it starts at 20, below their line; in Ped2 and Ped4 the band holds
    // nothing else and it starts at 5.
    CampoBD *obs = CampoBanda(QRGroup4, EstiloPedido, QStringLiteral("QRDBTxtObs"), 20, l2 ? 5 : 20, 680, it,
                              QStringLiteral("OBS"));
    obs->defineQuebraLinha(true);
    // The height depends on the text of the current record, so it is worked out again before the
    // band prints. The handler receives the band as a parameter because the in-memory body uses it
    // on a different group.
    QRGroup4->defineAntesImprimir([this](Banda &b, bool &) { ObsBeforePrint(b); });

    for (int i = 1; i <= 15; ++i)
        CampoBanda(s, EstiloPedido, QStringLiteral("QRDBTxtQt") + QString::number(i), 20 + (i - 1) * 42, 2, 40, it, QStringLiteral("QT") + QString::number(i), QString(),
              Alinhamento::Direita);
    // This hook feeds acum_, from which ChildBand1BeforePrint takes the size totals; without it
    // the totals would stay at zero.
    QRSubDetail1->defineAntesImprimir([this](Banda &, bool &) { QRSubDetail1BeforePrint(); });
}

// The rows of the in-memory table: a line pair per product, colour and type ("005"), or a
// colour line per colour and type under its type (grouped layouts).
void RelPedido::criaCorpoMemoria()
{
    // The fields keep the address of this shared table, so it must outlive the report and hold the
    // order's rows by the time of printing.
    db::TabelaMemoria *t = &vendas::CDSPAPedItem();
    const bool l5 = layout_ == LayoutPedido::Ped5;
    const bool g2 = layout_ == LayoutPedido::GroupTipo2;
    auto txt = [t](const char *c) { return t->campo(QLatin1String(c)).asString(); };

    ColumnHeaderBand1 = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 45);
    Banda *h = ColumnHeaderBand1;
    h->moldura().base = true;
    // x walks along the heading line: a column is placed at x, then x moves by its width plus a
    // gap of 5. The loop over the fields below repeats the same steps, so a width changed here
    // must be changed there too.
    double x = 0;
    if (l5) {
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblCodProd"), 0, 2, 86, QStringLiteral("Cód. Produto"));
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblProd"), 88, 2, 192, QStringLiteral("Produto"));
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblTipo"), 280, 2, 100, QStringLiteral("Tipo"));
        x = 380;
    } else {
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblCor"), 0, 2, 140, QStringLiteral("Cor"));
        if (g2)
            RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblTipo"), 140, 2, 100, QStringLiteral("Tipo"));
        x = 240;
    }
    RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblQuant"), x, 2, 50, QStringLiteral("Quant."),
                Alinhamento::Direita);
    x += 55;
    // Two price series side by side. In Ped5, without gross prices, the first net price starts at
    // 435, its total at 515 and the second net price at 610. In the grouped layouts the gross
    // price comes first, at 295, and the second series starts at 545.
    for (int s = 1; s <= 2; ++s) {
        if (!l5) {
            valor(RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblVrBruto") + QString::number(s), x, 2, 70,
                              QStringLiteral("Vr. Bruto ") + QString::number(s), Alinhamento::Direita));
            x += 75;
        }
        valor(RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblVrLiq") + QString::number(s), x, 2, 75,
                          QStringLiteral("Vr. Liquido ") + QString::number(s), Alinhamento::Direita));
        x += 80;
        valor(RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblVrTotal") + QString::number(s), x, 2, 90,
                          QStringLiteral("Vr. Total Liq. ") + QString::number(s), Alinhamento::Direita));
        x += 95;
    }
    // All thirty size names share one line: ITam1 to ITam15 fill slots 1 to 15 and ATam1 to ATam15
    // slots 16 to 30. ATam1 starts at 15 * 31 = 465; ATam15 starts at 899 and ends at 928, four
    // units before the total column at 932.
    for (int i = 1; i <= 15; ++i) {
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblITam") + QString::number(i), (i - 1) * PassoSlotMemoria, 20,
                    LarguraSlotMemoria, QString(), Alinhamento::Direita);
        RotuloBanda(h, EstiloPedido, QStringLiteral("QRLblATam") + QString::number(i), (15 + i - 1) * PassoSlotMemoria,
                    20, LarguraSlotMemoria, QString(), Alinhamento::Direita);
    }

    QRSubDetail1 = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 18, t);
    SubDetalhe *s = QRSubDetail1;
    // Same contract as in the item body: the group always gets a footer, and the key expression
    // outlives this call, so it must hold its captures by value.
    auto grupo = [&](const char *nome, double altura, std::function<QVariant()> e) {
        BandaGrupo *g = criaGrupo(QLatin1String(nome), altura, s);
        g->defineExpressao(std::move(e));
        g->criaRodape(QLatin1String(nome) + QStringLiteral("Rodape"), 0);
        return g;
    };
    Banda *linha = nullptr;
    x = 0;
    if (l5) {
        // Ped5 has a single group, whose line carries names and prices, with the size line below
        // it. Colour takes part in the key without being printed, so two colours of one product
        // and type give two line pairs.
        QRGroup1 = grupo("QRGroup1", 18, [=] { return txt("CodProd") + QLatin1Char('|') + txt("CodCor") + QLatin1Char('|') + txt("CodTipo"); });
        linha = QRGroup1;
        CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtCodProd"), 0, 2, 86, t, QStringLiteral("CodProd"));
        // The name shares its line with the type and eight values: a long one prints smaller.
        CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtProd"), 88, 2, 192, t, QStringLiteral("Prod"))
            ->defineReduzAte(5.5);
        CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtTipo"), 280, 2, 100, t, QStringLiteral("Tipo"));
        x = 380;
    } else {
        // The type is the outer group and the colour line the inner one. The inner key includes
        // the type, so a colour that appears under two types opens a line under each. In
        // GroupTipo2 the type line gets no height at print time, and the type prints on the colour
        // line instead.
        QRGroup1 = grupo("QRGroup1", 18, [=] { return txt("CodTipo"); });
        QRGroup1->rodape()->defineAltura(5);   // a gap after each type
        CampoBanda(QRGroup1, EstiloPedido, QStringLiteral("QRDBTxtTipoGrupo"), 0, 2, 200, t, QStringLiteral("Tipo"));
        QRGroup2 = grupo("QRGroup2", 25, [=] { return txt("CodCor") + QLatin1Char('|') + txt("CodTipo"); });
        linha = QRGroup2;
        CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtCor"), 0, 2, 140, t, QStringLiteral("Cor"));
        if (g2)
            CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtTipo"), 140, 2, 100, t, QStringLiteral("Tipo"));
        x = 240;
        // Only the grouped layouts print item observations; Ped5 has neither this field nor the
        // height hook. The object name must match the one in the item body, as ObsBeforePrint
        // finds the field by it.
        CampoBD *obs = CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtObs"), 20, 20, 900, t,
                                  QStringLiteral("Obs"));
        obs->defineQuebraLinha(true);
        QRGroup2->defineAntesImprimir([this](Banda &b, bool &) { ObsBeforePrint(b); });
    }
    CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtQuant"), x, 2, 50, t, QStringLiteral("QtTotal"), QString(),
               Alinhamento::Direita);
    // Starts from the same x as the headings, 380 or 240, and advances by the same steps, which
    // keeps each value under its caption.
    x += 55;
    for (int sr = 1; sr <= 2; ++sr) {
        if (!l5) {
            valor(CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtVrBruto") + QString::number(sr), x, 2, 70, t, QStringLiteral("VrBruto") + QString::number(sr), Moeda,
                        Alinhamento::Direita));
            x += 75;
        }
        valor(CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtVrLiq") + QString::number(sr), x, 2, 75, t, QStringLiteral("VrLiq") + QString::number(sr), Moeda4,
                    Alinhamento::Direita));
        x += 80;
        valor(CampoBanda(linha, EstiloPedido, QStringLiteral("QRDBTxtVrTotal") + QString::number(sr), x, 2, 90, t, QStringLiteral("VrTotal") + QString::number(sr), Moeda,
                    Alinhamento::Direita));
        x += 95;
    }
    for (int i = 1; i <= 30; ++i)
        CampoBanda(s, EstiloPedido, QStringLiteral("QRDBTxtQt") + QString::number(i), (i - 1) * PassoSlotMemoria, 2, LarguraSlotMemoria, t, QStringLiteral("Qt") + QString::number(i), QString(),
              Alinhamento::Direita);
    // Shows the same QtTotal column as QRDBTxtQuant on the line above. Only one of the two is
    // visible: with grid this one, at the end of the sizes; without grid the size line has no
    // height and QRDBTxtQuant takes over.
    CampoBanda(s, EstiloPedido, QStringLiteral("QRDBTxtQtTotal"), XTotalMemoria, 2, LarguraTotalMemoria, t,
               QStringLiteral("QtTotal"), QString(), Alinhamento::Direita);
    QRSubDetail1->defineAntesImprimir([this](Banda &, bool &) { QRSubDetail1BeforePrint(); });
}

// Receivables, cheques, totals, size totals and the observation.
void RelPedido::criaFim()
{
    db::DataSet *ped = FModulePA->IBDSPAPed;
    // Ped3 leaves out receivables, cheques and totals. QRSubDetail2, QRSubDetail3 and ChildBand1
    // are not created for it, so code that runs for all layouts has to test ChildBand1 before
    // using it.
    if (layout_ != LayoutPedido::Ped3) {
        db::DataSet *rec = FModuleDoc->IBDSRec;
        QRSubDetail2 = criaSubDetalhe(QStringLiteral("QRSubDetail2"), 15, rec);
        Banda *hr = QRSubDetail2->criaCabecalho(QStringLiteral("QRBndCabRec"), 15);
        // Each entry gives the name suffix, the caption and the column. The columns stand 110
        // apart and are 100 wide, so heading and field line up. The fourth, at index 3, is the
        // amount and the only one with the money format; a reordered table needs that test changed
        // too.
        const char *const rr[][3] = {{"Codigo", "Nº do Doc.", "CODIGO"}, {"Tipo", "Tipo", "TIPO"},
                                     {"DtVenc", "Dt. Venc.", "DTVENC"}, {"Valor", "Valor Doc.", "VALOR"}};
        for (int i = 0; i < 4; ++i) {
            valor(RotuloBanda(hr, EstiloPedido, QStringLiteral("QRLblRec") + QLatin1String(rr[i][0]), i * 110, 0, 100,
                              QString::fromUtf8(rr[i][1])));
            valor(CampoBanda(QRSubDetail2, EstiloPedido, QStringLiteral("QRDBTxtRec") + QLatin1String(rr[i][0]), i * 110, 0, 100, rec,
                        QLatin1String(rr[i][2]), i == 3 ? Moeda : QString()));
        }
        db::DataSet *rch = FModuleDoc->IBDSRCh;
        QRSubDetail3 = criaSubDetalhe(QStringLiteral("QRSubDetail3"), 15, rch);
        Banda *hc = QRSubDetail3->criaCabecalho(QStringLiteral("QRBndCabRCh"), 15);
        const char *const cc[][3] = {{"Cheque", "Nº Cheque", "CHEQUE"}, {"Banco", "Banco", "BANCO"},
                                     {"Data", "Dt. Cheque", "DATA"}, {"Valor", "Vr. Cheque", "VALOR"}};
        for (int i = 0; i < 4; ++i) {
            valor(RotuloBanda(hc, EstiloPedido, QStringLiteral("QRLblRCh") + QLatin1String(cc[i][0]), i * 110, 0, 100,
                              QString::fromUtf8(cc[i][1])));
            valor(CampoBanda(QRSubDetail3, EstiloPedido, QStringLiteral("QRDBTxtRCh") + QLatin1String(cc[i][0]), i * 110, 0, 100, rch,
                        QLatin1String(cc[i][2]), i == 3 ? Moeda : QString()));
        }

        // The money totals are read from the order record itself, not summed from the printed
        // rows. The quantity totals in the child band below work the other way round and come from
        // what was printed.
        SummaryBand1 = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 25);
        Banda *sm = SummaryBand1;
        valor(RotuloBanda(sm, EstiloPedido, QStringLiteral("QRLblTotalBruto"), 0, 5, 70,
                          QStringLiteral("Total Bruto")));
        valor(CampoBanda(sm, EstiloPedido, QStringLiteral("QRDBTxtTotalBruto"), 70, 5, 90, ped,
                         QStringLiteral("VRBRUTO"), Moeda, Alinhamento::Direita));
        valor(RotuloBanda(sm, EstiloPedido, QStringLiteral("QRLblDesc"), 200, 5, 80, QStringLiteral("Desconto (%)")));
        valor(CampoBanda(sm, EstiloPedido, QStringLiteral("QRDBTxtDesc1"), 280, 5, 40, ped, QStringLiteral("DESC1")));
        valor(CampoBanda(sm, EstiloPedido, QStringLiteral("QRDBTxtDesc2"), 320, 5, 40, ped, QStringLiteral("DESC2")));
        valor(RotuloBanda(sm, EstiloPedido, QStringLiteral("QRLblTotalLiq"), 400, 5, 80,
                          QStringLiteral("Total Líquido")));
        valor(CampoBanda(sm, EstiloPedido, QStringLiteral("QRDBTxtTotalLiq"), 480, 5, 90, ped, QStringLiteral("VRLIQ"),
                         Moeda, Alinhamento::Direita));

        ChildBand1 = sm->criaFilha(QStringLiteral("ChildBand1"), 45);
        Banda *c1 = ChildBand1;
        if (!memoria())
            RotuloBanda(c1, EstiloPedido, QStringLiteral("QRLblTotalizador"), 0, 2, 200,
                        QStringLiteral("Totalizador das Quantidades"));
        const bool m = memoria();
        // A total stands at the x of its size column, so both follow the same formula. The labels
        // start without text: mostraTamanhos sets them to "0" or blank, and ChildBand1BeforePrint
        // writes the sums. Their names, QRLblQt plus the slot number, are how both methods find
        // them.
        for (int i = 1; i <= quantidadeSlots(); ++i)
            RotuloBanda(c1, EstiloPedido, QStringLiteral("QRLblQt") + QString::number(i), m ? (i - 1) * PassoSlotMemoria : 20 + (i - 1) * 42, m ? 2 : 20, m ? LarguraSlotMemoria : 40,
                   QString(), Alinhamento::Direita)
                ->defineFonte(EstiloPedido.fonte());
        RotuloBanda(c1, EstiloPedido, QStringLiteral("QRLblTtlQt"), m ? XTotalMemoria : 650, m ? 2 : 20,
                    m ? LarguraTotalMemoria : 45, QString(), Alinhamento::Direita);
        ChildBand1->defineAntesImprimir([this](Banda &, bool &) { ChildBand1BeforePrint(); });
    } else {
        // A band of no height, there to give the observation band something to hang from in Ped3.
        SummaryBand1 = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 0);
    }
    // The observation goes under the last band of the report: the quantity totals where they
    // exist, otherwise the bare summary.
    Banda *o = (ChildBand1 ? ChildBand1.data() : SummaryBand1.data())->criaFilha(QStringLiteral("ChildBandObs"), 75);
    RotuloBanda(o, EstiloPedido, QStringLiteral("QRLblPedObs"), 0, 5, 70, QStringLiteral("Observação"));
    CampoBD *obs = CampoBanda(o, EstiloPedido, QStringLiteral("QRDBTxtPedObs"), 70, 5, 630, ped, QStringLiteral("OBS"));
    obs->defineQuebraLinha(true);
    obs->defineEstica(true);   // the band grows with a long observation
    if (layout_ != LayoutPedido::Ped3)
        for (int i = 0; i < 3; ++i)
            o->criaForma(QStringLiteral("QRShapeObs") + QString::number(i + 1), QRectF(0, 30 + i * 15, 700, 2), TipoForma::LinhaHorizontal);
}

// Runs before a print and may be stopped by the base class, in which case nothing here is touched.
// grade_ must be set before mostraTamanhos, alturasDaGrade and colunasDaGrade, which all read it.
// Captions and band heights are set again here because the bands were built once, without knowing
// the order.
void RelPedido::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    if (!imprime)
        return;
    db::DataSet *ped = FModulePA->IBDSPAPed;
    // The layout designer makes a layout without an order: every order value is then empty.
    const bool temPedido = ped->active() && !ped->isEmpty();
    auto dadoPedido = [&](const char *coluna) { return temPedido ? ped->campo(QLatin1String(coluna)).valor() : QVariant(); };
    componente<Rotulo>(QStringLiteral("QRLabel2"))->defineCaption(QRLblFoneFax ? QRLblFoneFax->caption() : QString());
    if (memoria()) {
        componente<Rotulo>(QStringLiteral("QRLblPedCodigo"))
            ->defineCaption(QStringLiteral("Nº do Pedido : ") + dadoPedido("CODIGO").toString());
        // Clears the grand total left by an earlier print; ChildBand1BeforePrint writes the new
        // one.
        componente<Rotulo>(QStringLiteral("QRLblTtlQt"))->defineCaption(QString());
    }
    escondeGruposDoLayout();

    // Only the exact text "Sim" switches the grid on. A missing order gives an empty text and so
    // prints without grid.
    grade_ = dadoPedido("GRADE").toString() == QLatin1String("Sim");
    mostraTamanhos();
    alturasDaGrade();
    colunasDaGrade();

    // The sums grow while the rows print, so without this reset a second print of the same report
    // would add to the first one's totals.
    for (Fixo &f : acum_)
        f = Fixo();

    mostraCliente(dadoPedido("CODCLIENTE"));
    mostraTabela(dadoPedido("CODTABELA"));
}

// Group lines the layout does not show.
void RelPedido::escondeGruposDoLayout()
{
    // Works in two steps: first all footers except QRGroup1's lose their height, then the switch
    // removes the lines the layout does without. QRGroup1 is spared because its footer is the gap
    // after a product (Ped3) or after a type (the grouped layouts), where the 5 units set at
    // creation must survive.
    for (BandaGrupo *g : grupos()) {
        if (g->rodape() && g != QRGroup1.data())
            g->rodape()->defineAltura(0);
    }
    switch (layout_) {
    case LayoutPedido::Padrao:
        QRGroup2->defineAltura(0);
        QRGroup3->defineAltura(0);
        QRGroup1->rodape()->defineAltura(0);
        break;
    case LayoutPedido::Ped2:
    case LayoutPedido::Ped4:
        QRGroup2->defineAltura(0);
        QRGroup3->defineAltura(0);
        QRGroup1->rodape()->defineAltura(0);
        break;
    case LayoutPedido::Ped3:
        QRGroup2->defineAltura(0);
        QRGroup3->defineAltura(0);
        break;
    case LayoutPedido::Ped5:
        QRGroup1->rodape()->defineAltura(0);
        break;
    case LayoutPedido::GroupTipo:
        break;
    case LayoutPedido::GroupTipo2:
        QRGroup1->defineAltura(0);
        break;
    }
}

// Size names and size totals, with the grid (empty without).
void RelPedido::mostraTamanhos()
{
    // With grid, the size names are read afresh from the table, from the row the query opens on.
    // Without grid the dataset is left as it is, and the test of grade_ below comes first so that
    // it is not read either.
    db::DataSet *tam = FModulePA->IBDSTamanho;
    if (grade_) {
        tam->close();
        tam->limpaParametros();
        tam->setSql(QStringLiteral("select * from Tamanho"));
        tam->open();
    }
    for (QObject *o : componentes()) {
        auto *r = qobject_cast<Rotulo *>(o);
        if (!r)
            continue;
        // Labels are recognised by fixed positions in their names. In "QRLblITam3", characters 6
        // to 8 are "Tam" and the text from 5 on, "ITam3", is the column to read; a column the
        // table lacks gives an empty caption. "QRLblQt7" has "Qt" at 5 and is a size total, while
        // "QRLblQuat" and "QRLblTtlQt" do not match. A new label must not fit these patterns by
        // accident.
        const QString nome = r->objectName();
        if (nome.mid(6, 3) == QLatin1String("Tam")) {
            const QString coluna = nome.mid(5);
            r->defineCaption(grade_ && !tam->isEmpty() && tam->procuraCampo(coluna) ? tam->campo(coluna).asString() : QString());
        } else if (nome.mid(5, 2) == QLatin1String("Qt") && nome.mid(7) != QLatin1String("Total")) {
            r->defineCaption(grade_ ? QStringLiteral("0") : QString());
        }
    }
}

// The size line and the heights that follow the grid mode.
void RelPedido::alturasDaGrade()
{
    // Heights of the column heading and of the quantity totals, each with and without grid. In the
    // standard layout the heading drops from 105 to 65 when the size names are empty. The
    // in-memory layouts give the totals 0 without grid, so that line vanishes; Ped3's zeros are
    // not used, as it has no ChildBand1.
    struct Alturas {
        int cabGrade, cabSem, totGrade, totSem;
    };
    Alturas a{};
    switch (layout_) {
    case LayoutPedido::Padrao: a = {105, 65, 45, 25}; break;
    case LayoutPedido::Ped2:
    case LayoutPedido::Ped4: a = {85, 45, 45, 25}; break;
    case LayoutPedido::Ped3: a = {105, 45, 0, 0}; break;
    case LayoutPedido::Ped5: a = {45, 25, 25, 0}; break;
    case LayoutPedido::GroupTipo: a = {65, 45, 25, 0}; break;
    case LayoutPedido::GroupTipo2: a = {45, 25, 25, 0}; break;
    }
    ColumnHeaderBand1->defineAltura(grade_ ? a.cabGrade : a.cabSem);
    if (ChildBand1)
        ChildBand1->defineAltura(grade_ ? a.totGrade : a.totSem);
    // No height without grid: the quantities per size disappear, and so do the grid and row total
    // placed on that line.
    QRSubDetail1->defineAltura(grade_ ? 18 : 0);
}

// The columns that follow the grid mode: the grid or the unit, the quantity, the prices.
void RelPedido::colunasDaGrade()
{
    if (!memoria()) {
        // The grid column shows the grid with grid, the unit without.
        if (auto *r = componente<Rotulo>(QStringLiteral("QRLblGrade")))
            r->defineCaption(grade_ ? QStringLiteral("Grade") : QStringLiteral("Unid."));
        // In these two layouts the field stands on the value line, so it can serve both modes by
        // changing its column. In Ped2 and Ped4 it sits on the size line, which has no height
        // without grid; Ped4 has the separate field QRDBTxtUnid for the unit.
        if (layout_ == LayoutPedido::Padrao || layout_ == LayoutPedido::Ped3)
            componente<CampoBD>(QStringLiteral("QRDBTxtGrade"))->defineCampo(grade_ ? QStringLiteral("GRADE") : QStringLiteral("UNID"));
        if (layout_ == LayoutPedido::Ped4) {
            // With grid the quantity column gives way to the grid caption; without it, the unit.
            componente<Rotulo>(QStringLiteral("QRLblQuat"))->defineHabilitado(!grade_);
            componente<CampoBD>(QStringLiteral("QRDBTxtQtTotal"))->defineHabilitado(!grade_);
            componente<CampoBD>(QStringLiteral("QRDBTxtUnid"))->defineHabilitado(!grade_);
            auto *cab = componente<Rotulo>(QStringLiteral("QRLblGrade"));
            cab->defineCaption(grade_ ? QStringLiteral("Grade") : QStringLiteral("Unid."));
            // Over the grid at the end of the size line, or over the unit.
            cab->defineEsquerda(grade_ ? 640 : 690);
        }
    } else {
        // Without grid only the second-series prices, captioned as the only ones.
        const bool l5 = layout_ == LayoutPedido::Ped5;
        // With grid the row's total already prints at the end of the size line, so this column is
        // blanked and its field switched off.
        componente<Rotulo>(QStringLiteral("QRLblQuant"))->defineCaption(grade_ ? QString() : QStringLiteral("Quant."));
        componente<CampoBD>(QStringLiteral("QRDBTxtQuant"))->defineHabilitado(!grade_);
        // Only Ped5 drops the first price series without grid; the grouped layouts print both
        // series in either mode.
        if (l5) {
            for (const char *c : {"QRLblVrLiq1", "QRLblVrTotal1", "QRDBTxtVrLiq1", "QRDBTxtVrTotal1"})
                if (!grade_)
                    componente<Elemento>(QLatin1String(c))->defineHabilitado(false);
            componente<Rotulo>(QStringLiteral("QRLblVrLiq2"))->defineCaption(grade_ ? QStringLiteral("Vr. Liquido 2") : QStringLiteral("Vr. Liquido"));
            componente<Rotulo>(QStringLiteral("QRLblVrTotal2"))->defineCaption(grade_ ? QStringLiteral("Vr. Total Liq. 2") : QStringLiteral("Vr. Total"));
        }
    }
}

// The client, and the CPF of a natural person in the layouts that show it.
void RelPedido::mostraCliente(const QVariant &codCliente)
{
    // Reopens the module's shared client dataset for this order; the title's client fields are
    // bound to it, and it stays open on this client afterwards. With no order the code is a null
    // value, which equals nothing in SQL, so the result is empty and the fields have no client to
    // show.
    db::DataSet *cli = FModulePA->IBDSCliente;
    cli->close();
    cli->limpaParametros();
    cli->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                            QStringLiteral("and Codigo = :CODIGO")});
    cli->setParametro(QStringLiteral("CODIGO"), codCliente);
    cli->open();
    if (auto *rc = componente<Rotulo>(QStringLiteral("QRLblCNPJ"))) {
        // CPF is chosen in the three named layouts when PJ is anything but "Sim", and also when no
        // client was found. The in-memory layouts keep CNPJ whatever the client is. Caption and
        // column change together, so the label names the number that is printed.
        const bool cpf = (layout_ == LayoutPedido::Padrao || layout_ == LayoutPedido::Ped2 || layout_ == LayoutPedido::Ped4)
                         && (cli->isEmpty() || cli->campo(QStringLiteral("PJ")).asString() != QLatin1String("Sim"));
        rc->defineCaption(cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
        componente<CampoBD>(QStringLiteral("QRDBTxtCNPJ"))->defineCampo(cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    }
}

// The price table's description.
void RelPedido::mostraTabela(const QVariant &codTabela)
{
    // Closed even when there is no code to look up, so a table from an earlier order does not stay
    // open. The description remains empty for a null code or one without a matching row, and the
    // caption is written in each case, replacing the previous order's text.
    db::DataSet *tab = FModulePA2->IBDSTabela;
    tab->close();
    QString descr;
    if (codTabela.isValid() && !codTabela.isNull()) {
        tab->limpaParametros();
        tab->setSql(QStringList{QStringLiteral("select * from PATabela"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and Codigo = :CODIGO")});
        tab->setParametro(QStringLiteral("CODIGO"), codTabela);
        tab->open();
        if (!tab->isEmpty())
            descr = tab->campo(QStringLiteral("DESCR")).asString();
    }
    componente<Rotulo>(QStringLiteral("QRLblTabela"))->defineCaption(descr);
}

// Adds the current row's slots to the running totals. Slots count from 1 in the field names and
// from 0 in acum_, so "Qt1" goes to acum_[0]; acum_ must have room for quantidadeSlots() entries.
// The values come through the sub-detail's own source, which lets one method serve both bodies.
void RelPedido::QRSubDetail1BeforePrint()
{
    db::FonteDados *f = QRSubDetail1->fonteDados();
    for (int i = 1; i <= quantidadeSlots(); ++i) {
        const QVariant v = f->valorCampo(QStringLiteral("Qt") + QString::number(i));
        acum_[i - 1] += FixoDe(v);
    }
}

// Writes the sums gathered so far, so it is right only once the item rows have printed, as the
// summary's position ensures. The grand total is set in both modes, the slot labels only with
// grid. With slots of 3, 0 and 5 the total is 8, and the zero prints blank in the in-memory
// layouts but as a number in the others.
void RelPedido::ChildBand1BeforePrint()
{
    Fixo soma;
    for (int i = 1; i <= quantidadeSlots(); ++i) {
        soma += acum_[i - 1];
        if (grade_) {
            auto *r = componente<Rotulo>(QStringLiteral("QRLblQt") + QString::number(i));
            r->defineCaption(memoria() && acum_[i - 1].ehZero() ? QString() : acum_[i - 1].paraTexto());
        }
    }
    componente<Rotulo>(QStringLiteral("QRLblTtlQt"))->defineCaption(soma.paraTexto());
}

// Sets the heights of the band and of its observation from the length of the trimmed text, so
// blanks alone count as empty. The case passed to AlturaObs says what else the band holds: nothing
// in Ped2 and Ped4, the colour line in the in-memory layouts, the grid line otherwise. Band and
// box are set together, since the height left by the previous record would otherwise remain.
void RelPedido::ObsBeforePrint(Banda &b)
{
    auto *obs = qobject_cast<CampoBD *>(b.elemento(QStringLiteral("QRDBTxtObs")));
    const int L = obs ? obs->fonteDados()->textoCampo(obs->campo()).trimmed().size() : 0;
    vendas::BandaObservacao onde = vendas::BandaObservacao::LinhaGrade;
    if (layout_ == LayoutPedido::Ped2 || layout_ == LayoutPedido::Ped4)
        onde = vendas::BandaObservacao::Propria;
    else if (memoria())
        onde = vendas::BandaObservacao::LinhaCor;
    const vendas::AlturaObservacao h = vendas::AlturaObs(onde, L);
    b.defineAltura(h.banda);
    if (obs) {
        obs->defineAltura(h.texto);
        // The heights above hold lines of average letters; an observation of wider ones
        // takes more lines, and its box and band grow to hold them.
        obs->defineEstica(L > 0);
    }
}

// Creates the report class for a layout and passes dono to its constructor. The switch has no
// default, so a compiler that checks enumerations can point out a missing layout; a value outside
// the enumeration falls through to the standard one.
RelPedido *CriaLayoutPedido(LayoutPedido layout, QObject *dono)
{
    switch (layout) {
    case LayoutPedido::Padrao: return new TFRPAPed(dono);
    case LayoutPedido::Ped2: return new TFRPAPed2(dono);
    case LayoutPedido::Ped3: return new TFRPAPed3(dono);
    case LayoutPedido::Ped4: return new TFRPAPed4(dono);
    case LayoutPedido::Ped5: return new TFRPAPed5(dono);
    case LayoutPedido::GroupTipo: return new TFRPAPedGroupTipo(dono);
    case LayoutPedido::GroupTipo2: return new TFRPAPedGroupTipo2(dono);
    }
    return new TFRPAPed(dono);
}

// Registers the report classes under the text of their class names. A new layout needs a line
// here, a case in CriaLayoutPedido and one in the switches of escondeGruposDoLayout and
// alturasDaGrade; without the last, its heading would get a height of 0.
void RegistraRelatoriosPedido()
{
    RegistraRelatorio<TFRPAPed>(QStringLiteral("TFRPAPed"));
    RegistraRelatorio<TFRPAPed2>(QStringLiteral("TFRPAPed2"));
    RegistraRelatorio<TFRPAPed3>(QStringLiteral("TFRPAPed3"));
    RegistraRelatorio<TFRPAPed4>(QStringLiteral("TFRPAPed4"));
    RegistraRelatorio<TFRPAPed5>(QStringLiteral("TFRPAPed5"));
    RegistraRelatorio<TFRPAPedGroupTipo>(QStringLiteral("TFRPAPedGroupTipo"));
    RegistraRelatorio<TFRPAPedGroupTipo2>(QStringLiteral("TFRPAPedGroupTipo2"));
}

} // namespace vx
