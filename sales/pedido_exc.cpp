/*
 * Lists the orders of one grid kind, shows the items of the current one and deletes it once the
 * user has confirmed. RGrpPedidoClick restarts the list in the chosen sort order, and as
 * ListaGradual reads rows, celulas both returns their cell texts and appends a Pedido to pedidos_.
 * Table line i and pedidos_[i] therefore describe the same order, and the searches, pedidoAtual
 * and the deletion all rely on that pairing. A change of the current cell reloads the items
 * through abreItens. A deletion attempt ends by reopening the list. ComGrade must be set before
 * the form is shown, because FormShow uses it for the columns and the list filter.
 */
#include "sales/pedido_exc.h"

#include "ui_TFPAPedExc.h"

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/lista_gradual.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"
#include "core/usecundaria.h"
#include "sales/entrada_pedido_regras.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vx {

namespace {

// A null stays blank, while a stored zero is still written out as a number.
QString qtTexto(const QVariant &v)
{
    return v.isNull() ? QString() : FixoDe(v).paraTexto();
}

} // namespace

TFPAPedExc::TFPAPedExc(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPAPedExc)
{
    ui->setupUi(this);
    EdExc = findChild<QLineEdit *>(QStringLiteral("EdExc"));
    MEdDtPedido = findChild<QLineEdit *>(QStringLiteral("MEdDtPedido"));
    // With this mask an empty field reads as "//" and not as an empty string, so code that reads
    // the date cannot test for emptiness with isEmpty.
    MEdDtPedido->setInputMask(QStringLiteral("99/99/99;_"));
    BtnExcluir = findChild<QPushButton *>(QStringLiteral("BtnExcluir"));
    DBGrdPed = findChild<QTableWidget *>(QStringLiteral("DBGrdPed"));
    DBGrdItem = findChild<QTableWidget *>(QStringLiteral("DBGrdItem"));
    for (QTableWidget *g : {DBGrdPed, DBGrdItem}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    DBGrdPed->setColumnCount(11);
    DBGrdPed->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Dt. Pedido"), QStringLiteral("Cód."),
                                         QStringLiteral("Cliente"), QStringLiteral("PJ"), QStringLiteral("Cód."),
                                         QStringLiteral("Vendedor"), QStringLiteral("Vr. Bruto"), QStringLiteral("Vr. Líq."),
                                         QStringLiteral("Desc. (%)"), QStringLiteral("Desc. (%)")});
    QStringList t{QStringLiteral("Cód. Prod."), QStringLiteral("Cód. Cor"), QStringLiteral("Cor"), QStringLiteral("Cód. Tipo"),
                  QStringLiteral("Tipo"), QStringLiteral("Grade"), QStringLiteral("Qt. Grade"), QStringLiteral("Produto")};
    // The 15 slots take columns 8 to 22, after eight descriptive columns and before the four
    // totals and prices. FormShow and abreItens use these fixed positions.
    for (int n = 1; n <= 15; ++n)
        t << QStringLiteral("Qt%1").arg(n);
    t << QStringLiteral("Qt. Total") << QStringLiteral("Vr. Bruto") << QStringLiteral("Vr. Líq.") << QStringLiteral("Vr. Total");
    DBGrdItem->setColumnCount(int(t.size()));
    DBGrdItem->setHorizontalHeaderLabels(t);
    configuraCampos();
    fechaComEsc();
    connect(findChild<QPushButton *>(QStringLiteral("BtnAbandonar")), &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFPAPedExc::BtnExcluirClick);
    connect(EdExc, &QLineEdit::textEdited, this, &TFPAPedExc::EdExcChange);
    // The current cell also changes when a search or the reopening of the list moves it, so the
    // items follow those moves without a call of their own.
    connect(DBGrdPed, &QTableWidget::currentCellChanged, this, [this] { abreItens(); });
    // The callback has to run once for each line, in line order, because celulas appends to
    // pedidos_ every time it is called.
    lista_ = new ListaGradual(FModule->conexao(), DBGrdPed, [this](db::DataSet &ds) { return celulas(ds); }, this);
    connect(findChild<QRadioButton *>(QStringLiteral("RBtnCodigo")), &QRadioButton::clicked, this, [this] { RGrpPedidoClick(Busca::Codigo); });
    connect(findChild<QRadioButton *>(QStringLiteral("RBtnCliente")), &QRadioButton::clicked, this, [this] { RGrpPedidoClick(Busca::Cliente); });
    connect(findChild<QRadioButton *>(QStringLiteral("RBtnData")), &QRadioButton::clicked, this, [this] { RGrpPedidoClick(Busca::Data); });
    // The date is checked; leaving it selects that day's order in the grid.
    regraSaida(MEdDtPedido, [this] { return !DataFutura(MEdDtPedido->text(), true); });
    acaoSaida(MEdDtPedido, [this] { return MEdDtPedidoExit(); });
}

TFPAPedExc::~TFPAPedExc()
{
    delete ui;
}

void TFPAPedExc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFPAPedExc::FormShow()
{
    const QStringList nomes = vendas::NomesTamanhoEstoque();
    // Names missing from the end of the list come back empty, and their columns are hidden along
    // with those of a form without grid.
    for (int n = 0; n < 15; ++n) {
        DBGrdItem->horizontalHeaderItem(8 + n)->setText(nomes.value(n));
        DBGrdItem->setColumnHidden(8 + n, !ComGrade || nomes.value(n).isEmpty());
    }
    DBGrdItem->setColumnHidden(5, !ComGrade);
    DBGrdItem->setColumnHidden(6, !ComGrade);
    auto *cliente = findChild<QRadioButton *>(QStringLiteral("RBtnCliente"));
    cliente->setChecked(true);
    // Checking a radio button from code does not emit clicked, so the list has to be opened by
    // hand here.
    RGrpPedidoClick(Busca::Cliente);
    // The form opens on its search kind: the one chosen, not the first of the group.
    cliente->setFocus(Qt::OtherFocusReason);
}

// Restarts the list from its first page for the search kind given. It serves the first display,
// the three radio buttons and the refresh after a deletion, and it puts the search fields back to
// their initial state each time.
void TFPAPedExc::RGrpPedidoClick(Busca b)
{
    busca_ = b;
    // Each order is read through an index that gives it: the number compared as a number
    // (padded with zeros), the client's name then the number, the newest day first.
    const QString ordem[] = {QStringLiteral("lpad(trim(Codigo), 7, '0')"), QStringLiteral("Cliente, Codigo"),
                             schema::OrdemIndexada(QStringLiteral("PAPED"), QStringLiteral("DtPedido desc, Codigo"))};
    // Must come before abre, which already reads the first rows through celulas; old entries left
    // in front would pair every line with the wrong order.
    pedidos_.clear();
    // The sort text is picked by the position of b in Busca, so the array must keep the order of
    // that enum. Padding makes 12 into 0000012, which sorts before 0000100; as plain text 100
    // would come first.
    lista_->abre({QStringLiteral("select Codigo, DtPedido, CodCliente, Cliente, PJ, CodVend, Vend, VrBruto, VrLiq, Desc1, Desc2 "
                                 "from PAPed where Flag <> 3"),
                  ComGrade ? QStringLiteral("and Grade = 'Sim'") : QStringLiteral("and Grade <> 'Sim'"),
                  QStringLiteral("order by ") + ordem[int(b)]});
    if (!pedidos_.empty())
        DBGrdPed->setCurrentCell(0, 0);
    // Called directly because an empty list sets no current cell, and the items of the previous
    // list must still disappear.
    abreItens();
    EdExc->setVisible(b != Busca::Data);
    MEdDtPedido->setVisible(b == Busca::Data);
    EdExc->clear();
    MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    BtnExcluir->setEnabled(!pedidos_.empty());
}

// Not a plain conversion: each call also records the order in pedidos_, so calling it again for a
// row already listed would break the match between lines and entries.
QStringList TFPAPedExc::celulas(db::DataSet &ds)
{
    auto v = [&ds](const char *c) { return ds.campo(QLatin1String(c)).valor(); };
    Pedido p;
    // Trimmed here because posiciona compares this number exactly and the item and deletion
    // queries receive it as a parameter.
    p.codigo = v("CODIGO").toString().trimmed();
    p.data = v("DTPEDIDO").toDate();
    p.codCliente = v("CODCLIENTE").toInt();
    p.cliente = v("CLIENTE").toString();
    p.codVend = v("CODVEND").toInt();
    p.vend = v("VEND").toString();
    pedidos_.push_back(p);
    // The cells follow the 11 headings. The client and seller codes are taken from the dataset
    // again, so a null one shows as blank although the Pedido holds 0.
    return {p.codigo, p.data.toString(QStringLiteral("dd/MM/yy")), v("CODCLIENTE").toString(), p.cliente, v("PJ").toString(),
            v("CODVEND").toString(), p.vend, qtTexto(v("VRBRUTO")), qtTexto(v("VRLIQ")), v("DESC1").toString(),
            v("DESC2").toString()};
}

// The range check covers both a table without a current line, where the row is -1, and the moment
// when pedidos_ has been emptied but the table still has its old lines.
QString TFPAPedExc::pedidoAtual() const
{
    const int r = DBGrdPed->currentRow();
    return r >= 0 && r < int(pedidos_.size()) ? pedidos_[size_t(r)].codigo : QString();
}

// The search works on line numbers, and each one is looked up in pedidos_, so a line must have
// passed through celulas before it is tested. When nothing matches, the current line stays where
// it was.
bool TFPAPedExc::vaiPara(const std::function<bool(const Pedido &)> &achou)
{
    const int i = lista_->procura([&](int linha) { return achou(pedidos_[size_t(linha)]); });
    if (i < 0)
        return false;
    DBGrdPed->setCurrentCell(i, 0);
    return true;
}

// The comparison is exact, so 0123 does not find order 123.
bool TFPAPedExc::posiciona(const QString &codPed)
{
    return vaiPara([&](const Pedido &p) { return p.codigo == codPed; });
}

// Moves to the first order that starts with the text typed, ignoring case. By number, 12 stops at
// order 12 if it is listed, otherwise at the first that begins so, such as 120. Empty text matches
// any order and so returns to the first line.
void TFPAPedExc::EdExcChange()
{
    const QString t = EdExc->text();
    vaiPara([&](const Pedido &p) { return (busca_ == Busca::Codigo ? p.codigo : p.cliente).startsWith(t, Qt::CaseInsensitive); });
}

// Returns true whether or not that day has an order, so a day without orders does not hold the
// user in the field; the list then keeps its position.
bool TFPAPedExc::MEdDtPedidoExit()
{
    const QDate d = LeData(MEdDtPedido->text());
    vaiPara([&](const Pedido &p) { return p.data == d; });
    return true;
}

// Without a current order the query is skipped and the grid is emptied. The result holds the
// description in 0 to 7, the slots in 8 to 22 and the two prices in 23 and 24; the prices move one
// column right in the table because the summed quantity goes into 23.
void TFPAPedExc::abreItens()
{
    const QString cod = pedidoAtual();
    const QString sql = QStringLiteral("select a.CodProd, a.CodCor, b.Tipo, a.CodTipo, c.Tipo, a.Grade, a.QtGrade, a.Prod, ")
                        + calculos::ColunasQtSql(QStringLiteral("a."))
                        + QStringLiteral(", a.VrBruto, a.VrLiq from PAPedItem a"
                                         " left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"
                                         " left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"
                                         " where a.Flag <> 3 and a.CodPed = cast(? as varchar(7))");
    const auto rows = cod.isEmpty() ? std::vector<QVariantList>{} : FModule->conexao()->linhas(sql, {cod});
    DBGrdItem->setRowCount(int(rows.size()));
    int i = 0;
    for (const QVariantList &r : rows) {
        Fixo total;
        for (int c = 0; c < 8; ++c)
            DBGrdItem->setItem(i, c, new QTableWidgetItem(c == 6 ? qtTexto(r[c]) : r[c].toString()));
        // The total is added up from the slots as they are read: 3 and 4 in two slots give 7.
        for (int n = 0; n < 15; ++n) {
            DBGrdItem->setItem(i, 8 + n, new QTableWidgetItem(qtTexto(r[8 + n])));
            total += FixoDe(r[8 + n]);
        }
        DBGrdItem->setItem(i, 23, new QTableWidgetItem(total.paraTexto()));
        DBGrdItem->setItem(i, 24, new QTableWidgetItem(qtTexto(r[23])));
        DBGrdItem->setItem(i, 25, new QTableWidgetItem(qtTexto(r[24])));
        // The line's value as order entry shows it: quantity x net price, to four decimals.
        DBGrdItem->setItem(i, 26, new QTableWidgetItem(calculos::MultiplicaPar(total, FixoDe(r[24])).paraTexto(4)));
        ++i;
    }
}

// Questions and refusals come first and ExcluiPedido last, so leaving at any earlier point has
// deleted nothing.
void TFPAPedExc::BtnExcluirClick()
{
    const int linha = DBGrdPed->currentRow();
    if (linha < 0 || linha >= int(pedidos_.size()))
        return;
    // A copy rather than a reference, so that the order deleted is the one named in the question
    // even if pedidos_ changes while a message is open.
    const Pedido p = pedidos_[size_t(linha)];
    if (!MsgSimNao(QStringLiteral("Nº Pedido : ") + p.codigo + QStringLiteral("\rCliente : ") + QString::number(p.codCliente)
                   + QStringLiteral(" - ") + p.cliente + QStringLiteral("\rVendedor : ") + QString::number(p.codVend)
                   + QStringLiteral(" - ") + p.vend + QStringLiteral("\rDt. Pedido : ") + p.data.toString(QStringLiteral("dd/MM/yy"))
                   + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    // A non-empty text is the reason for refusing, and it ends the deletion before any question
    // about linked documents.
    const QString recusa = vendas::RecusaExclusao(p.codigo);
    if (!recusa.isEmpty()) {
        MsgCuidado(recusa);
        return;
    }
    // Documents are asked about first, then cheques, with two confirmations for each kind that
    // exists. An order that has both needs five yes answers, counting the first question.
    for (const bool cheques : {false, true}) {
        if (vendas::ContaDocsVinculados(p.codigo, cheques) == 0)
            continue;
        const QString oque = cheques ? QStringLiteral("cheque(s)") : QStringLiteral("documento(s)");
        if (!MsgSimNao(QStringLiteral("Atenção!!!\r\rExiste(m) ") + oque + QStringLiteral(" vinculado(s) ao pedido!\rCaso continue o(s) ")
                       + oque + QStringLiteral(" vinculado(s) será(ão) excluído(s).\r\rDeseja continuar ?")))
            return;
        if (!MsgSimNao(QStringLiteral("Cuidado!!!\r\rO(s) ") + oque
                       + QStringLiteral(" vinculado(s) será(ão) apagado(s)!\r\rDeseja continuar a exclusão ?")))
            return;
    }
    // The unit factor of each item without grid (the conversion tells the user when it
    // fails; that item's stock is then left alone).
    QMap<int, Exato> fatores;
    // Needed only without grid and when orders debit stock. An item with no stock unit to convert
    // to takes the factor 1 and does not go through FatorKg; the others are converted for this
    // order's client.
    if (!ComGrade && vendas::PedidoBaixaEstoque())
        for (const QVariantList &r : FModule->conexao()->linhas(
                 QStringLiteral("select a.Codigo, a.CodProd, a.CodTipo, a.Unid, e.Unid from PAPedItem a left outer join PAEstoque e on"
                                " (e.CodProd = a.CodProd and e.CodCor = a.CodCor and e.CodTipo = a.CodTipo and e.Flag <> 3)"
                                " where a.Flag <> 3 and a.CodPed = cast(? as varchar(7))"),
                 {p.codigo}))
            fatores.insert(r[0].toInt(), r[4].isNull() ? Exato(1)
                                                       : FModuleSif->FatorKg(QString::number(p.codCliente), r[1].toString(),
                                                                             r[2].toString(), r[3].toString().trimmed(),
                                                                             r[4].toString().trimmed()));
    vx::MostraResultado(vendas::ExcluiPedido(p.codigo, ComGrade, fatores, HojeLocal()));
    // Runs after a failure as well as a success, so the list is read again from the database in
    // either case. The search kind is kept, but the position returns to the first order.
    RGrpPedidoClick(busca_);
}

} // namespace vx
