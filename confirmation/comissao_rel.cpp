/*
 * Lays out the four printed commission reports, two over receipts and two over sales, on the
 * tables built in comissao.cpp. Each constructor builds its bands once; the lambdas it hands over
 * run later, during printing, against the table's current row. The detail band's hook adds that
 * row to grupo_ and total_, and the footer and summary expressions read the sums afterwards.
 * RelComissao clears both arrays before each print. The grouped layouts need the rows of a
 * salesperson side by side, which the table's index provides by starting with the name.
 */
#include "confirmation/comissao_rel.h"

#include "confirmation/comissao.h"
#include "core/db/tabela_memoria.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

namespace vx {

using namespace rel;

namespace {


// Quantities are read as Fixo too, so they can share the accumulators with the money values.
Fixo campoFixo(db::TabelaMemoria *t, const char *c)
{
    return t->campo(QLatin1String(c)).asFixo();
}

// Turns a quantity summed as Fixo back into a whole number for printing.
QString inteiro(Fixo v)
{
    return QString::number(v.paraInteiro());
}

} // namespace

// Without a table the report creates an empty one of its own with the same columns, so the bands
// still find their fields. venda chooses both the title and the set of columns, and has to match
// the fields the derived layout prints.
RelComissao::RelComissao(QObject *dono, const QString &nome, db::TabelaMemoria *t, bool venda)
    : TFRPadraoRel(dono, nome), tabela_(t ? t : (venda ? comissao::CriaTabelaVenda(this) : comissao::CriaTabelaRecebimento(this)))
{
    defineTitulo(venda ? QStringLiteral("Comissão sobre Venda") : QStringLiteral("Comissão sobre Recebimento"));
    defineFonteDados(tabela_);
}

void RelComissao::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    // Twelve slots cover the largest layout, three overall sums and nine column sums; the others
    // use the first few. Without the reset a second print of the same report would go on from the
    // sums of the first.
    for (int i = 0; i < 12; ++i)
        grupo_[i] = total_[i] = Fixo();
}

// Receipts.  Totals: 0 quantity, 1 value, 2 commission, 3..11 the three kinds' fields.
TFRFuncComiss::TFRFuncComiss(QObject *dono, db::TabelaMemoria *t) : RelComissao(dono, QStringLiteral("FRFuncComiss"), t, false)
{
    // The lambdas take this copy of the pointer, since they outlive the constructor's locals.
    db::TabelaMemoria *tb = tabela_;
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 34);
    h->moldura().base = true;
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVend"), 0, 1, 250, QStringLiteral("Vendedor(a)"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblQtTotal"), 300, 1, 60, QStringLiteral("Qt. Total"),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVrTotal"), 365, 1, 100, QStringLiteral("Vr. Total"),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCoTotal"), 470, 1, 100, QStringLiteral("Comissão Total"),
                Alinhamento::Direita);
    // Headings, fields, positions and widths are parallel arrays: entry i of each describes the
    // same column. They run in threes, quantity, value and commission, for receivables, partial
    // receipts and cheques.
    const char *tit[] = {"Qt. Rec.", "Vr. Recebimento", "Vr. Comissão", "Qt. P/C", "Vr. Rec. P/C", "Vr. Comissão",
                         "Qt. Ch.", "Vr. Cheque", "Vr. Comissão"};
    const char *col[] = {"QtRec", "VrRec", "CoRec", "QtRecPC", "VrRecPC", "CoRecPC", "QtRCh", "VrRCh", "CoRCh"};
    const double x[] = {0, 45, 125, 205, 250, 330, 410, 455, 535}, w[] = {40, 75, 75, 40, 75, 75, 40, 75, 75};
    // Two printed lines a row: the salesperson with the overall sums at height 1, the nine
    // detailed fields at height 17, under headings placed the same way.
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 34);
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 36);
    s->moldura().topo = true;
    for (int i = 0; i < 9; ++i) {
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblKind%1").arg(i), x[i], 17, w[i], QString::fromUtf8(tit[i]),
                    Alinhamento::Direita);
        CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(col[i]), x[i], 17, w[i], tb,
                   QLatin1String(col[i]), QString(), Alinhamento::Direita);
        // i is captured by value because the expression runs long after the loop has ended.
        // Columns 0, 3 and 6 are quantities and print whole, the rest as money; column 4, VrRecPC,
        // is read from total_[7].
        ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtl") + QLatin1String(col[i]), x[i], 19, w[i], [this, i] {
            return i % 3 == 0 ? inteiro(total_[3 + i]) : total_[3 + i].formata(FormatoMoeda);
        }, Alinhamento::Direita, true);
    }
    // These three serve both the printed line and the running totals, so the two cannot drift
    // apart.
    auto qt = [tb] { return campoFixo(tb, "QtRec") + campoFixo(tb, "QtRecPC") + campoFixo(tb, "QtRCh"); };
    auto vr = [tb] { return campoFixo(tb, "VrRec") + campoFixo(tb, "VrRecPC") + campoFixo(tb, "VrRCh"); };
    // The parts hold four decimals and are rounded once, after adding: 1.2541 + 2.3333 + 0.4150 =
    // 4.0024 prints as 4.00. As the total adds these rounded figures, it equals the sum of the
    // printed lines.
    auto co = [tb] { return (campoFixo(tb, "CoRec") + campoFixo(tb, "CoRecPC") + campoFixo(tb, "CoRCh")).arredonda(2); };
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVend"), 0, 1, 295, [tb] {
        return tb->campo(QStringLiteral("CodFuncion")).asString() + QStringLiteral(" - ") + tb->campo(QStringLiteral("Funcion")).asString();
    });
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtTotal"), 300, 1, 60, [qt] { return inteiro(qt()); },
                   Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrTotal"), 365, 1, 100,
                   [vr] { return vr().formata(FormatoMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprCoTotal"), 470, 1, 100,
                   [co] { return co().formata(FormatoMoeda); }, Alinhamento::Direita);
    // Runs once for each row, before it prints. The array col is copied into the lambda with its
    // pointers, which lead to string literals and so stay valid after the constructor returns.
    d->defineAntesImprimir([this, tb, qt, vr, co, col](Banda &, bool &) {
        total_[0] += qt();
        total_[1] += vr();
        total_[2] += co();
        for (int i = 0; i < 9; ++i)
            total_[3 + i] += campoFixo(tb, col[i]);
    });
    RotuloBanda(s, EstiloLista, QStringLiteral("QRLblTotalGeral"), 0, 3, 100, QStringLiteral("Total Geral"));
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQt"), 300, 3, 60, [this] { return inteiro(total_[0]); },
                   Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVr"), 365, 3, 100,
                   [this] { return total_[1].formata(FormatoMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlCo"), 470, 3, 100,
                   [this] { return total_[2].formata(FormatoMoeda); }, Alinhamento::Direita, true);
}

// Prints one line per salesperson, joining the rows of types 1 and 2 that the fuller layout shows
// apart. The rows only feed the sums; the line itself is the group's footer.
TFRFuncComiss_2::TFRFuncComiss_2(QObject *dono, db::TabelaMemoria *t)
    : RelComissao(dono, QStringLiteral("FRFuncComiss_2"), t, false)
{
    db::TabelaMemoria *tb = tabela_;
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    h->moldura().base = true;
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVend"), 0, 1, 250, QStringLiteral("Vendedor(a)"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblQtTotal"), 300, 1, 60, QStringLiteral("Qt. Total"),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVrTotal"), 365, 1, 100, QStringLiteral("Vr. Total"),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCoTotal"), 470, 1, 100, QStringLiteral("Comissão Total"),
                Alinhamento::Direita);
    // Height 0 prints nothing, but the band has to exist: its hook is what adds up each row.
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 0);
    BandaGrupo *g = criaGrupo(QStringLiteral("QRGroup1"), 0);
    // A change of salesperson code closes one group and opens the next.
    g->defineExpressao([tb] { return tb->campo(QStringLiteral("CodFuncion")).valor(); });
    // Clears the group's sums as the group opens, before its first row is added; total_ goes on to
    // the end of the report.
    g->defineAntesImprimir([this](Banda &, bool &) {
        for (int i = 0; i < 3; ++i)
            grupo_[i] = Fixo();
    });
    // The line sits in the footer because the sums are complete only after the group's last row.
    Banda *r = g->criaRodape(QStringLiteral("QRGroupFooter1"), 18);
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprVend"), 0, 1, 295, [tb] {
        return tb->campo(QStringLiteral("CodFuncion")).asString() + QStringLiteral(" - ") + tb->campo(QStringLiteral("Funcion")).asString();
    });
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprQt"), 300, 1, 60, [this] { return inteiro(grupo_[0]); },
                   Alinhamento::Direita);
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprVr"), 365, 1, 100,
                   [this] { return grupo_[1].formata(FormatoMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprCo"), 470, 1, 100,
                   [this] { return grupo_[2].formata(FormatoMoeda); }, Alinhamento::Direita);
    d->defineAntesImprimir([this, tb](Banda &, bool &) {
        const Fixo q = campoFixo(tb, "QtRec") + campoFixo(tb, "QtRecPC") + campoFixo(tb, "QtRCh");
        const Fixo v = campoFixo(tb, "VrRec") + campoFixo(tb, "VrRecPC") + campoFixo(tb, "VrRCh");
        // Rounded row by row as in TFRFuncComiss, so both layouts reach the same commission total.
        // Type rows of 1.0040 and 1.0040 give 1.00 + 1.00 = 2.00, where rounding the sum 2.0080
        // would give 2.01.
        const Fixo c = (campoFixo(tb, "CoRec") + campoFixo(tb, "CoRecPC") + campoFixo(tb, "CoRCh")).arredonda(2);
        const Fixo x[] = {q, v, c};
        // The same three figures go into both arrays: slot 0 quantity, 1 value, 2 commission.
        for (int i = 0; i < 3; ++i) {
            grupo_[i] += x[i];
            total_[i] += x[i];
        }
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    s->moldura().topo = true;
    RotuloBanda(s, EstiloLista, QStringLiteral("QRLblTotalGeral"), 0, 3, 100, QStringLiteral("Total Geral"));
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQt"), 300, 3, 60, [this] { return inteiro(total_[0]); },
                   Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVr"), 365, 3, 100,
                   [this] { return total_[1].formata(FormatoMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlCo"), 470, 3, 100,
                   [this] { return total_[2].formata(FormatoMoeda); }, Alinhamento::Direita, true);
}

// The analytic layout: one line per order under a heading for its salesperson, closed by that
// salesperson's subtotal. It has no summary band, so total_ stays unused.
TFRFuncComiss2_2::TFRFuncComiss2_2(QObject *dono, db::TabelaMemoria *t)
    : RelComissao(dono, QStringLiteral("FRFuncComiss2_2"), t, true)
{
    db::TabelaMemoria *tb = tabela_;
    // The group's heading holds two lines, the salesperson at height 1 and the column titles at
    // height 19, so the titles are repeated for each salesperson.
    BandaGrupo *g = criaGrupo(QStringLiteral("QRGroup1"), 36);
    g->defineExpressao([tb] { return tb->campo(QStringLiteral("CodFuncion")).valor(); });
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblVend"), 0, 1, 70, QStringLiteral("Vendedor(a)"));
    ExpressaoBanda(g, EstiloLista, QStringLiteral("QRExprVend"), 72, 1, 400, [tb] {
        return tb->campo(QStringLiteral("CodFuncion")).asString() + QStringLiteral(" - ") + tb->campo(QStringLiteral("Funcion")).asString();
    }, Alinhamento::Esquerda, true);
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblCodPed"), 0, 19, 60, QStringLiteral("Nº Pedido"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblDtPed"), 65, 19, 60, QStringLiteral("Dt. Pedido"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblCliente"), 130, 19, 300, QStringLiteral("Cliente"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblVrPed"), 435, 19, 100, QStringLiteral("Vr. Pedido"),
                Alinhamento::Direita);
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblCoPed"), 540, 19, 100, QStringLiteral("Vr. Comissão"),
                Alinhamento::Direita);
    g->moldura().base = true;
    // Only slots 0 and 1, value and commission, are used in this layout.
    g->defineAntesImprimir([this](Banda &, bool &) { grupo_[0] = grupo_[1] = Fixo(); });
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 17);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodPed"), 0, 1, 60, tb, QStringLiteral("CodPed"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprDtPed"), 65, 1, 60, [tb] {
        return tb->campo(QStringLiteral("DtPed")).asDate().toString(QStringLiteral("dd/MM/yy"));
    });
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprCliente"), 130, 1, 300, [tb] {
        return tb->campo(QStringLiteral("CodCliente")).asString() + QStringLiteral(" - ") + tb->campo(QStringLiteral("Cliente")).asString();
    })->defineCortaNoCaractere(true);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVrPed"), 435, 1, 100, tb, QStringLiteral("VrPed"), QString(),
               Alinhamento::Direita);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCoPed"), 540, 1, 100, tb, QStringLiteral("CoPed"), QString(),
               Alinhamento::Direita);
    // The commission is rounded to cents before it is added, so the subtotal agrees with the lines
    // above it: two orders at 0.6040 print 0.60 each and add to 1.20, not 1.21.
    d->defineAntesImprimir([this, tb](Banda &, bool &) {
        grupo_[0] += campoFixo(tb, "VrPed");
        grupo_[1] += campoFixo(tb, "CoPed").arredonda(2);
    });
    // Printed after the salesperson's last order, when the detail hook has added every row of the
    // group.
    Banda *r = g->criaRodape(QStringLiteral("QRGroupFooter1"), 20);
    r->moldura().topo = true;
    RotuloBanda(r, EstiloLista, QStringLiteral("QRLblTotalVend"), 130, 3, 200,
                QStringLiteral("Total do(a) Vendedor(a)"));
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprTtlVrPed"), 435, 3, 100,
                   [this] { return grupo_[0].formata(FormatoMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprTtlCoPed"), 540, 3, 100,
                   [this] { return grupo_[1].formata(FormatoMoeda); }, Alinhamento::Direita, true);
}

// The summary layout prints a line for each table row, without grouping: a salesperson with sales
// of both calculation types takes two lines.
TFRFuncComiss2::TFRFuncComiss2(QObject *dono, db::TabelaMemoria *t) : RelComissao(dono, QStringLiteral("FRFuncComiss2"), t, true)
{
    db::TabelaMemoria *tb = tabela_;
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    h->moldura().base = true;
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVend"), 0, 1, 250, QStringLiteral("Vendedor(a)"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblQtPed"), 300, 1, 60, QStringLiteral("Qt. Ped."),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVrPed"), 365, 1, 100, QStringLiteral("Vr. Pedido"),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCoPed"), 470, 1, 100, QStringLiteral("Vr. Comissão"),
                Alinhamento::Direita);
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 17);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVend"), 0, 1, 295, [tb] {
        return tb->campo(QStringLiteral("CodFuncion")).asString() + QStringLiteral(" - ") + tb->campo(QStringLiteral("Funcion")).asString();
    });
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtQtPed"), 300, 1, 60, tb, QStringLiteral("QtPed"), QString(),
               Alinhamento::Direita);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVrPed"), 365, 1, 100, tb, QStringLiteral("VrPed"), QString(),
               Alinhamento::Direita);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCoPed"), 470, 1, 100, tb, QStringLiteral("CoPed"), QString(),
               Alinhamento::Direita);
    // Slot 0 gathers orders, 1 value and 2 commission. The money is rounded per row, which keeps
    // the grand total equal to the sum of the printed lines.
    d->defineAntesImprimir([this, tb](Banda &, bool &) {
        total_[0] += campoFixo(tb, "QtPed");
        total_[1] += campoFixo(tb, "VrPed").arredonda(2);
        total_[2] += campoFixo(tb, "CoPed").arredonda(2);
    });
    // The summary band comes after the last row, so its expressions find total_ complete.
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    s->moldura().topo = true;
    RotuloBanda(s, EstiloLista, QStringLiteral("QRLblTotalGeral"), 0, 3, 100, QStringLiteral("Total Geral"));
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQt"), 300, 3, 60, [this] { return inteiro(total_[0]); },
                   Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVr"), 365, 3, 100,
                   [this] { return total_[1].formata(FormatoMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlCo"), 470, 3, 100,
                   [this] { return total_[2].formata(FormatoMoeda); }, Alinhamento::Direita, true);
}

// Ties each layout to the name it is asked for by, so it has to run before a commission report is
// requested by name. A new layout needs its line here.
void RegistraRelatoriosComissao()
{
    RegistraRelatorio<TFRFuncComiss>(QStringLiteral("TFRFuncComiss"));
    RegistraRelatorio<TFRFuncComiss_2>(QStringLiteral("TFRFuncComiss_2"));
    RegistraRelatorio<TFRFuncComiss2_2>(QStringLiteral("TFRFuncComiss2_2"));
    RegistraRelatorio<TFRFuncComiss2>(QStringLiteral("TFRFuncComiss2"));
}

} // namespace vx
