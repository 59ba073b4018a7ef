/*
 * Lays out and prints the result of the production-line computation in two sections, products and
 * then raw materials by supplier. The base class copies the result and fills two memory tables
 * whose rows carry an index into that copy: groups break on table fields, while the cells mostly
 * read the full row through linha2 and linha3. Subclass constructors build their own product
 * section and finish with criaSecaoMP. While printing, group headers clear the running sums, rows
 * add to them and footers show them. ComGrade must be set before printing, when antesImprimir
 * adapts heights and visible cells to it.
 */
#include "sales/rel_lp_relatorios.h"

#include "core/db/conexao.h"
#include "core/db/tabela_memoria.h"
#include "core/modulos/tfmodule.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

#include <QRegularExpression>

namespace vx::vendas {

using namespace rel;

namespace {

// These two texts are compared with the supplier name of a row to recognise special groups, so
// they must stay identical to what the computation writes there.
const char *const LpAlmoxarifado = "000-ALMOXARIFADO-000";
const char *const LpSemEstoque = "0000-Produto não localizado no estoque-0000";

// Slot columns: 15 cells after a caption of 40 units.
constexpr double LpXSlot = 45, LpWSlot = 44;

double lpXSlot(int n)
{
    // Slots are numbered from 0: slot 0 starts at 45 and slot 14 at 45 + 14 * 44 = 661. With a
    // cell width of 42 the last one ends at 703, inside the 718 units used by the titles.
    return LpXSlot + n * LpWSlot;
}

// A slot cell: its value only when above 0.
QString lpSlot(Fixo v)
{
    // Zero and negative values both print blank, but the sums are made from the stored values, so
    // a blank cell can still have lowered a total.
    return v > Fixo() ? v.paraTexto() : QString();
}

QString lpN(int i)
{
    return QString::number(i);
}

// Builds the table that drives one section. Its columns are what the groups break on and some
// headings show; the quantities stay in the result and are reached through Linha. The field names
// are repeated as text in defineResultado and in the band expressions, so a renamed field has to
// be changed in those places too.
db::TabelaMemoria *lpTabela(const QString &nome, QObject *dono, bool fornec)
{
    using db::TipoCampo;
    auto *t = new db::TabelaMemoria(nome, dono);
    QStringList campos{"CodProd", "Prod", "CodCor", "Cor", "CodTipo", "Tipo", "Unid"};
    if (fornec)
        campos << QStringLiteral("CodFornec") << QStringLiteral("Fornec");
    for (const QString &c : campos)
        t->adicionaCampo(c, TipoCampo::Texto, 60);
    t->adicionaCampo(QStringLiteral("Tam"), TipoCampo::Inteiro);
    t->adicionaCampo(QStringLiteral("Status"), TipoCampo::Inteiro);
    t->adicionaCampo(QStringLiteral("Linha"), TipoCampo::Inteiro);   // the row of the computation
    // The table is created once its fields have been declared, so a new field belongs above this
    // call.
    t->cria();
    return t;
}

void lpPoe(db::TabelaMemoria &t, const QString &campo, const QString &v)
{
    t.campo(campo).setAsString(v);
}

} // namespace

QString CabecalhoFornecLP(const QString &codFornec, const QString &fornec, bool distingueSemEstoque)
{
    // The stockroom marker is replaced whatever the layout. The second marker is replaced just for
    // layouts that ask for it; in the others it goes through the general form below, code and
    // marker text included. An ordinary supplier with code 7 and name Sola prints as 7 - Sola,
    // with two blanks on either side.
    if (fornec == QLatin1String(LpAlmoxarifado))
        return QStringLiteral("  ALMOXARIFADO  ");
    if (distingueSemEstoque && fornec == QString::fromUtf8(LpSemEstoque))
        return QStringLiteral("  Produto não localizado no estoque  ");
    return QStringLiteral("  ") + codFornec + QStringLiteral(" - ") + fornec + QStringLiteral("  ");
}

// Tells how many size lines a raw-material row prints: 0 for none, 2 for the size names and
// quantities, 3 when the LP line follows. The row's totals and the height of its child band both
// depend on this answer, so the rule is kept in one place.
int LinhasTamanhoMPLP(const LinhaLP3 &l, bool comGrade)
{
    if (!comGrade)
        return 0;
    // This test comes first, so a row with both grade and lpIndiv set gets 2 lines even when lpPA
    // is set.
    if (l.grade)
        return 2;
    if (l.lpIndiv)
        return l.lpPA ? 3 : 2;
    return 0;
}

// ---------------------------------------------------------------------------------------
// The common part: page header, tables, raw-material section

RelLinhaProducao::RelLinhaProducao(QObject *dono, const QString &nome, bool distingueSemEstoque)
    : TFRPadraoRel(dono, nome), distingue_(distingueSemEstoque)
{
    defineTitulo(QStringLiteral("Linha de Produção"));
    // Both tables are children of the report and start empty. They differ in the supplier fields,
    // which just the raw-material table has.
    lp2_ = lpTabela(QStringLiteral("CDSLP2"), this, false);
    lp3_ = lpTabela(QStringLiteral("CDSLP3"), this, true);
    QRLblLote = PageHeaderBandPadrao->criaRotulo(QStringLiteral("QRLblLote"), QRectF(470, 12, 130, 16));
    QRLblLote->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 9, true));
    QRLblLote->defineAutoTamanho(false);
    QRLblLote->defineAlinhamento(Alinhamento::Direita);
    // The detail prints once; the two sections are its sub-details.
    criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 0);
    // The product sub-detail is created here because the subclass constructors attach their groups
    // to it. The raw-material one does not exist until they call criaSecaoMP.
    subLP2_ = criaSubDetalhe(QStringLiteral("QRSubDetailLP2"), 17, lp2_);
    Banda *titulo = subLP2_->criaCabecalho(QStringLiteral("QRBandTituloLP"), 30);
    titulo->defineForcaNovaPagina(true);
    Rotulo *r = titulo->criaRotulo(QStringLiteral("QRLblTituloLP"), QRectF(0, 5, 718, 20), QStringLiteral("Linha de Produção"));
    r->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 12, true));
    r->defineAlinhamento(Alinhamento::Centro);
    r->defineAutoTamanho(false);
}

// Takes a copy of the result and rebuilds both tables from it, so it can be called again with
// another result. References obtained earlier from linha2 or linha3 must not be kept across such a
// call, since the rows they point to are replaced.
void RelLinhaProducao::defineResultado(const LinhasLP &r)
{
    res_ = r;
    lp2_->esvazia();
    for (size_t i = 0; i < res_.lp2.size(); ++i) {
        const LinhaLP2 &l = res_.lp2[i];
        lp2_->append();
        lpPoe(*lp2_, QStringLiteral("CodProd"), l.codProd);
        lpPoe(*lp2_, QStringLiteral("Prod"), l.prod);
        lpPoe(*lp2_, QStringLiteral("CodCor"), l.codCor);
        lpPoe(*lp2_, QStringLiteral("Cor"), l.cor);
        lpPoe(*lp2_, QStringLiteral("CodTipo"), l.codTipo);
        lpPoe(*lp2_, QStringLiteral("Tipo"), l.tipo);
        lpPoe(*lp2_, QStringLiteral("Unid"), l.unid);
        lp2_->campo(QStringLiteral("Tam")).setAsInteger(l.tam);
        lp2_->campo(QStringLiteral("Status")).setAsInteger(l.status);
        // The row's position in res_.lp2, which linha2 uses to get from the table's current row
        // back to the full line. Nothing may reorder or shorten res_.lp2 after this without
        // refilling the table.
        lp2_->campo(QStringLiteral("Linha")).setAsInteger(int(i));
        lp2_->post();
    }
    lp3_->esvazia();
    for (size_t i = 0; i < res_.lp3.size(); ++i) {
        const LinhaLP3 &l = res_.lp3[i];
        lp3_->append();
        lpPoe(*lp3_, QStringLiteral("CodProd"), l.codProd);
        lpPoe(*lp3_, QStringLiteral("Prod"), l.prod);
        lpPoe(*lp3_, QStringLiteral("CodCor"), l.codCor);
        lpPoe(*lp3_, QStringLiteral("Cor"), l.cor);
        lpPoe(*lp3_, QStringLiteral("CodTipo"), l.codTipo);
        lpPoe(*lp3_, QStringLiteral("Tipo"), l.tipo);
        lpPoe(*lp3_, QStringLiteral("Unid"), l.unid);
        lpPoe(*lp3_, QStringLiteral("CodFornec"), l.codFornec);
        lpPoe(*lp3_, QStringLiteral("Fornec"), l.fornec);
        lp3_->campo(QStringLiteral("Tam")).setAsInteger(l.tam);
        lp3_->campo(QStringLiteral("Status")).setAsInteger(l.status);
        // The same link for raw materials, read back by linha3.
        lp3_->campo(QStringLiteral("Linha")).setAsInteger(int(i));
        lp3_->post();
    }
    lp2_->first();
    lp3_->first();
}

const LinhaLP2 &RelLinhaProducao::linha2() const
{
    // Stands in when the table is empty or the index is out of range. Band expressions can then
    // read a field without testing first, and the returned reference stays valid because the
    // object is static.
    static const LinhaLP2 vazia;
    const int i = lp2_->isEmpty() ? -1 : lp2_->campo(QStringLiteral("Linha")).asInteger();
    return i >= 0 && size_t(i) < res_.lp2.size() ? res_.lp2[size_t(i)] : vazia;
}

const LinhaLP3 &RelLinhaProducao::linha3() const
{
    // Blank row for the same purpose as in linha2.
    static const LinhaLP3 vazia;
    const int i = lp3_->isEmpty() ? -1 : lp3_->campo(QStringLiteral("Linha")).asInteger();
    return i >= 0 && size_t(i) < res_.lp3.size() ? res_.lp3[size_t(i)] : vazia;
}

QString RelLinhaProducao::nomeTamanho(int tam, int n) const
{
    // The list holds 30 names, the 15 ITam columns and then the 15 ATam ones. Series 1 with n = 3
    // reads index 3 (ITam4) and series 2 reads index 18 (ATam4). Without grid the list is empty,
    // and value() then gives an empty text instead of failing.
    return tamanhos_.value((tam == 1 ? 0 : 15) + n);
}

// Gives the size name a supplier uses for a slot, falling back on the general names. The lookup is
// made once per supplier code and printing, because the size line asks for 15 names on each row it
// prints.
QString RelLinhaProducao::nomeTamanhoMP(const QString &codFornec, int tam, int n)
{
    auto it = fornecTam_.find(codFornec);
    if (it == fornecTam_.end()) {
        QStringList nomes;
        bool ok = false;
        const int cod = codFornec.toInt(&ok);
        // A code that is empty, not a number or not above 0 has no row to look for, so the query
        // is skipped and the list stays empty.
        if (ok && cod > 0) {
            QString cols;
            // The columns are asked for in the order nomeTamanho counts them, ITam1 to ITam15 and
            // then ATam1 to ATam15. The index used below depends on it.
            for (const char *s : {"ITam", "ATam"})
                for (int i = 1; i <= 15; ++i)
                    cols += (cols.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(s) + lpN(i);
            const auto l = FModule->conexao()->linhas(
                QStringLiteral("select first 1 ") + cols + QStringLiteral(" from FornecTam where Flag <> 3 and CodFornec = ?"), {cod});
            if (!l.empty())
                for (const QVariant &v : l.front())
                    nomes << v.toString();
        }
        // An empty list is stored as well. It records that the supplier has no names of its own
        // and saves repeating the query for the next cell.
        it = fornecTam_.insert(codFornec, nomes);
    }
    // A supplier with a row of its own names uses them, even blank ones.
    if (!it->isEmpty())
        return it->value((tam == 1 ? 0 : 15) + n);
    return nomeTamanho(tam, n);
}

// Builds the raw-material section, grouped by supplier, product, colour and type in that order.
// The groups break when a value changes and nothing here sorts the rows, so the computation has to
// deliver equal keys next to each other. The concrete layouts call it last in their constructors,
// after the product section is in place.
void RelLinhaProducao::criaSecaoMP()
{
    db::TabelaMemoria *t = lp3_;
    subLP3_ = criaSubDetalhe(QStringLiteral("QRSubDetailLP3"), 20, t);
    BandaGrupo *gf = criaGrupo(QStringLiteral("QRGroupFornec"), 30, subLP3_);
    // Code and name together form the key, so rows with the same code but different names get
    // separate headings. The bar keeps the parts apart: 1 with 23 and 12 with 3 would otherwise
    // both read 123.
    gf->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodFornec")).asString() + QLatin1Char('|')
                                              + t->campo(QStringLiteral("Fornec")).asString()); });
    gf->defineForcaNovaPagina(true);
    Expressao *cab = gf->criaExpressao(QStringLiteral("QRExprFornec"), QRectF(0, 6, 718, 18), [this, t] {
        return CabecalhoFornecLP(t->campo(QStringLiteral("CodFornec")).asString(), t->campo(QStringLiteral("Fornec")).asString(),
                                 distingue_);
    });
    cab->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 11, true));
    cab->defineAlinhamento(Alinhamento::Centro);

    BandaGrupo *gp = criaGrupo(QStringLiteral("QRGroupMPProd"), 20, subLP3_);
    gp->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodProd")).asString()); });
    gp->moldura().topo = true;
    RotuloBanda(gp, EstiloLista, QStringLiteral("QRLblMPCodProd"), 0, 3, 60, QStringLiteral("Cód. Produto"));
    ExpressaoBanda(gp, EstiloLista, QStringLiteral("QRExprMPCodProd"), 62, 3, 86,
                   [t] { return t->campo(QStringLiteral("CodProd")).asString(); });
    RotuloBanda(gp, EstiloLista, QStringLiteral("QRLblMPProd"), 150, 3, 45, QStringLiteral("Produto"));
    ExpressaoBanda(gp, EstiloLista, QStringLiteral("QRExprMPProd"), 197, 3, 330,
                   [t] { return t->campo(QStringLiteral("Prod")).asString(); });
    RotuloBanda(gp, EstiloLista, QStringLiteral("QRLblMPQuant"), 560, 3, 80, QStringLiteral("Quantidade"),
                Alinhamento::Direita);
    // The sums belong to one raw material and must be cleared here, before its first row adds to
    // them; otherwise the footer would include the product before it.
    gp->defineAntesImprimir([this](Banda &, bool &) {
        totalMP_ = Fixo();
        slotsMP_.fill(Fixo());
        ultimaComQt_ = false;
    });
    Banda *rp = gp->criaRodape(QStringLiteral("QRGroupFooterMPProd"), 45);
    ExpressaoBanda(rp, EstiloLista, QStringLiteral("QRExprTotalMP"), 0, 3, 640, [this] {
        return QStringLiteral("Quantidade Total de Matéria Prima : ") + totalMP_.paraTexto();
    }, Alinhamento::Direita, true);
    RotuloBanda(rp, EstiloLista, QStringLiteral("QRLblTotMPQt"), 0, 22, 40, QStringLiteral("Qt."));
    for (int n = 0; n < 15; ++n)
        ExpressaoBanda(rp, EstiloLista, QStringLiteral("QRExprTotMP%1").arg(n + 1), lpXSlot(n), 22, LpWSlot - 2,
               [this, n] { return lpSlot(slotsMP_[size_t(n)]); }, Alinhamento::Direita, true);
    // The size line of the footer follows the last row printed for the product. When that row has
    // no size lines, or there is no grid, the line is disabled and the band shrinks from 45 to 25,
    // leaving the total alone.
    rp->defineAntesImprimir([this](Banda &b, bool &) {
        const bool qt = ComGrade && ultimaComQt_;
        b.defineAltura(qt ? 45 : 25);
        b.elemento(QStringLiteral("QRLblTotMPQt"))->defineHabilitado(qt);
        for (int n = 0; n < 15; ++n)
            b.elemento(QStringLiteral("QRExprTotMP%1").arg(n + 1))->defineHabilitado(qt);
    });

    BandaGrupo *gc = criaGrupo(QStringLiteral("QRGroupMPCor"), 17, subLP3_);
    gc->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodCor")).asString()); });
    RotuloBanda(gc, EstiloLista, QStringLiteral("QRLblMPCor"), 20, 1, 25, QStringLiteral("Cor"));
    ExpressaoBanda(gc, EstiloLista, QStringLiteral("QRExprMPCor"), 47, 1, 300, [t] {
        return t->campo(QStringLiteral("CodCor")).asString() + QStringLiteral(" - ") + t->campo(QStringLiteral("Cor")).asString();
    });
    // A group of height 0 that breaks on the type without printing anything; the type itself is
    // printed by the row.
    BandaGrupo *gt = criaGrupo(QStringLiteral("QRGroupMPTipo"), 0, subLP3_);
    gt->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodTipo")).asString()); });

    // The row itself: status, type, total and series (or unit).
    Banda *d = subLP3_;
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblMPStatus"), 40, 2, 35, QStringLiteral("Status"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprMPStatus"), 77, 2, 275,
                   [this] { return StatusLP(linha3().status); });
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblMPTipo"), 355, 2, 25, QStringLiteral("Tipo"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprMPTipo"), 382, 2, 170, [this] {
        return linha3().codTipo + QStringLiteral(" - ") + linha3().tipo;
    });
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprMPQuant"), 560, 2, 80, [this] {
        const LinhaLP3 &l = linha3();
        Fixo tot;
        // With grid the quantity is spread over 15 slots; without it just slot 0 counts. The
        // handler below sums the same range for the footer, so the two loops must change together.
        for (int n = 0; n < (ComGrade ? 15 : 1); ++n)
            tot += l.pqt[size_t(n)];
        return tot.paraTexto();
    }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprMPTamUnid"), 650, 2, 65, [this] {
        const LinhaLP3 &l = linha3();
        // With grid the last column shows the size series, padded to two digits (series 1 prints
        // Tam 01); without grid it shows the unit.
        return ComGrade ? QStringLiteral("Tam ") + lpN(l.tam).rightJustified(2, QLatin1Char('0')) : l.unid;
    });
    // Adds the row to the product's sums before it prints. The total takes in the row whatever its
    // kind, but the slots take in just rows that print size lines. With a mixture of both, the
    // slots of the footer can therefore add up to less than the total beside them.
    d->defineAntesImprimir([this](Banda &, bool &) {
        const LinhaLP3 &l = linha3();
        const int linhas = LinhasTamanhoMPLP(l, ComGrade);
        Fixo tot;
        for (int n = 0; n < (ComGrade ? 15 : 1); ++n) {
            tot += l.pqt[size_t(n)];
            if (linhas >= 2)
                slotsMP_[size_t(n)] += l.pqt[size_t(n)];
        }
        totalMP_ += tot;
        ultimaComQt_ = linhas >= 2;
    });
    // The size lines.
    Banda *f = d->criaFilha(QStringLiteral("ChildBandMPTam"), 65);
    const char *rotulos[] = {"Tam", "Qt.", "LP"};
    for (int k = 0; k < 3; ++k) {
        RotuloBanda(f, EstiloLista, QStringLiteral("QRLblMPLinha%1").arg(k), 40, 3 + 20 * k, 30,
                    QLatin1String(rotulos[k]));
        for (int n = 0; n < 15; ++n) {
            // This band has its own spacing, wider at the left to leave room for the captions:
            // slot 14 starts at 75 + 14 * 42 = 663 and ends at 703, the same right edge as the
            // other slot columns.
            const double x = 75 + n * 42;
            // The names come out as QRExprMPTam1, QRExprMPQt1 or QRExprMPLP1. The handler below
            // finds the LP cells by these names, so both places must use the same pattern.
            ExpressaoBanda(f, EstiloLista, QStringLiteral("QRExprMP%1%2").arg(QLatin1String(k == 0 ? "Tam" : k == 1 ? "Qt" : "LP")).arg(n + 1), x, 3 + 20 * k,
                   40, [this, k, n] {
                       const LinhaLP3 &l = linha3();
                       if (k == 0)
                           return nomeTamanhoMP(l.codFornec, l.tam, n);
                       return lpSlot(k == 1 ? l.pqt[size_t(n)] : l.uqt[size_t(n)]);
                   }, Alinhamento::Direita);
        }
    }
    f->defineAntesImprimir([this](Banda &b, bool &) {
        const int linhas = LinhasTamanhoMPLP(linha3(), ComGrade);
        // Two lines give a height of 45 and three give 65. A row without size lines gets 0, so the
        // band takes no space after it.
        b.defineAltura(linhas == 0 ? 0 : 5 + 20 * linhas);
        b.elemento(QStringLiteral("QRLblMPLinha2"))->defineHabilitado(linhas == 3);
        for (int n = 0; n < 15; ++n)
            b.elemento(QStringLiteral("QRExprMPLP%1").arg(n + 1))->defineHabilitado(linhas == 3);
    });
}

// Prepares a printing: clears the sums and the cached names, loads the general size names and puts
// both tables on their first row. The layouts call this first in their own versions and then
// handle what they added.
void RelLinhaProducao::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    totalMP_ = Fixo();
    slotsMP_.fill(Fixo());
    // Emptied so that a second printing of the same report reads the supplier names afresh.
    fornecTam_.clear();
    tamanhos_.clear();
    // The names appear just in grid cells, so without grid the query is skipped. When the table
    // has no row the list stays empty and the headings print blank.
    if (ComGrade) {
        QString cols;
        for (const char *s : {"ITam", "ATam"})
            for (int i = 1; i <= 15; ++i)
                cols += (cols.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(s) + lpN(i);
        const auto l = FModule->conexao()->linhas(QStringLiteral("select first 1 ") + cols + QStringLiteral(" from Tamanho"));
        if (!l.empty())
            for (const QVariant &v : l.front())
                tamanhos_ << v.toString();
    }
    // An earlier printing may have left the tables on another row, and the rows must be walked
    // from the start.
    lp2_->first();
    lp3_->first();
}

// ---------------------------------------------------------------------------------------
// One block per product

TFRPALP::TFRPALP(QObject *dono) : RelLinhaProducao(dono, QStringLiteral("FRPALP"), true)
{
    db::TabelaMemoria *t = lp2_;
    // The groups nest as product, size series and colour. The series has a heading of its own
    // because its names change with it: the same column stands for ITam4 in one series and ATam4
    // in the other.
    BandaGrupo *gp = criaGrupo(QStringLiteral("QRGroupProd"), 20, subLP2_);
    gp->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodProd")).asString()); });
    gp->moldura().topo = true;
    RotuloBanda(gp, EstiloLista, QStringLiteral("QRLblCodProd"), 0, 3, 60, QStringLiteral("Cód. Produto"));
    ExpressaoBanda(gp, EstiloLista, QStringLiteral("QRExprCodProd"), 62, 3, 86,
                   [t] { return t->campo(QStringLiteral("CodProd")).asString(); });
    RotuloBanda(gp, EstiloLista, QStringLiteral("QRLblProd"), 150, 3, 45, QStringLiteral("Produto"));
    ExpressaoBanda(gp, EstiloLista, QStringLiteral("QRExprProd"), 197, 3, 330,
                   [t] { return t->campo(QStringLiteral("Prod")).asString(); });
    RotuloBanda(gp, EstiloLista, QStringLiteral("QRLblQuant"), 560, 3, 80, QStringLiteral("Quantidade"),
                Alinhamento::Direita);
    // Clears the product's sums before its first row; the handler of the row below fills them and
    // the footer prints them.
    gp->defineAntesImprimir([this](Banda &, bool &) {
        totalProd_ = Fixo();
        slotsProd_.fill(Fixo());
    });
    Banda *rp = gp->criaRodape(QStringLiteral("QRGroupFooterProd"), 45);
    ExpressaoBanda(rp, EstiloLista, QStringLiteral("QRExprTotalProd"), 0, 3, 640, [this] {
        return QStringLiteral("Quantidade Total no Produto : ") + totalProd_.paraTexto();
    }, Alinhamento::Direita, true);
    RotuloBanda(rp, EstiloLista, QStringLiteral("QRLblTotProdQt"), 0, 22, 40, QStringLiteral("Qt."));
    for (int n = 0; n < 15; ++n)
        ExpressaoBanda(rp, EstiloLista, QStringLiteral("QRExprTotProd%1").arg(n + 1), lpXSlot(n), 22, LpWSlot - 2,
               [this, n] { return lpSlot(slotsProd_[size_t(n)]); }, Alinhamento::Direita, true);

    BandaGrupo *gs = criaGrupo(QStringLiteral("QRGroupTam"), 20, subLP2_);
    gs->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("Tam")).asInteger()); });
    RotuloBanda(gs, EstiloLista, QStringLiteral("QRLblTam"), 0, 3, 40, QStringLiteral("Tam"));
    for (int n = 0; n < 15; ++n)
        ExpressaoBanda(gs, EstiloLista, QStringLiteral("QRExprTam%1").arg(n + 1), lpXSlot(n), 3, LpWSlot - 2,
               [this, n] { return nomeTamanho(linha2().tam, n); }, Alinhamento::Direita, true);

    BandaGrupo *gc = criaGrupo(QStringLiteral("QRGroupCor"), 17, subLP2_);
    gc->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodCor")).asString()); });
    RotuloBanda(gc, EstiloLista, QStringLiteral("QRLblCor"), 20, 1, 25, QStringLiteral("Cor"));
    ExpressaoBanda(gc, EstiloLista, QStringLiteral("QRExprCor"), 47, 1, 300, [t] {
        return t->campo(QStringLiteral("CodCor")).asString() + QStringLiteral(" - ") + t->campo(QStringLiteral("Cor")).asString();
    });

    // The row ("CodTipo" header): status, type, total, unit; then its pending slots.
    Banda *d = subLP2_;
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblStatus"), 40, 1, 35, QStringLiteral("Status"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprStatus"), 77, 1, 275,
                   [this] { return StatusLP(linha2().status); });
    RotuloBanda(d, EstiloLista, QStringLiteral("QRLblTipo"), 355, 1, 25, QStringLiteral("Tipo"));
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprTipo"), 382, 1, 170,
                   [this] { return linha2().codTipo + QStringLiteral(" - ") + linha2().tipo; });
    // Prints the value worked out in the handler below, which therefore has to run before the
    // row's cells are evaluated.
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtLinha"), 560, 1, 80,
                   [this] { return totalLinha_.paraTexto(); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprUnid"), 650, 1, 65, [this] { return linha2().unid; });
    d->defineAntesImprimir([this](Banda &, bool &) {
        const LinhaLP2 &l = linha2();
        // The total is worked out once and used twice, for the row and for the product, so the
        // printed rows and the footer agree.
        totalLinha_ = TotalLinhaLP(l, ComGrade);
        totalProd_ += totalLinha_;
        if (ComGrade)
            for (int n = 0; n < 15; ++n)
                slotsProd_[size_t(n)] += SaldoImpressoLP(l.pendente(n));
    });
    Banda *f = d->criaFilha(QStringLiteral("ChildBandQt"), 20);
    RotuloBanda(f, EstiloLista, QStringLiteral("QRLblQt"), 0, 2, 40, QStringLiteral("Qt."));
    for (int n = 0; n < 15; ++n)
        ExpressaoBanda(f, EstiloLista, QStringLiteral("QRExprQt%1").arg(n + 1), lpXSlot(n), 2, LpWSlot - 2,
               [this, n] { return lpSlot(SaldoImpressoLP(linha2().pendente(n))); }, Alinhamento::Direita);
    criaSecaoMP();
}

void TFRPALP::antesImprimir(bool &imprime)
{
    RelLinhaProducao::antesImprimir(imprime);
    totalProd_ = totalLinha_ = Fixo();
    slotsProd_.fill(Fixo());
    // The constructor builds the layout with grid, and here the grid parts are switched on or off.
    // Setting them in both cases lets the same report print with and without grid in turn.
    componente<Banda>(QStringLiteral("QRGroupTam"))->defineHabilitada(ComGrade);
    componente<Banda>(QStringLiteral("ChildBandQt"))->defineHabilitada(ComGrade);
    Banda *rp = componente<Banda>(QStringLiteral("QRGroupFooterProd"));
    // Without the size line the footer needs just the line with the product total, 25 units
    // instead of 45.
    rp->defineAltura(ComGrade ? 45 : 25);
    rp->elemento(QStringLiteral("QRLblTotProdQt"))->defineHabilitado(ComGrade);
    for (int n = 0; n < 15; ++n)
        rp->elemento(QStringLiteral("QRExprTotProd%1").arg(n + 1))->defineHabilitado(ComGrade);
}

// ---------------------------------------------------------------------------------------
// One production ticket per type and colour

TFRPALPGroupTipo2::TFRPALPGroupTipo2(QObject *dono) : RelLinhaProducao(dono, QStringLiteral("FRPALPGroupTipo2"), false)
{
    db::TabelaMemoria *t = lp2_;
    // Two groups of height 0 that serve to break the rows by type and then colour. What is printed
    // for them is the ticket in the footer of the colour group.
    BandaGrupo *gt = criaGrupo(QStringLiteral("QRGroupTipo"), 0, subLP2_);
    gt->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodTipo")).asString()); });
    BandaGrupo *gc = criaGrupo(QStringLiteral("QRGroupCor"), 0, subLP2_);
    gc->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodCor")).asString()); });
    // Empties the ticket's sums as a colour starts, before its rows add to them.
    gc->defineAntesImprimir([this](Banda &, bool &) { acc_.fill(Fixo()); });
    // The product rows are not printed: they only add to the colour's ticket.
    subLP2_->defineAltura(0);
    subLP2_->defineAntesImprimir([this](Banda &, bool &) {
        const LinhaLP2 &l = linha2();
        for (int n = 0; n < 15; ++n)
            acc_[size_t(n + (l.tam == 2 ? 15 : 0))] += SaldoImpressoLP(l.pendente(n));
    });
    // The ticket is a footer because its quantities are complete after the colour's last row. Its
    // type, colour, status and unit come from the row that is current when it prints.
    Banda *tk = gc->criaRodape(QStringLiteral("QRGroupFooterTicket"), 210);
    tk->moldura().base = true;
    RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkTipo"), 0, 5, 30, QStringLiteral("Tipo"));
    ExpressaoBanda(tk, EstiloLista, QStringLiteral("QRExprTkTipo"), 32, 5, 250,
                   [this] { return linha2().codTipo + QStringLiteral(" - ") + linha2().tipo; }, Alinhamento::Esquerda,
                   true);
    RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkCor"), 300, 5, 25, QStringLiteral("Cor"));
    ExpressaoBanda(tk, EstiloLista, QStringLiteral("QRExprTkCor"), 327, 5, 250,
                   [this] { return linha2().codCor + QStringLiteral(" - ") + linha2().cor; }, Alinhamento::Esquerda,
                   true);
    RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkStatus"), 0, 25, 35, QStringLiteral("Status"));
    ExpressaoBanda(tk, EstiloLista, QStringLiteral("QRExprTkStatus"), 37, 25, 300,
                   [this] { return StatusLP(linha2().status); });
    RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkQuant"), 400, 25, 60, QStringLiteral("Quantidade"));
    // Summed from the accumulated slots at the moment the ticket prints, so no separate total has
    // to be kept.
    ExpressaoBanda(tk, EstiloLista, QStringLiteral("QRExprTkQuant"), 462, 25, 80,
                   [this] { return TotalTicketLP(acc_, ComGrade).paraTexto(); }, Alinhamento::Direita, true);
    ExpressaoBanda(tk, EstiloLista, QStringLiteral("QRExprTkUnid"), 550, 25, 60, [this] { return linha2().unid; });
    for (int s = 0; s < 2; ++s) {
        const double y = 50 + s * 40;
        RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkTam%1").arg(s + 1), 0, y, 40, QStringLiteral("Tam"));
        RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkQt%1").arg(s + 1), 0, y + 17, 40, QStringLiteral("Qt."));
        for (int n = 0; n < 15; ++n) {
            ExpressaoBanda(tk, EstiloLista, QStringLiteral("QRExprTk%1Tam%2").arg(QLatin1String(s == 0 ? "I" : "A")).arg(n + 1), lpXSlot(n), y,
                   LpWSlot - 2, [this, s, n] { return nomeTamanho(s + 1, n); }, Alinhamento::Direita);
            // Reads the cell filled by the product rows: s = 1 and n = 3 gives 18, the ATam4
            // column of the ticket.
            ExpressaoBanda(tk, EstiloLista, QStringLiteral("QRExprTk%1Qt%2").arg(QLatin1String(s == 0 ? "I" : "A")).arg(n + 1), lpXSlot(n),
                   y + 17, LpWSlot - 2, [this, s, n] { return lpSlot(acc_[size_t(n + 15 * s)]); }, Alinhamento::Direita);
        }
    }
    // Stages to be ticked by hand on the printed ticket. The boxes are 170 units apart and 160
    // wide, so the fourth ends at 670.
    const char *etapas[] = {"(    ) Corte", "(    ) Palmilha", "(    ) Costura", "(    ) Montagem"};
    for (int k = 0; k < 4; ++k)
        RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkEtapa%1").arg(k + 1), k * 170, 135, 160,
                    QLatin1String(etapas[k]), Alinhamento::Esquerda, false);
    RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkEnfeite"), 0, 160, 340,
                QStringLiteral("Enfeite : _____________________________"), Alinhamento::Esquerda, false);
    RotuloBanda(tk, EstiloLista, QStringLiteral("QRLblTkCorLinha"), 360, 160, 340,
                QStringLiteral("Cor : _____________________________"), Alinhamento::Esquerda, false);
    criaSecaoMP();
}

void TFRPALPGroupTipo2::antesImprimir(bool &imprime)
{
    RelLinhaProducao::antesImprimir(imprime);
    acc_.fill(Fixo());
    Banda *tk = componente<Banda>(QStringLiteral("QRGroupFooterTicket"));
    // Without grid the ticket lifts its stages and lines above where the sizes would be.
    tk->defineAltura(ComGrade ? 210 : 125);
    tk->moldura().base = ComGrade;
    // Walks the ticket's elements and recognises them by name, so a new element keeps its place
    // and stays visible unless its name fits one of the tests. Positions are set for both grid
    // choices, which undoes what an earlier printing with the other choice left.
    for (Elemento *e : tk->elementos()) {
        const QString nome = e->objectName();
        const bool tamanho = nome.startsWith(QLatin1String("QRLblTkTam")) || nome.startsWith(QLatin1String("QRLblTkQt"))
                             || nome.contains(QRegularExpression(QStringLiteral("^QRExprTk[IA](Tam|Qt)")));
        if (tamanho)
            e->defineHabilitado(ComGrade);
        else if (nome.startsWith(QLatin1String("QRLblTkEtapa")))
            e->defineTopo(ComGrade ? 135 : 50);
        else if (nome == QLatin1String("QRLblTkEnfeite") || nome == QLatin1String("QRLblTkCorLinha"))
            e->defineTopo(ComGrade ? 160 : 80);
    }
}

// ---------------------------------------------------------------------------------------
// Per type and colour totals

TFRPALPGroupTipo::TFRPALPGroupTipo(QObject *dono) : RelLinhaProducao(dono, QStringLiteral("FRPALPGroupTipo"), false)
{
    db::TabelaMemoria *t = lp2_;
    // Type is the outer group and has a printed heading, while colour is the inner one and prints
    // just its footer. Two sets of sums run side by side, one cleared at each level.
    BandaGrupo *gt = criaGrupo(QStringLiteral("QRGroupTipo"), 20, subLP2_);
    gt->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodTipo")).asString()); });
    gt->moldura().topo = true;
    RotuloBanda(gt, EstiloLista, QStringLiteral("QRLblTipo"), 0, 3, 30, QStringLiteral("Tipo"));
    ExpressaoBanda(gt, EstiloLista, QStringLiteral("QRExprTipo"), 32, 3, 300, [t] {
        return t->campo(QStringLiteral("CodTipo")).asString() + QStringLiteral(" - ") + t->campo(QStringLiteral("Tipo")).asString();
    }, Alinhamento::Esquerda, true);
    gt->defineAntesImprimir([this](Banda &, bool &) {
        totalTipo_ = Fixo();
        slotsTipo_.fill(Fixo());
    });
    BandaGrupo *gc = criaGrupo(QStringLiteral("QRGroupCor"), 0, subLP2_);
    gc->defineExpressao([t] { return QVariant(t->campo(QStringLiteral("CodCor")).asString()); });
    // Clears the colour's sums alone; those of the type go on until the next type starts.
    gc->defineAntesImprimir([this](Banda &, bool &) {
        totalCor_ = Fixo();
        slotsCor_.fill(Fixo());
    });
    // The product rows take no space and serve to feed the sums.
    subLP2_->defineAltura(0);
    subLP2_->defineAntesImprimir([this](Banda &, bool &) {
        const LinhaLP2 &l = linha2();
        const Fixo tot = TotalLinhaLP(l, ComGrade);
        // The row goes into both levels at once, so the type's total does not depend on the colour
        // footers having printed.
        totalCor_ += tot;
        totalTipo_ += tot;
        // The slots are added even without grid; their cells are then disabled in antesImprimir,
        // so the sums do not show.
        for (int n = 0; n < 15; ++n) {
            slotsCor_[size_t(n)] += SaldoImpressoLP(l.pendente(n));
            slotsTipo_[size_t(n)] += SaldoImpressoLP(l.pendente(n));
        }
    });
    // Builds the size line shared by the two footers. The cells keep a pointer to the sums, not a
    // copy, so they print what has accumulated by then; the pointers stay good because the arrays
    // are members of the report. The prefix keeps the names apart, as in QRExprCorQt1 and
    // QRExprTipoQt1.
    auto rodape = [this](Banda *b, const QString &pre, std::array<Fixo, 15> *somaSlots) {
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLbl%1Qt").arg(pre), 0, 20, 40, QStringLiteral("Qt."));
        for (int n = 0; n < 15; ++n)
            ExpressaoBanda(b, EstiloLista, QStringLiteral("QRExpr%1Qt%2").arg(pre).arg(n + 1), lpXSlot(n), 20, LpWSlot - 2,
                   [somaSlots, n] { return lpSlot((*somaSlots)[size_t(n)]); }, Alinhamento::Direita);
    };
    Banda *rc = gc->criaRodape(QStringLiteral("QRGroupFooterCor"), 40);
    RotuloBanda(rc, EstiloLista, QStringLiteral("QRLblCor"), 20, 2, 25, QStringLiteral("Cor"));
    ExpressaoBanda(rc, EstiloLista, QStringLiteral("QRExprCor"), 47, 2, 200,
                   [this] { return linha2().codCor + QStringLiteral(" - ") + linha2().cor; });
    ExpressaoBanda(rc, EstiloLista, QStringLiteral("QRExprCorStatus"), 250, 2, 300,
                   [this] { return StatusLP(linha2().status); });
    ExpressaoBanda(rc, EstiloLista, QStringLiteral("QRExprCorQuant"), 560, 2, 80,
                   [this] { return totalCor_.paraTexto(); }, Alinhamento::Direita);
    rodape(rc, QStringLiteral("Cor"), &slotsCor_);
    Banda *rt = gt->criaRodape(QStringLiteral("QRGroupFooterTipo"), 40);
    rt->moldura().topo = true;
    // Spans 640 units, so the total ends at the same right edge as the colour quantities above it,
    // at 560 + 80.
    ExpressaoBanda(rt, EstiloLista, QStringLiteral("QRExprTotalTipo"), 0, 2, 640, [this] {
        return QStringLiteral("Quantidade Total no Tipo : ") + totalTipo_.paraTexto();
    }, Alinhamento::Direita, true);
    rodape(rt, QStringLiteral("Tipo"), &slotsTipo_);
    criaSecaoMP();
}

void TFRPALPGroupTipo::antesImprimir(bool &imprime)
{
    RelLinhaProducao::antesImprimir(imprime);
    totalCor_ = totalTipo_ = Fixo();
    slotsCor_.fill(Fixo());
    slotsTipo_.fill(Fixo());
    for (const char *b : {"QRGroupFooterCor", "QRGroupFooterTipo"}) {
        Banda *r = componente<Banda>(QLatin1String(b));
        r->defineAltura(ComGrade ? 40 : 20);
        // The size cells are recognised by Qt in their names. QRExprCorQuant does not contain it
        // and keeps printing without grid, so a new element of these footers needs a name chosen
        // with this test in mind.
        for (Elemento *e : r->elementos())
            if (e->objectName().contains(QLatin1String("Qt")))
                e->defineHabilitado(ComGrade);
    }
}

// Makes the three layouts available under their class names. RegistraDialogosLP calls it, so
// registering the dialogs brings the layouts along.
void RegistraRelatoriosLP()
{
    RegistraRelatorio<TFRPALP>(QStringLiteral("TFRPALP"));
    RegistraRelatorio<TFRPALPGroupTipo>(QStringLiteral("TFRPALPGroupTipo"));
    RegistraRelatorio<TFRPALPGroupTipo2>(QStringLiteral("TFRPALPGroupTipo2"));
}

} // namespace vx::vendas
