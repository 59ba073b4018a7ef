/*
 * Selects orders with returned items and lays out two landscape reports on them, one with a line
 * per order and totals, the other with the item lines under each order. The reports run no
 * selection of their own: they read the shared data sets of FModulePA and FModulePA2, which
 * SelecionaDevolvidos opens. It must therefore have returned true before either report prints, and
 * FechaDevolvidos belongs after the printing. What depends on a single run, such as totals and the
 * size grid, is set in antesImprimir and not in the constructors.
 */
#include "confirmation/rel_devolvidos.h"

#include "confirmation/rel_conf_faixa.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

namespace vx {

using namespace rel;
using relconf::TipoFaixa;

namespace {


} // namespace

// Builds the filter, opens the orders and then links the item lines to them. On false a message
// has already been shown and the item set has not been touched.
bool SelecionaDevolvidos(const FiltroDevolvidos &f)
{
    relconf::Filtro w;
    // A null Grade counts as not "Sim"; without the coalesce the comparison would give null and
    // such orders would be in neither selection.
    w.condicao(f.grade ? QStringLiteral("a.Grade = 'Sim'") : QStringLiteral("coalesce(a.Grade, '') <> 'Sim'"));
    // An exists test and not a join, so an order with three returned items still comes as one row
    // and enters the count and totals once. The returned item and its confirmation must both have
    // a Flag other than 3.
    w.condicao(QStringLiteral("exists (select 1 from PAPedItemD d join PAPedC c on (c.CodPed = d.CodPed "
                              "and c.Codigo = d.CodConf and c.Flag <> 3) where d.CodPed = a.Codigo and d.Flag <> 3)"));
    // Either empty or a column followed by a comma, because the order number is always appended as
    // the last sort key.
    QString ordem;
    switch (f.tipo) {
    case 1:
        w.faixa(QStringLiteral("a.CodVend"), f.inicial, f.final, TipoFaixa::Numero);
        ordem = QStringLiteral("a.CodVend, ");
        break;
    case 2:
        w.faixa(QStringLiteral("a.Vend"), f.inicial, f.final, TipoFaixa::TextoPrefixo);
        ordem = QStringLiteral("a.Vend, ");
        break;
    case 3:
        w.faixa(QStringLiteral("a.CodCliente"), f.inicial, f.final, TipoFaixa::Numero);
        ordem = QStringLiteral("a.CodCliente, ");
        break;
    case 4:
        w.faixa(QStringLiteral("a.Cliente"), f.inicial, f.final, TipoFaixa::TextoPrefixo);
        ordem = QStringLiteral("a.Cliente, ");
        break;
    case 5:
        w.faixa(QStringLiteral("a.Lote"), f.inicial, f.final, TipoFaixa::Numero);
        ordem = QStringLiteral("a.Lote, ");
        break;
    default:
        w.faixa(QStringLiteral("a.Codigo"), f.inicial, f.final, TipoFaixa::NumeroTexto);
        break;
    }
    // The order date narrows the selection on top of whichever range was chosen above; an invalid
    // date leaves its side open.
    w.faixaDatas(QStringLiteral("a.DtPedido"), f.inicio, f.fim);
    db::DataSet *ped = FModulePA->IBDSPAPed;
    // The fixed Flag condition gives sqlAnd a where to follow. Sorting on the padded code puts
    // order 9 before order 10, which plain text order would reverse.
    relconf::AbreComValores(ped,
                            {QStringLiteral("select a.* from PAPed a"), QStringLiteral("where a.Flag <> 3"), w.sqlAnd(),
                             QStringLiteral("order by ") + ordem + QStringLiteral("lpad(trim(a.Codigo), 18, '0')")},
                            w.valores());
    if (ped->isEmpty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        return false;
    }
    db::DataSet *itens = FModulePA2->IBDSPAPedItemD;
    itens->close();
    itens->limpaParametros();
    // Left joins keep an item whose colour or type has no matching row; its looked-up columns are
    // then null. CorGrade is matched on colour and grade together, as the colour code alone does
    // not settle the row.
    itens->setSql(QStringList{
        QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo"), QStringLiteral("from PAPedItemD a"),
        QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
        QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
        QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
        QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = :Codigo"), QStringLiteral("order by a.Codigo")});
    // No value is given to :Codigo here: it comes from the Codigo of the current order through the
    // master link, so the link is made before the set is opened.
    itens->setMaster(ped);
    itens->open();
    return true;
}

// Ends the item half of the selection by closing the set and dropping its link to the orders,
// which stay open. Call it only when printing is over, since TFRPAPedD reads the items as it
// prints.
void FechaDevolvidos()
{
    db::DataSet *itens = FModulePA2->IBDSPAPedItemD;
    itens->close();
    itens->setMaster(nullptr);
}

// Builds headings and fields from one column table, then a summary band whose values are gathered
// while the order lines print.
TFRPAPedD2::TFRPAPedD2(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPAPedD2"))
{
    defineTitulo(QStringLiteral("Pedidos Devolvidos"));
    defineOrientacao(Orientacao::Paisagem);
    db::DataSet *ped = FModulePA->IBDSPAPed;
    defineFonteDados(ped);
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    h->moldura().base = true;
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 17);
    // Positions and widths are shared by heading and field, so a column is moved in one place,
    // except for the total expressions below, which repeat two of them. A null rotulo marks a
    // column that sits under the heading of the one before it.
    struct C {
        const char *rotulo, *coluna;
        double x, w;
        bool moeda, direita;
    } const cs[] = {{"Nº do Pedido", "CODIGO", 0, 60, false, false},     {"Dt. Pedido", "DTPEDIDO", 62, 55, false, false},
                    {"Total Bruto", "VRBRUTO", 119, 75, true, true},     {"Desconto (%)", "DESC1", 196, 70, false, true},
                    {nullptr, "DESC2", 268, 35, false, true},            {"Total Líquido", "VRLIQ", 305, 75, true, true},
                    {"Cliente", "CODCLIENTE", 385, 40, false, true},     {nullptr, "CLIENTE", 427, 170, false, false},
                    {"Vendedor(a)", "CODVEND", 600, 40, false, true},    {nullptr, "VEND", 642, 110, false, false},
                    {"Pagamento", "PGTO", 755, 100, false, false},       {"Tipo Venda", "TIPO", 858, 80, false, false}};
    for (const C &c : cs) {
        // Three headings are wider than their field because they span the next column too: Cliente
        // starts at 385 and is 210 wide, reaching 595, over the code (385 to 425) and the name
        // (427 to 597).
        if (c.rotulo)
            RotuloBanda(h, EstiloLista, QStringLiteral("QRLbl") + QLatin1String(c.coluna), c.x, 1, c.coluna == QLatin1String("CODCLIENTE") ? 210
                                                                                 : c.coluna == QLatin1String("CODVEND") ? 150
                                                                                 : c.coluna == QLatin1String("DESC1") ? 105
                                                                                                                      : c.w,
                QString::fromUtf8(c.rotulo));
        CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(c.coluna), c.x, 1, c.w, ped, QLatin1String(c.coluna),
            c.moeda ? FormatoMoeda : QString(), c.direita ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    // Runs before each order line is printed, so the totals cover the lines printed and are
    // complete only when the summary band is reached.
    d->defineAntesImprimir([this, ped](Banda &, bool &) {
        ++qt_;
        bruto_ += ped->campo(QStringLiteral("VRBRUTO")).asFixo();
        liq_ += ped->campo(QStringLiteral("VRLIQ")).asFixo();
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    s->moldura().topo = true;
    s->criaExpressao(QStringLiteral("QRExprQtPed"), QRectF(0, 3, 115, 15), [this] {
        return QStringLiteral("Qt. Pedidos : ") + QString::number(qt_);
    })->defineFonte(EstiloLista.fonte(true));
    // The lambdas read the members when the expression is evaluated, not now, when they hold no
    // totals. Offsets 119 and 305 with width 75 repeat those of VRBRUTO and VRLIQ, which puts each
    // total under its column.
    Expressao *eb = s->criaExpressao(QStringLiteral("QRExprVrBruto"), QRectF(119, 3, 75, 15), [this] { return bruto_.formata(FormatoMoeda); });
    Expressao *el = s->criaExpressao(QStringLiteral("QRExprVrLiq"), QRectF(305, 3, 75, 15), [this] { return liq_.formata(FormatoMoeda); });
    for (Expressao *e : {eb, el}) {
        e->defineFonte(EstiloLista.fonte(true));
        e->defineAlinhamento(Alinhamento::Direita);
    }
}

// Clears the totals at the start of a run; otherwise printing the same report object again would
// add to the sums of the previous run.
void TFRPAPedD2::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    qt_ = 0;
    bruto_ = liq_ = Fixo();
}

// Lays out the full form with the size grid, the orders driving the detail band and the linked
// items the subdetail. antesImprimir later finds components by the names given here, so a renamed
// one must be changed in both places.
TFRPAPedD::TFRPAPedD(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPAPedD"))
{
    defineTitulo(QStringLiteral("Pedidos - Itens Devolvidos"));
    defineOrientacao(Orientacao::Paisagem);
    db::DataSet *ped = FModulePA->IBDSPAPed;
    db::DataSet *it = FModulePA2->IBDSPAPedItemD;
    defineFonteDados(ped);
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 65);
    h->moldura().base = true;
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblProd"), 88, 1, 242, QStringLiteral("Produto"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblGrade"), 335, 1, 50, QStringLiteral("Grade"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblQuat"), 390, 1, 50, QStringLiteral("Quat."), Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCor"), 445, 1, 120, QStringLiteral("Cor"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblTipo"), 570, 1, 120, QStringLiteral("Tipo"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCodProd"), 0, 1, 86, QStringLiteral("Cód. Produto"));
    // Two rows of 15 empty labels, filled in antesImprimir. The step is 55, so label 1 starts at
    // 80 and label 15 at 80 + 14 * 55 = 850, ending at 900.
    for (int i = 1; i <= 15; ++i) {
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblITam") + QString::number(i), 80 + (i - 1) * 55, 17, 50,
                    QString(), Alinhamento::Direita);
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblATam") + QString::number(i), 80 + (i - 1) * 55, 33, 50,
                    QString(), Alinhamento::Direita);
    }
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 36);
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblNumPed"), 0, 1, 70, QStringLiteral("Nº do Pedido"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodigo"), 72, 1, 60, ped, QStringLiteral("CODIGO"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblDtPedido"), 140, 1, 60, QStringLiteral("Dt. Pedido"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtDtPedido"), 202, 1, 60, ped, QStringLiteral("DTPEDIDO"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblCliente"), 270, 1, 45, QStringLiteral("Cliente"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodCliente"), 317, 1, 40, ped, QStringLiteral("CODCLIENTE"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCliente"), 360, 1, 250, ped, QStringLiteral("CLIENTE"));
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblVend"), 0, 18, 70, QStringLiteral("Vendedor(a)"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodVend"), 72, 18, 40, ped, QStringLiteral("CODVEND"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVend"), 115, 18, 250, ped, QStringLiteral("VEND"));
    SubDetalhe *s = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 45, it);
    // A product code as long as the register's (15 characters), the name after it.
    CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtItCodProd"), 0, 1, 86, it, QStringLiteral("CODPROD"));
    CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtItProd"), 88, 1, 242, it, QStringLiteral("PROD"));
    CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtItGrade"), 335, 1, 50, it, QStringLiteral("GRADE"));
    CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtItQtTotal"), 390, 1, 50, it, QStringLiteral("QtTotal"),
               QString(), Alinhamento::Direita);
    CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtItCor"), 445, 1, 120, it, QStringLiteral("Cor"));
    CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtItTipo"), 570, 1, 120, it, QStringLiteral("TIPO"));
    // The quantities use the same offsets, width and right alignment as the size labels, so QT3 at
    // 190 falls under the third pair of captions.
    for (int i = 1; i <= 15; ++i)
        CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtItQt") + QString::number(i), 80 + (i - 1) * 55, 20, 50, it,
                   QStringLiteral("QT") + QString::number(i), QString(), Alinhamento::Direita);
    // A thin shaded line after every order, with or without item lines.
    Banda *sep = d->criaFilha(QStringLiteral("ChildBandSeparador"), 4);
    sep->defineCor(QColor(220, 220, 220));
    Q_UNUSED(sep);
}

// Fits the layout to ComGrade and NovaPagina. Both are read here and not in the constructor, so
// they may be set after the report is created, but before it prints. Both values of ComGrade are
// handled in full, so a run without the grid undoes what an earlier one with it had set.
void TFRPAPedD::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    bandaDetalhe()->defineForcaNovaPagina(NovaPagina);
    // At 25 only the first row of headings, at offset 1, keeps its room; the size rows at 17 and
    // 33 are blanked below. The item band shrinks likewise, its quantities at offset 20 being
    // disabled.
    bandaCabecalhoColuna()->defineAltura(ComGrade ? 65 : 25);
    componente<Banda>(QStringLiteral("QRSubDetail1"))->defineAltura(ComGrade ? 45 : 25);
    componente<Rotulo>(QStringLiteral("QRLblGrade"))->defineCaption(ComGrade ? QStringLiteral("Grade") : QString());
    componente<CampoBD>(QStringLiteral("QRDBTxtItGrade"))->defineHabilitado(ComGrade);
    db::DataSet *tam = FModulePA->IBDSTamanho;
    // The sizes are loaded only when the grid is wanted. A single row serves all the captions, the
    // one the set stands on after opening.
    if (ComGrade) {
        tam->close();
        tam->limpaParametros();
        tam->setSql(QStringLiteral("select * from Tamanho"));
        tam->open();
    }
    for (int i = 1; i <= 15; ++i) {
        for (const char *serie : {"ITAM", "ATAM"}) {
            const QString col = QLatin1String(serie) + QString::number(i);
            // The column name is in capitals but the label name is not, hence the mapping: ITAM3
            // goes to QRLblITam3 and ATAM3 to QRLblATam3. The set is checked for being open and
            // not empty before a field is read; if there is no size row the captions stay blank
            // and the quantities still print.
            componente<Rotulo>(QStringLiteral("QRLbl") + QLatin1String(serie[0] == 'I' ? "ITam" : "ATam") + QString::number(i))
                ->defineCaption(ComGrade && tam->active() && !tam->isEmpty() ? tam->campo(col).asString() : QString());
        }
        componente<CampoBD>(QStringLiteral("QRDBTxtItQt") + QString::number(i))->defineHabilitado(ComGrade);
    }
}

// Ties each report class to the name under which it is registered. These names begin with T,
// unlike the ones the constructors pass to the base class.
void RegistraRelatoriosDevolvidos()
{
    RegistraRelatorio<TFRPAPedD2>(QStringLiteral("TFRPAPedD2"));
    RegistraRelatorio<TFRPAPedD>(QStringLiteral("TFRPAPedD"));
}

} // namespace vx
