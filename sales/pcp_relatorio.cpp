/*
 * Lays out and prints one production order, with a column per size when the order uses grids. The
 * constructor builds the bands once, bound to the order and item data sets of FModulePA2, which
 * must already stand on the order to print. antesImprimir then adapts heights, captions and the
 * grid column to the kind of order and clears the 15 accumulators. Each item adds its quantities
 * before it prints, and the closing band turns the sums into captions. ImprimePedidoPCP drives
 * this through output hooks that InstalaSaidaPedidoPCP can replace.
 */
#include "sales/pcp_relatorio.h"

#include "core/db/dataset.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"
#include "reporting/saida_impressao.h"

namespace vx {

using namespace rel;

namespace {

// The 15 size columns: where each begins and how wide it is.  A size's total of six digits
// (999998) fits its column and keeps clear of the next.
constexpr double XTamPcp = 20, PassoTamPcp = 45, LarguraTamPcp = 43;

// Takes the size number from 1 to 15: size 1 begins at 20, size 2 at 65 and size 15 at 650, ending
// at 693. Headings, quantities and totals all use it, which keeps them in line.
double xTamPcp(int i)
{
    return XTamPcp + (i - 1) * PassoTamPcp;
}

const EstiloBanda EstiloPcp{7, 15, true};

// Holds the output hooks shared by InstalaSaidaPedidoPCP and ImprimePedidoPCP. Being a local
// static, it is created at first use and needs no start-up order.
SaidaPedido &saidaPcp()
{
    static SaidaPedido s;
    return s;
}

} // namespace

// The heights given here are those of an order with grids; antesImprimir sets them again for each
// print. Components it looks up by name must keep the names given here.
TFRPAPedPCP::TFRPAPedPCP(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPAPedPCP"))
{
    defineTitulo(QStringLiteral("Pedido para PCP"));
    defineImprimeVazio(false);
    db::DataSet *ped = FModulePA2->IBDSPAPedPCP;
    db::DataSet *it = FModulePA2->IBDSPAPedItemPCP;
    PageHeaderBandPadrao->defineHabilitada(false);

    Banda *t = TitleBandPadrao->criaFilha(QStringLiteral("ChildBandTitulo"), 40);
    Rotulo *r = RotuloBanda(t, EstiloPcp, QStringLiteral("QRLblNumPed"), 580, 2, 120, QStringLiteral("Nº do Pedido"),
                            Alinhamento::Centro);
    // The label draws the top and sides and the number below it the base and sides, so the two
    // make a single box.
    r->moldura().topo = r->moldura().esquerda = r->moldura().direita = true;
    CampoBD *c = CampoBanda(t, EstiloPcp, QStringLiteral("QRDBTxtPedCodigo"), 580, 17, 120, ped,
                            QStringLiteral("CODIGO"), QString(), Alinhamento::Centro);
    c->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 10, true));
    c->defineAltura(18);
    c->moldura().base = c->moldura().esquerda = c->moldura().direita = true;
    RotuloBanda(t, EstiloPcp, QStringLiteral("QRLblDtPedido"), 0, 2, 60, QStringLiteral("Dt. Pedido"));
    CampoBanda(t, EstiloPcp, QStringLiteral("QRDBTxtDtPedido"), 60, 2, 70, ped, QStringLiteral("DTPEDIDO"));
    RotuloBanda(t, EstiloPcp, QStringLiteral("QRLblOrdem"), 140, 2, 40, QStringLiteral("Ordem"));
    CampoBanda(t, EstiloPcp, QStringLiteral("QRDBTxtNumOrdem"), 180, 2, 100, ped, QStringLiteral("NUMORDEM"));

    ColumnHeaderBand1 = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 105);
    Banda *h = ColumnHeaderBand1;
    h->moldura().base = true;
    RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblCodProd"), 0, 2, 86, QStringLiteral("Cód. Produto"));
    RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblProd"), 88, 2, 192, QStringLiteral("Produto"));
    RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblCor"), 20, 18, 140, QStringLiteral("Cor"));
    RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblTipo"), 170, 18, 100, QStringLiteral("Tipo"));
    RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblGrade"), 280, 18, 50, QStringLiteral("Grade"));
    RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblQuat"), 340, 18, 50, QStringLiteral("Quat."), Alinhamento::Direita);
    // Two rows of empty headings, filled in antesImprimir. They start at 56, below the 45 to which
    // the band shrinks for an order without grids.
    for (int i = 1; i <= 15; ++i) {
        RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblITam") + QString::number(i), xTamPcp(i), 56, LarguraTamPcp,
                    QString(), Alinhamento::Direita);
        RotuloBanda(h, EstiloPcp, QStringLiteral("QRLblATam") + QString::number(i), xTamPcp(i), 72, LarguraTamPcp,
                    QString(), Alinhamento::Direita);
    }

    // The detail band has no height of its own; the items are printed by the subdetail created
    // next.
    criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 0);
    QRSubDetail1 = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 25, it);
    SubDetalhe *s = QRSubDetail1;
    // Reads the item row current at the moment of the call. The data set pointer is captured by
    // value because the group expressions run after the constructor has returned.
    auto txt = [it](const char *col) { return it->campo(QLatin1String(col)).asString(); };
    // Captures by reference, which holds only because it is called inside the constructor; the
    // expressions passed to it capture by value.
    auto grupo = [&](const char *nome, double altura, std::function<QVariant()> e) {
        BandaGrupo *g = criaGrupo(QLatin1String(nome), altura, s);
        g->defineExpressao(std::move(e));
        g->criaRodape(QLatin1String(nome) + QStringLiteral("Rodape"), 0);
        return g;
    };
    // Each key repeats the ones above it, so colour 1 of product A gives "A|1" and colour 1 of
    // product B gives "B|1", and the groups stay distinct. The separator keeps codes "1" and "23"
    // apart from "12" and "3".
    QRGroup1 = grupo("QRGroup1", 18, [=] { return txt("CODPROD"); });
    QRGroup2 = grupo("QRGroup2", 0, [=] { return txt("CODPROD") + QLatin1Char('|') + txt("CODCOR"); });
    QRGroup3 = grupo("QRGroup3", 0, [=] { return txt("CODPROD") + QLatin1Char('|') + txt("CODCOR") + QLatin1Char('|') + txt("CODTIPO"); });
    // The innermost group prints the line with colour, type, grid and total; the colour and type
    // groups above it have no height.
    QRGroup4 = grupo("QRGroup4", 18, [=] {
        return txt("CODPROD") + QLatin1Char('|') + txt("CODCOR") + QLatin1Char('|') + txt("CODTIPO") + QLatin1Char('|') + txt("GRADE");
    });
    QRGroup1->rodape()->defineAltura(5);   // a gap after each product
    // A product code as long as the register's (15 characters), the name after it.
    CampoBanda(QRGroup1, EstiloPcp, QStringLiteral("QRDBTxtCodProd"), 0, 2, 86, it, QStringLiteral("CODPROD"));
    CampoBanda(QRGroup1, EstiloPcp, QStringLiteral("QRDBTxtProd"), 88, 2, 242, it, QStringLiteral("PROD"));
    CampoBanda(QRGroup4, EstiloPcp, QStringLiteral("QRDBTxtCor"), 20, 2, 140, it, QStringLiteral("Cor"));
    CampoBanda(QRGroup4, EstiloPcp, QStringLiteral("QRDBTxtTipo"), 170, 2, 100, it, QStringLiteral("TIPO"));
    CampoBanda(QRGroup4, EstiloPcp, QStringLiteral("QRDBTxtGrade"), 280, 2, 50, it, QStringLiteral("GRADE"));
    CampoBanda(QRGroup4, EstiloPcp, QStringLiteral("QRDBTxtQtTotal"), 340, 2, 50, it, QStringLiteral("QtTotal"),
               QString(), Alinhamento::Direita);
    for (int i = 1; i <= 15; ++i)
        CampoBanda(s, EstiloPcp, QStringLiteral("QRDBTxtQt") + QString::number(i), xTamPcp(i), 2, LarguraTamPcp, it,
                   QStringLiteral("QT") + QString::number(i), QString(), Alinhamento::Direita);
    QRSubDetail1->defineAntesImprimir([this](Banda &, bool &) { QRSubDetail1BeforePrint(); });

    SummaryBand1 = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 0);
    ChildBand1 = SummaryBand1->criaFilha(QStringLiteral("ChildBand1"), 45);
    Banda *c1 = ChildBand1;
    c1->moldura().topo = true;
    RotuloBanda(c1, EstiloPcp, QStringLiteral("QRLblTotalizador"), 0, 2, 200,
                QStringLiteral("Totalizador das Quantidades"));
    RotuloBanda(c1, EstiloPcp, QStringLiteral("QRLblTtlQt"), 340, 2, 50, QString(), Alinhamento::Direita);
    for (int i = 1; i <= 15; ++i)
        RotuloBanda(c1, EstiloPcp, QStringLiteral("QRLblQt") + QString::number(i), xTamPcp(i), 20, LarguraTamPcp,
                    QString(), Alinhamento::Direita)->defineFonte(EstiloPcp.fonte());
    ChildBand1->defineAntesImprimir([this](Banda &, bool &) { ChildBand1BeforePrint(); });
}

// The base class decides first; when it calls the print off, layout and totals are left as they
// were.
void TFRPAPedPCP::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    if (!imprime)
        return;
    db::DataSet *ped = FModulePA2->IBDSPAPedPCP;
    // Without an open order holding a row, the field is not read and the layout without grids is
    // used.
    const bool temPedido = ped->active() && !ped->isEmpty();
    // AcrescentaItemPCP stores "Sim" or "Não" in this field; whatever is not "Sim" prints without
    // grids.
    grade_ = temPedido && ped->campo(QStringLiteral("GRADE")).asString().trimmed() == QLatin1String("Sim");

    // One column serves both kinds: the grid code with grids, the unit of measure without.
    auto *colGrade = componente<Rotulo>(QStringLiteral("QRLblGrade"));
    colGrade->defineCaption(grade_ ? QStringLiteral("Grade") : QStringLiteral("Unid."));
    componente<CampoBD>(QStringLiteral("QRDBTxtGrade"))->defineFonteDados(FModulePA2->IBDSPAPedItemPCP);
    componente<CampoBD>(QStringLiteral("QRDBTxtGrade"))->defineCampo(grade_ ? QStringLiteral("GRADE") : QStringLiteral("UNID"));
    ColumnHeaderBand1->defineAltura(grade_ ? 105 : 45);
    // At height 0 the quantities by size take no room, but the band's before-print handler is
    // still needed, since the grand total is summed there.
    QRSubDetail1->defineAltura(grade_ ? 25 : 0);
    ChildBand1->defineAltura(grade_ ? 45 : 25);

    db::DataSet *tam = FModulePA->IBDSTamanho;
    if (grade_) {
        // The size names are read anew at each print with grids, so a change in the table shows in
        // the next one.
        tam->close();
        tam->limpaParametros();
        tam->setSql(QStringLiteral("select * from Tamanho"));
        tam->open();
    }
    for (int i = 1; i <= 15; ++i) {
        for (const char *serie : {"ITam", "ATam"}) {
            const QString coluna = QLatin1String(serie) + QString::number(i);
            // grade_ is tested first because the size table is opened only for an order with
            // grids. A column the table lacks leaves its heading blank.
            const bool tem = grade_ && !tam->isEmpty() && tam->procuraCampo(coluna);
            componente<Rotulo>(QStringLiteral("QRLbl") + coluna)->defineCaption(tem ? tam->campo(coluna).asString() : QString());
        }
        componente<Rotulo>(QStringLiteral("QRLblQt") + QString::number(i))->defineCaption(grade_ ? QStringLiteral("0") : QString());
        // The sums must start from zero at each run: the same report object run twice would
        // otherwise show 48 for a size that adds up to 24.
        acum_[i - 1] = Fixo();
    }
}

// Runs once per item printed: items with 6 and 4 in QT1 leave 10 in acum_[0]. Without a grid the
// quantity is in QT1 alone, so this serves both kinds of order.
void TFRPAPedPCP::QRSubDetail1BeforePrint()
{
    db::DataSet *it = FModulePA2->IBDSPAPedItemPCP;
    for (int i = 1; i <= 15; ++i)
        acum_[i - 1] += it->campo(QStringLiteral("QT") + QString::number(i)).asFixo();
}

// Runs after the items, when the sums are complete. Sizes adding up to 6, 12 and 6 give a total of
// 24; without grids only that total is shown and the captions by size stay empty.
void TFRPAPedPCP::ChildBand1BeforePrint()
{
    Fixo total;
    for (int i = 1; i <= 15; ++i) {
        if (grade_)
            componente<Rotulo>(QStringLiteral("QRLblQt") + QString::number(i))->defineCaption(acum_[i - 1].paraTexto());
        total += acum_[i - 1];
    }
    componente<Rotulo>(QStringLiteral("QRLblTtlQt"))->defineCaption(total.paraTexto());
}

void RegistraRelatorioPedidoPCP()
{
    RegistraRelatorio<TFRPAPedPCP>(QStringLiteral("TFRPAPedPCP"));
}

// Replaces both hooks together. Passing one without configura brings back the report's own printer
// set-up.
void InstalaSaidaPedidoPCP(SaidaPedido s)
{
    saidaPcp() = std::move(s);
}

// The report lives for this one print. When the set-up answers false, nothing is printed and no
// message is given here.
void ImprimePedidoPCP()
{
    TFRPAPedPCP r;
    const bool ok = saidaPcp().configura ? saidaPcp().configura(r) : r.configuraImpressora();
    if (!ok)
        return;
    // A failed print is told with its reason.
    rel::ImprimeAvisando(r, saidaPcp().imprime);
}

} // namespace vx
