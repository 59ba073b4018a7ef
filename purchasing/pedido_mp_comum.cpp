/*
 * Reads raw-material orders and their items from the database, lets the user pick one, and fills
 * the grids and price fields that show them. Typed text becomes Fixo through Numero, line totals
 * are rounded to four decimals, and Duas writes two for display. LePedido and the order list both
 * work on FModuleMP->IBDSMPPed, so PedidoAtual gives whatever row that dataset stands on. The code
 * fields share one path: a typed code is looked up first, and the modal list opens when it is
 * blank or not found.
 */
#include "purchasing/pedido_mp_comum.h"

#include "ui_TFMPPedItemLoc.h"
#include "ui_TFMPPedLoc.h"

#include "core/ui/campos.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/fornecloc.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include <stdexcept>

namespace vx {

TFMPPedLoc *FMPPedLoc = nullptr;

TFMPPedLoc::TFMPPedLoc(QWidget *pai) : FormLoc(pai), ui(new Ui::TFMPPedLoc)
{
    ui->setupUi(this);
    // The list is bound to this module's dataset just below, so the modules must exist before the
    // form does.
    if (!FModuleMP)
        throw std::logic_error("TFMPPedLoc made before the data modules");
    setWindowFlag(Qt::FramelessWindowHint);
    configuraLista(FModuleMP->IBDSMPPed,
                   {QStringLiteral("MPPed"), QStringLiteral("Fornec"), QStringLiteral("Fornec, DtPedido desc"),
                    {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("DTPEDIDO")}, {QStringLiteral("CODFORNEC")},
                    {QStringLiteral("FORNEC")}, {QStringLiteral("PJ")}, {QStringLiteral("VRBRUTO")}, {QStringLiteral("VRLIQ")},
                    {QStringLiteral("DESC1")}, {QStringLiteral("DESC2")}, {QStringLiteral("GRADE")}});
}

TFMPPedLoc::~TFMPPedLoc()
{
    // The parent may destroy the form, so the global is cleared here; GaranteFMPPedLoc then makes
    // a new one instead of returning a dangling pointer.
    if (FMPPedLoc == this)
        FMPPedLoc = nullptr;
    delete ui;
}

// Read from ComGrade, which EscolhePedidoMP sets before it runs the list, so one form serves both
// kinds of order.
QStringList TFMPPedLoc::condicoesExtras() const
{
    return {ComGrade ? QStringLiteral("Grade = 'Sim'") : QStringLiteral("Grade <> 'Sim'")};
}

// The parent counts only when the form is created; later calls return the same form, still under
// its first parent.
TFMPPedLoc *GaranteFMPPedLoc(QWidget *pai)
{
    if (!FMPPedLoc)
        FMPPedLoc = new TFMPPedLoc(pai);
    return FMPPedLoc;
}

namespace pedidomp {

// Slots read as null hold a zero Fixo and add nothing.
Fixo LinhaItem::qtTotal() const
{
    Fixo t;
    for (const Fixo &q : qt)
        t += q;
    return t;
}

// Rounded once, after the slots are summed: slots of 2.5 and 1.5 at a net price of 1.25 give 4 x
// 1.25 = 5.0000.
Fixo LinhaItem::vrTotal() const
{
    return (qtTotal() * vrLiq).arredonda(4);
}

QString Duas(Fixo v)
{
    return v.paraTexto(2);
}

// Blank text gives no value, which keeps it apart from a typed zero; the price and total routines
// below turn it into zero with value_or.
std::optional<Fixo> Numero(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    return ValorDigitado(texto);
}

// The table is named by the caller and must have the columns used here, with CodConf too when
// codConf is given. An empty codConf leaves that condition out and reads the items of the whole
// order.
std::vector<LinhaItem> LeItens(const QString &tabela, const QString &codPed, int codFornec, const QString &codConf)
{
    QString sql = QStringLiteral("select a.CodProd, a.Prod, a.CodCor, b.Tipo, a.CodTipo, c.Tipo, a.VrBruto, a.VrLiq, ")
                  + calculos::ColunasQtSql(QStringLiteral("a."));
    // The Flag tests on colour and type belong in the join conditions: moved to the where clause,
    // they would drop an item whose colour or type is deleted, while here it still comes, with an
    // empty name.
    sql += QStringLiteral(" from ") + tabela
           + QStringLiteral(" a left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)"
                            " left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)"
                            " where a.Flag <> 3 and a.CodPed = cast(? as varchar(7)) and a.CodFornec = ?");
    // Values bind by position, so this order follows the question marks, and codConf is appended
    // together with its own condition.
    QVariantList params{codPed.trimmed(), codFornec};
    if (!codConf.isEmpty()) {
        sql += QStringLiteral(" and a.CodConf = cast(? as varchar(2))");
        params << codConf;
    }
    sql += QStringLiteral(" order by a.Prod, b.Tipo, c.Tipo");
    std::vector<LinhaItem> itens;
    for (const QVariantList &r : FModule->conexao()->linhas(sql, params)) {
        LinhaItem it;
        it.codProd = r[0].toString();
        it.prod = r[1].toString();
        it.codCor = r[2].toInt();
        it.cor = r[3].toString();
        it.codTipo = r[4].toInt();
        it.tipo = r[5].toString();
        it.vrBruto = FixoDe(r[6]);
        it.vrLiq = FixoDe(r[7]);
        for (int s = 0; s < QtSlots; ++s) {
            // Eight fixed columns come before the quantities, so slot 0 is column 8; a column
            // added to the select must move this offset.
            const QVariant &q = r[8 + s];
            // Keeps a null quantity apart from a stored zero: PreencheGrade leaves the first blank
            // and writes the second.
            it.temQt[size_t(s)] = q.isValid() && !q.isNull();
            it.qt[size_t(s)] = it.temQt[size_t(s)] ? FixoDe(q) : Fixo();
        }
        itens.push_back(it);
    }
    return itens;
}

// Reads the current row without moving or querying, so the dataset must already be open on an
// order.
PedidoLido PedidoDe(db::DataSet *ds)
{
    auto t = [ds](const char *c) { return ds->campo(QLatin1String(c)).asString(); };
    PedidoLido p;
    p.codigo = t("CODIGO").trimmed();
    p.codFornec = ds->campo(QStringLiteral("CODFORNEC")).asInteger();
    p.fornec = t("FORNEC");
    // The two flags default in opposite ways: anything but "Não" is a legal person, while only
    // "Sim" makes a grid order, so blanks read as legal person and no grid.
    p.pj = t("PJ").trimmed() != QStringLiteral("Não");
    p.data = ds->campo(QStringLiteral("DTPEDIDO")).asDate();
    p.desc1 = LeDesconto(t("DESC1"));
    p.desc2 = LeDesconto(t("DESC2"));
    p.grade = t("GRADE").trimmed() == QLatin1String("Sim");
    p.vrBruto = ds->campo(QStringLiteral("VRBRUTO")).asFixo();
    p.vrLiq = ds->campo(QStringLiteral("VRLIQ")).asFixo();
    return p;
}

// Replaces the SQL of the shared dataset and leaves it open on the order found, which is what
// PedidoAtual reads afterwards. Supplier and number must both match.
std::optional<PedidoLido> LePedido(const QString &codPed, int codFornec)
{
    db::DataSet *ds = FModuleMP->IBDSMPPed;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from MPPed"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodFornec = :CODFORNEC"),
                           QStringLiteral("and Codigo = cast(:CODIGO as varchar(7))")});
    ds->setParametro(QStringLiteral("CODFORNEC"), codFornec);
    ds->setParametro(QStringLiteral("CODIGO"), codPed.trimmed());
    ds->open();
    if (ds->isEmpty())
        return std::nullopt;
    return PedidoDe(ds);
}

PedidoLido PedidoAtual()
{
    return PedidoDe(FModuleMP->IBDSMPPed);
}

std::optional<PedidoLido> EscolhePedidoMP(bool comGrade, QWidget *pai)
{
    TFMPPedLoc *l = GaranteFMPPedLoc(pai);
    // Must come before the modal run, since the list's extra condition is taken from it.
    l->ComGrade = comGrade;
    db::DataSet *ds = FModuleMP->IBDSMPPed;
    if (ExecutaModal(*l) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return std::nullopt;
    return PedidoDe(ds);
}

// Returns true with code and name both filled from the supplier's row. On false, whether from a
// code ValidaInteiro refuses or a list left without a choice, neither field has been touched.
bool SaidaFornecedor(QCheckBox *pj, QLineEdit *codigo, QLineEdit *nome, QWidget *pai)
{
    const QString t = codigo->text().trimmed();
    // The kind is part of the search: a code that exists only for the other kind counts as not
    // found and opens the list.
    const QString kind = pj->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não");
    db::DataSet *ds = FModulePA->IBDSFornec;
    bool achou = false;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and PJ = :PJ")});
        ds->setParametro(QStringLiteral("CODIGO"), t.toInt());
        ds->setParametro(QStringLiteral("PJ"), kind);
        ds->open();
        achou = !ds->isEmpty();
    }
    if (!achou) {
        TFFornecLoc &loc = FornecLoc(pai);
        loc.PessoaJuridica = pj->isChecked();
        if (ExecutaModal(loc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    // The query and the list leave their supplier in the same dataset, so these lines serve both
    // paths.
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

// Climbs the parent chain from w itself, so a widget is inside itself; a null w gives false.
bool DentroDe(QWidget *w, QWidget *pai)
{
    for (; w; w = w->parentWidget())
        if (w == pai)
            return true;
    return false;
}

// Serves colours and types alike, with cor choosing the table and the padding. The choice made in
// lista is read from ds, so the two must belong together.
bool CodigoMP(QLineEdit *codigo, QLineEdit *nome, bool cor, FormLoc *lista, db::DataSet *ds)
{
    const QString t = codigo->text().trimmed();
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        // Colour 7 is shown as 07 and type 7 stays 7; the query takes the integer, so padding
        // affects only the text.
        const QString normal = cor ? ZeroEsquerda(t, 2) : t;
        const QVariant v = FModule->conexao()->valor(
            QStringLiteral("select Tipo from ") + (cor ? QStringLiteral("MPCor") : QStringLiteral("MPTipo"))
                + QStringLiteral(" where Flag <> 3 and Codigo = ?"),
            {normal.toInt()});
        // A missing code and a row with a null name both fall through to the list.
        if (v.isValid() && !v.isNull()) {
            codigo->setText(normal);
            nome->setText(v.toString());
            return true;
        }
    }
    if (ExecutaModal(*lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    const QString c = ds->campo(QStringLiteral("CODIGO")).asString();
    codigo->setText(cor ? ZeroEsquerda(c, 2) : c);
    nome->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

// No value means either a number ValidaInteiro refused or a list left without a choice. comGrade
// filters the list only: an order found by its number is returned whatever its grade.
std::optional<PedidoLido> PedidoDoCampo(QLineEdit *codPedido, QLineEdit *codFornec, bool comGrade, QWidget *pai)
{
    const QString t = codPedido->text().trimmed();
    std::optional<PedidoLido> p;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return std::nullopt;
        // A blank supplier reads as 0 here, so the search runs for supplier 0 and goes on to the
        // list when it finds nothing.
        p = LePedido(NumeroPedido(t), codFornec->text().trimmed().toInt());
    }
    if (!p)
        p = EscolhePedidoMP(comGrade, pai);
    return p;
}

// Slots count from 0 and widget names from 1: slot 0 is EdQt1. A missing widget gives null, which
// TotalizaItemMP does not test, so the form needs all QtSlots fields.
QLineEdit *SlotQt(const QWidget *form, int i)
{
    return form->findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(i + 1));
}

// Blank gross prices become zero. The net price is worked out from the value as typed, not from
// the two-decimal text just written back.
void MostraPrecoLiquido(QLineEdit *vrUnit, QLineEdit *vrLiq, const QLineEdit *desc1, const QLineEdit *desc2)
{
    const Fixo unit = Numero(vrUnit->text()).value_or(Fixo());
    vrUnit->setText(Duas(unit));
    vrLiq->setText(Duas(PrecoLiquido(unit, LeDesconto(desc1->text()), LeDesconto(desc2->text()))));
}

// Takes the net price from its field, so MostraPrecoLiquido must run first when price or discount
// changed. Without the grid, qtTotal receives the gross value, not a quantity: 3 at 10.00 gross
// and 9.00 net shows 30.00 and 27.00. With the grid, slots of 2 and 1 show 3 and 27.00.
void TotalizaItemMP(bool comGrade, const QWidget *form, const QLineEdit *qt, const QLineEdit *vrUnit,
                    const QLineEdit *vrLiq, QLineEdit *qtTotal, QLineEdit *tLiqGr)
{
    const Fixo liq = Numero(vrLiq->text()).value_or(Fixo());
    if (!comGrade) {
        const Fixo q = Numero(qt->text()).value_or(Fixo());
        qtTotal->setText(Duas((q * Numero(vrUnit->text()).value_or(Fixo())).arredonda(4)));
        tLiqGr->setText(Duas((q * liq).arredonda(4)));
        return;
    }
    Fixo soma;
    // Runs over every slot, visible or not, so text left in a hidden one counts.
    for (int i = 0; i < QtSlots; ++i)
        soma += Numero(SlotQt(form, i)->text()).value_or(Fixo());
    qtTotal->setText(soma.paraTexto());
    tLiqGr->setText(Duas((soma * liq).arredonda(4)));
}

// One name in either series is enough; an index outside the lists reads as blank and gives false.
bool NomesTamanho::usado(int slot) const
{
    return !serie1.value(slot).trimmed().isEmpty() || !serie2.value(slot).trimmed().isEmpty();
}

// Joins the names when both exist: "38" and "M" give "38/M", and a lone name stands without the
// slash.
QString NomesTamanho::titulo(int slot) const
{
    const QString a = serie1.value(slot).trimmed(), b = serie2.value(slot).trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return a + QStringLiteral("/") + b;
    return a.isEmpty() ? b : a;
}

// One row holds both series, selected as all ITam columns followed by all ATam columns, so the
// second series starts at index QtSlots.
NomesTamanho LeTamanhos()
{
    NomesTamanho n;
    QString sql = QStringLiteral("select first 1 ");
    for (int s = 1; s <= QtSlots; ++s)
        sql += QStringLiteral("ITam%1, ").arg(s);
    for (int s = 1; s <= QtSlots; ++s)
        sql += QStringLiteral("ATam%1").arg(s) + (s < QtSlots ? QStringLiteral(", ") : QString());
    sql += QStringLiteral(" from Tamanho where Flag <> 3");
    const auto r = FModule->conexao()->linhas(sql);
    // Both lists get QtSlots entries even when the table has no row; the names are then blank and
    // no slot counts as used.
    for (int s = 0; s < QtSlots; ++s) {
        n.serie1 << (r.empty() ? QString() : r[0][s].toString());
        n.serie2 << (r.empty() ? QString() : r[0][QtSlots + s].toString());
    }
    return n;
}

// The columns are six fixed ones, the QtSlots quantities and four totals; headings and row values
// must keep the same order.
void PreencheGrade(QTableWidget *grade, const std::vector<LinhaItem> &itens, bool comGrade, const NomesTamanho &nomes)
{
    QStringList titulos{QStringLiteral("Cód. Prod."), QStringLiteral("Cód. Cor"), QStringLiteral("Cor"),
                        QStringLiteral("Cód. Tipo"), QStringLiteral("Tipo"), QStringLiteral("Produto")};
    for (int s = 0; s < QtSlots; ++s)
        titulos << (comGrade && nomes.usado(s) ? nomes.titulo(s) : QStringLiteral("Qt%1").arg(s + 1));
    titulos << QStringLiteral("Qt.Total") << QStringLiteral("Vr.Bruto") << QStringLiteral("Vr.Líq.")
            << QStringLiteral("Vr.Total");
    // clear also drops the headings, so they are set again after it.
    grade->clear();
    grade->setColumnCount(titulos.size());
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(int(itens.size()));
    // The 6 is the number of fixed columns before the first slot. Unused slots are hidden rather
    // than left out, so column positions do not depend on the size names.
    for (int s = 0; s < QtSlots; ++s)
        grade->setColumnHidden(6 + s, !comGrade || !nomes.usado(s));
    for (int i = 0; i < int(itens.size()); ++i) {
        const LinhaItem &it = itens[size_t(i)];
        QStringList v{it.codProd, ZeroEsquerda(QString::number(it.codCor), 2), it.cor, QString::number(it.codTipo),
                      it.tipo, it.prod};
        for (int s = 0; s < QtSlots; ++s)
            v << (it.temQt[size_t(s)] ? it.qt[size_t(s)].paraTexto() : QString());
        v << it.qtTotal().paraTexto() << Duas(it.vrBruto) << Duas(it.vrLiq) << Duas(it.vrTotal());
        for (int c = 0; c < v.size(); ++c)
            grade->setItem(i, c, new QTableWidgetItem(v[c]));
    }
    if (!itens.empty())
        grade->selectRow(0);
}

} // namespace pedidomp

// Call defineItens before showing the form. The export button and a double click both end with
// Escolhido, after which the caller asks escolhido for the row; abandoning rejects.
TFMPPedItemLoc::TFMPPedItemLoc(QWidget *pai) : FormBase(pai), ui(new Ui::TFMPPedItemLoc)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnExportar, &QPushButton::clicked, this, [this] { done(FormLoc::Escolhido); });
    connect(ui->DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { done(FormLoc::Escolhido); });
    connect(ui->EdLoc, &QLineEdit::textChanged, this, [this] { EdLocChange(); });
}

TFMPPedItemLoc::~TFMPPedItemLoc()
{
    delete ui;
}

void TFMPPedItemLoc::defineItens(const std::vector<pedidomp::LinhaItem> &itens)
{
    // The copy stays parallel to the grid: row i is item i, which escolhido and EdLocChange rely
    // on, so the grid must not be sorted by itself.
    itens_ = itens;
    const QStringList titulos{QStringLiteral("Cód. Prod."), QStringLiteral("Cor"), QStringLiteral("Tipo"),
                              QStringLiteral("Produto"), QStringLiteral("Qt. Total"), QStringLiteral("Vr. Bruto"),
                              QStringLiteral("Vr. Liq."), QStringLiteral("Vr. Total")};
    QTableWidget *g = ui->DBGrid1;
    g->clear();
    g->setColumnCount(titulos.size());
    g->setHorizontalHeaderLabels(titulos);
    g->setRowCount(int(itens.size()));
    for (int i = 0; i < int(itens.size()); ++i) {
        const pedidomp::LinhaItem &it = itens[size_t(i)];
        const QStringList v{it.codProd, it.cor, it.tipo, it.prod, it.qtTotal().paraTexto(), pedidomp::Duas(it.vrBruto),
                            pedidomp::Duas(it.vrLiq), pedidomp::Duas(it.vrTotal())};
        for (int c = 0; c < v.size(); ++c)
            g->setItem(i, c, new QTableWidgetItem(v[c]));
    }
    if (!itens.empty())
        g->selectRow(0);
}

// Gives an index into the vector passed to defineItens, or -1 when no valid row is current.
int TFMPPedItemLoc::escolhido() const
{
    const int r = ui->DBGrid1->currentRow();
    return r >= 0 && r < int(itens_.size()) ? r : -1;
}

// Selects the first product whose name starts with the text, ignoring case: "par" finds
// "PARAFUSO". Blank text goes back to the first row, and text that matches nothing leaves the
// selection alone.
void TFMPPedItemLoc::EdLocChange()
{
    const QString t = ui->EdLoc->text().trimmed();
    for (int i = 0; i < int(itens_.size()); ++i)
        if (t.isEmpty() || itens_[size_t(i)].prod.startsWith(t, Qt::CaseInsensitive)) {
            ui->DBGrid1->selectRow(i);
            return;
        }
}

void TFMPPedItemLoc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    // Decided at each showing, since defineItens may have brought another list; with no items
    // there is nothing to export.
    ui->BtnExportar->setEnabled(!itens_.empty());
    ui->EdLoc->setFocus();
}

} // namespace vx
