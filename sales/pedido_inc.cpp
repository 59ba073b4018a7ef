/*
 * Runs the dialog in which a sales order is typed or reopened and its items are priced and
 * counted. Focus drives it: a field's exit rule checks and completes what was typed, and focoMudou
 * runs the entry steps when the focus crosses into the item box, the value panel or the size
 * slots. carregaPedido fills the header and itens_ from the stored order; PnlQtVrEnter prices one
 * variant, and the quantity field, the slots and the totals are then recomputed from one another.
 * ComGrade has to be set before the dialog is shown, since FormShow lays out panels and columns by
 * it.
 */
#include "sales/pedido_inc.h"
#include "sales/pedido_inc_interno.h"

#include "ui_TFPAPedInc.h"

#include "catalogue/corloc.h"
#include "catalogue/tabelaloc.h"
#include "catalogue/tipcalcloc.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/menus/onde_cadastrar.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/principal/aplicacao.h"
#include "sales/servicos_vendas.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/funcloc.h"
#include "parties/loc/tfclloc.h"
#include "sales/consultas_pedido_regras.h"
#include "sales/lista_pedido.h"
#include "sales/pedido_loc.h"
#include "sales/pedido_regras.h"
#include "sales/tfpaliberar.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>
#include <exception>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <functional>
#include <limits>
#include <initializer_list>

namespace vx {


namespace pedido_inc {

// Prices, commissions and the gross total go through here, so they read the same whether typed,
// loaded or computed. Net prices do not: they are shown with four decimals.
QString DuasCasas(Fixo v)
{
    return v.paraTexto(2);
}

// A widget counts as inside itself, and a null on either side gives false. focoMudou relies on the
// second: when the focus arrives from nowhere (antigo null), the panel counts as entered.
bool DentroDe(QWidget *w, QWidget *pai)
{
    return w && pai && (w == pai || pai->isAncestorOf(w));
}

} // namespace pedido_inc

namespace {

// A field's exit rule that does not run when the focus is going to one of the widgets
// given (the abandon button never runs any).
std::function<bool()> exceto(FormBase *form, std::initializer_list<QWidget *> destinos, std::function<bool()> regra)
{
    // The destinations are held by QPointer, so one destroyed while the rule still exists reads as
    // null and matches nothing instead of dangling.
    QList<QPointer<QWidget>> para;
    for (QWidget *d : destinos)
        para << d;
    return [form, para, regra] {
        // Asked at each exit, not when the rule is registered, because only then is it known where
        // the focus is going.
        QWidget *novo = form->destinoSaida();
        for (const QPointer<QWidget> &d : para)
            if (pedido_inc::DentroDe(novo, d))
                return true;
        // Reached only when no listed destination matched; on a match the rule is not run at all,
        // so it neither shows a message nor opens a list.
        return regra();
    };
}

// Reads ds again with sql (and its parameters) and opens the lookup list loc over it; true
// when a row was chosen, ds then on it.  The list shows the first rows at once and reads
// on as its grid is scrolled (a register of tens of thousands of clients is never read
// whole to show a screen of them).
bool escolheNaLista(QDialog &loc, db::DataSet *ds, const QString &sql, const QVariantMap &parametros = {})
{
    // The dataset may still be open on an earlier query, so it is closed and that query's
    // parameters are dropped before the new text and values go in.
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{sql});
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        ds->setParametro(p.key(), p.value());
    ds->abreGradual(FormLoc::LinhasPorLeitura);
    // An empty dataset counts as nothing chosen, because the callers read CODIGO from the current
    // row as soon as this returns true.
    return ExecutaModal(loc) == FormLoc::Escolhido && !ds->isEmpty();
}

// The chosen row's code and name (field nome) into the two edits.
void poeEscolhido(db::DataSet *ds, QLineEdit *codigo, QLineEdit *nome, const QString &campoNome)
{
    // Reads the row the dataset stands on, so it is to be called only after escolheNaLista
    // returned true.
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(campoNome).asString());
}

} // namespace

// Adds the item's quantity slots. AbreItens shows this sum as the total quantity and multiplies it
// by the net price for the row's value.
Fixo TFPAPedInc::LinhaItem::qtTotal() const
{
    Fixo t;
    for (const Fixo &q : qt)
        t += q;
    return t;
}

// The order of the steps matters: setupUi creates the widgets, achaComponentes finds them, and the
// three steps after it use the pointers it filled. The combo lists, the size names and the blank
// order wait for FormShow.
TFPAPedInc::TFPAPedInc(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPAPedInc)
{
    ui->setupUi(this);
    achaComponentes();
    montaGradeItens();
    defineRegrasDeSaida();
    ligaBotoes();
}

// The controls by their names, the upper-case fields and the date's mask.
void TFPAPedInc::achaComponentes()
{
    // These strings have to match the object names in the .ui form; the compiler does not notice
    // when a control is renamed there.
    EdCodPedido = w("EdCodPedido");
    EdCodTabela = w("EdCodTabela");
    EdTabela = w("EdTabela");
    MEdDtPedido = w("MEdDtPedido");
    EdNumOrdem = w("EdNumOrdem");
    EdCodVend = w("EdCodVend");
    EdVend = w("EdVend");
    EdCodCliente = w("EdCodCliente");
    EdCliente = w("EdCliente");
    REdComiss = w("REdComiss");
    EdObs = w("EdObs");
    REdTBrPed = w("REdTBrPed");
    REdTLiqPed = w("REdTLiqPed");
    EdCodProd = w("EdCodProd");
    EdProd = w("EdProd");
    EdCodCor = w("EdCodCor");
    EdTipoCor = w("EdTipoCor");
    EdCodTipo = w("EdCodTipo");
    EdTipo = w("EdTipo");
    REdVrUnit = w("REdVrUnit");
    IEdQt = w("IEdQt");
    REdVrLiq = w("REdVrLiq");
    REdComissItem = w("REdComissItem");
    EdObsItem = w("EdObsItem");
    IEdQtTotal = w("IEdQtTotal");
    REdTLiqGr = w("REdTLiqGr");
    DBLkupCBoxFPgto = w<QComboBox>("DBLkupCBoxFPgto");
    DBLkupCBoxPAPedTipo = w<QComboBox>("DBLkupCBoxPAPedTipo");
    CBoxGrade = w<QComboBox>("CBoxGrade");
    CBoxUnid = w<QComboBox>("CBoxUnid");
    RBtnPJ = w<QRadioButton>("RBtnPJ");
    RBtnPF = w<QRadioButton>("RBtnPF");
    PnlUltCod = w<QLabel>("PnlUltCod");
    PnlItens = w<QLabel>("PnlItens");
    BtnAcresc = w<QPushButton>("BtnAcresc");
    BtnEliminar = w<QPushButton>("BtnEliminar");
    BtnListar = w<QPushButton>("BtnListar");
    BtnNovo = w<QPushButton>("BtnNovo");
    BtnAbandonar = w<QPushButton>("BtnAbandonar");
    DBGrdItem = w<QTableWidget>("DBGrdItem");
    PnlQtVr = w<QWidget>("PnlQtVr");
    PnlQt = w<QWidget>("PnlQt");
    PnlQuant = w<QWidget>("PnlQuant");
    GrpBoxProduto = w<QWidget>("GrpBoxProduto");
    // Slot n lands at index n - 1, and the order is relied on: EdQt[0] goes with qtPadrao_[0],
    // with an item's qt[0] and with grid column 8.
    for (int n = 1; n <= 15; ++n)
        EdQt << findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(n));
    // textEdited fires for the user's typing and not for setText, so the rewriting in the handler
    // does not call it again.
    for (QLineEdit *e : {EdCodPedido, EdObs, EdCodProd, EdCodCor, EdObsItem})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText sends the cursor to the end; without putting it back, a letter typed in the
            // middle of a word would throw the next one to the end.
            const int p = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(p);
        });
    // Two digits each for day, month and year; code that writes a date here formats it as dd/MM/yy
    // so that it fits the mask.
    MEdDtPedido->setInputMask(QStringLiteral("99/99/99;_"));
    configuraCampos();

}

// The item grid's columns and how it is selected.
void TFPAPedInc::montaGradeItens()
{
    // The column order is shared with AbreItens, which fills the cells in this sequence, and with
    // FormShow, which addresses them by number: 0 to 7 the item's texts, 8 to 22 the fifteen
    // sizes, 23 to 26 the totals. A column inserted here has to be followed in both.
    QStringList titulos{QStringLiteral("Cód. Prod."), QStringLiteral("Cód. Cor"), QStringLiteral("Cor"),
                        QStringLiteral("Cód. Tipo"), QStringLiteral("Tipo"), QStringLiteral("Grade"),
                        QStringLiteral("Qt. Grade"), QStringLiteral("Produto")};
    // Placeholder headings: with size grid, FormShow writes the names of the sizes over them.
    for (int n = 1; n <= 15; ++n)
        titulos << QStringLiteral("Qt%1").arg(n);
    titulos << QStringLiteral("Qt. Total") << QStringLiteral("Vr. Bruto") << QStringLiteral("Vr. Líq.")
            << QStringLiteral("Vr. Total");
    // The columns have to exist before the labels are set, as labels beyond the column count are
    // ignored.
    DBGrdItem->setColumnCount(int(titulos.size()));
    DBGrdItem->setHorizontalHeaderLabels(titulos);
    // The table only displays itens_, row i being itens_[i], so its cells are not editable and the
    // selection is one whole row.
    DBGrdItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrdItem->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrdItem->setSelectionMode(QAbstractItemView::SingleSelection);
}

// The fields' exit rules and which exits skip them.
void TFPAPedInc::defineRegrasDeSaida()
{
    defineBotaoAbandonar(BtnAbandonar);
    // Which exits skip their check: the header's toward "Listar" and "Novo"; the item's also
    // toward the order number; the price table, the payment form and the grid chooser only
    // toward "Abandonar" (as every rule).  An item field left for the item grid is completed
    // when the focus goes on from the grid, or before "A&crescentar" (the price typed has its
    // net price, whatever the user clicked on the way).
    isentaSaida(DBGrdItem, GrpBoxProduto);
    QWidget *const botoes[] = {BtnListar, BtnNovo};
    const auto cabecalho = [this, botoes](std::function<bool()> r) { return exceto(this, {botoes[0], botoes[1]}, std::move(r)); };
    const auto item = [this, botoes](std::function<bool()> r) {
        return exceto(this, {botoes[0], botoes[1], EdCodPedido}, std::move(r));
    };
    defineTabelas({QStringLiteral("PAPED"), QStringLiteral("PAPEDITEM")});
    defineColuna(REdComissItem, QStringLiteral("PAPEDITEM.COMISS"));
    defineColuna(EdObsItem, QStringLiteral("PAPEDITEM.OBS"));
    // The unit price is the item's gross price: it takes that column's largest value as the
    // user writes it (thousands grouped), not a length of its own.
    defineColuna(REdVrUnit, QStringLiteral("PAPEDITEM.VRBRUTO"));
    regraSaida(EdCodPedido, cabecalho([this] { return EdCodPedidoExit(); }));
    regraSaida(MEdDtPedido, cabecalho([this] { return MEdDtPedidoExit(); }));
    regraSaida(EdCodVend, cabecalho([this] { return EdCodVendExit(); }));
    regraSaida(EdCodCliente, cabecalho([this] { return EdCodClienteExit(); }));
    regraSaida(REdComiss, cabecalho([this] { return REdComissExit(); }));
    regraSaida(EdCodTabela, [this] { return EdCodTabelaExit(); });
    regraSaida(DBLkupCBoxFPgto, [this] { return DBLkupCBoxFPgtoExit(); });
    regraSaida(EdCodProd, item([this] { return EdCodProdExit(); }));
    regraSaida(EdCodCor, item([this] { return EdCodCorExit(); }));
    regraSaida(EdCodTipo, item([this] { return EdCodTipoExit(); }));
    regraSaida(CBoxGrade, [this] { return CBoxGradeExit(); });
    regraSaida(REdVrUnit, item([this] { return REdVrUnitExit(); }));
    regraSaida(IEdQt, item([this] { return IEdQtExit(); }));
    // Wrapped as a header rule: leaving this field toward the order number still runs the check,
    // unlike the product, colour, type, price and quantity fields.
    regraSaida(REdComissItem, cabecalho([this] {
        if (!ValidaReal(REdComissItem->text(), true))
            return false;
        REdComissItem->setText(pedido_inc::DuasCasas(ValorDoCampo(REdComissItem)));
        return true;
    }));
    // A slot left: the quantity and the totals follow it; leaving the panel checks the sum.
    for (QLineEdit *e : EdQt)
        acaoSaida(e, item([this] {
            // The sum is shown at every slot exit, but the check in PnlQuantExit waits until the
            // focus leaves the panel. Moving a pair from one size to another passes through a
            // total that is off by one, and checking it between two slots would get in the way of
            // that.
            MostraSomaDosSlots();
            if (pedido_inc::DentroDe(destinoSaida(), PnlQuant) || PnlQuantExit())
                return true;
            // Back to this size as typed: the return is no entering of the panel.
            voltaAoTamanho_ = true;
            return false;
        }));
    nomeiaCampo(QStringLiteral("valor"), {REdVrUnit});
    nomeiaCampo(QStringLiteral("quantidade"), {IEdQt, EdQt.value(0)});
}

// The focus watch, the lists' keys, the buttons and what enables "A&crescentar".
void TFPAPedInc::ligaBotoes()
{
    // The signal belongs to the application, so focoMudou also hears of focus changes in other
    // windows and has to filter them out itself.
    connect(qApp, &QApplication::focusChanged, this, &TFPAPedInc::focoMudou);
    for (QComboBox *cb : {DBLkupCBoxFPgto, DBLkupCBoxPAPedTipo})
        cb->installEventFilter(this);

    connect(BtnAcresc, &QPushButton::clicked, this, &TFPAPedInc::BtnAcrescClick);
    defineTecla(Qt::Key_F10, [this] { FechaComPagamento(); });
    connect(BtnEliminar, &QPushButton::clicked, this, &TFPAPedInc::BtnEliminarClick);
    // One handler serves both buttons: true comes from "Listar", false from "Novo" and also from
    // focoMudou when the focus returns to a filled order number.
    connect(BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(false); });
    connect(BtnListar, &QPushButton::clicked, this, [this] { BtnNovoClick(true); });
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    // Any change of unit, price, quantity or slot enables "A&crescentar", the panel's own
    // fills included (the price step, the grid, an existing item shown again); the clearing
    // of the item disables it again afterwards.
    auto habilita = [this] { BtnAcresc->setEnabled(true); };
    connect(CBoxUnid, &QComboBox::currentIndexChanged, this, habilita);
    // textChanged, unlike textEdited, also fires on setText; that is how values written by code
    // reach the button.
    for (QLineEdit *e : QList<QLineEdit *>{REdVrUnit, IEdQt, REdVrLiq} + EdQt)
        connect(e, &QLineEdit::textChanged, this, habilita);
}

TFPAPedInc::~TFPAPedInc()
{
    // Only the structure of pointers is deleted here; the widgets are children of the dialog and
    // Qt destroys them with it.
    delete ui;
}

void TFPAPedInc::showEvent(QShowEvent *e)
{
    // FormShow ends by clearing the order, so header or item values put into the fields before the
    // dialog is shown do not survive the showing.
    FormBase::showEvent(e);
    FormShow();
}

QString TFPAPedInc::numeroPedido() const
{
    // An empty text stands for an order that has no number yet. EdCodVendExit proposes the
    // seller's commission only then, and focoMudou starts over only when it is not empty.
    return EdCodPedido->text().trimmed();
}

// ---------------------------------------------------------------------------------------
// Showing and clearing

void TFPAPedInc::FormShow()
{
    // With grid the quantity is a whole number of pairs (ValidaInteiro's).
    defineFaixa(IEdQt, ComGrade ? FaixaColuna::Inteira(std::numeric_limits<qint32>::max()) : FaixaColuna());
    // The two commission panels are nested cases: "105" shows the item's and the order's, "104"
    // the order's alone, and other values hide both.
    const bool comissItem = TipoComiss == QLatin1String("105");
    w<QWidget>("PnlComissItem")->setVisible(comissItem);
    w<QWidget>("PnlComiss")->setVisible(comissItem || TipoComiss == QLatin1String("104"));
    // With PATabelaCl on, PnlQtVrEnter takes the price by client and does not read the table code,
    // so the table panel is hidden.
    w<QWidget>("PnlTabela")->setVisible(!Controle::SimDoControle(QStringLiteral("PATabelaCl")));
    PnlQuant->setVisible(ComGrade);
    w<QWidget>("PnlGrade")->setVisible(ComGrade);
    w<QWidget>("PnlUnid")->setVisible(!ComGrade);
    // IEdQtTotal has two meanings, hence the two labels: with size grid it counts grids, without
    // it holds the gross value in money. Code that writes or clears the field has to choose its
    // format by ComGrade.
    w<QLabel>("LblQtTotal")->setText(ComGrade ? QStringLiteral("Qt. Total de Grade") : QStringLiteral("Valor Total Bruto"));
    w<QLabel>("LblTLiqGr")->setText(ComGrade ? QStringLiteral("Total Líquido da Grade") : QStringLiteral("Valor Total Líquido"));
    CBoxGrade->clear();
    // The size names are read only with grid (the sizes' labels, the grid's columns and the
    // stock refusals name them); the row of sizes is read once for all three.
    nomesTamanho_.clear();
    if (ComGrade) {
        CBoxGrade->addItems(vendas::CodigosGrade());
        const auto tam = vendas::SeriesTamanho();
        nomesTamanho_ = vendas::NomesTamanhoEstoque(tam);
        // value(n) gives an empty text past the end of a short list, so a size that is not
        // registered hides its slot and its column instead of failing. Visibility is set both
        // ways, because an earlier showing may have left it different.
        for (int n = 0; n < 15; ++n) {
            const QString i = tam.first.value(n);
            const QString a = tam.second.value(n);
            w<QLabel>(QStringLiteral("LblITam%1").arg(n + 1).toLatin1().constData())->setText(i);
            w<QLabel>(QStringLiteral("LblATam%1").arg(n + 1).toLatin1().constData())->setText(a);
            w<QWidget>(QStringLiteral("PnlQt%1").arg(n + 1).toLatin1().constData())->setVisible(!i.isEmpty() || !a.isEmpty());
            DBGrdItem->horizontalHeaderItem(8 + n)->setText(nomesTamanho_.value(n));
            DBGrdItem->setColumnHidden(8 + n, nomesTamanho_.value(n).isEmpty());
        }
    } else {
        // Columns 5 and 6 are the size grid and its quantity; column 7, the product name, stays
        // visible between them and the hidden sizes.
        for (int c = 5; c <= 6; ++c)
            DBGrdItem->setColumnHidden(c, true);
        for (int n = 0; n < 15; ++n)
            DBGrdItem->setColumnHidden(8 + n, true);
    }
    // The code travels as item data beside the description; codTipo reads it back and
    // carregaPedido searches by it, so the row's position carries no meaning.
    DBLkupCBoxPAPedTipo->clear();
    for (const auto &[codigo, descr] : vendas::TiposPedido())
        DBLkupCBoxPAPedTipo->addItem(descr, codigo);
    if (FCorLoc)
        FCorLoc->ComGrade = ComGrade;
    if (FFuncLoc)
        FFuncLoc->SoVendedor = true;
    // Comes last because the clearing takes the selection off the type list filled above; done
    // earlier, the first type would appear as already chosen.
    LimpaPedido(true);
}

void TFPAPedInc::preencheCombos()
{
    DBLkupCBoxFPgto->clear();
    for (const auto &[codigo, descr] : vendas::FormasPagamento())
        DBLkupCBoxFPgto->addItem(descr, codigo);
    // Qt makes the first entry current when items are added to an empty combo. Both lists go back
    // to -1 so that GrpBoxProdutoEnter can tell a missing choice from a real one.
    DBLkupCBoxFPgto->setCurrentIndex(-1);
    DBLkupCBoxPAPedTipo->setCurrentIndex(-1);
}

void TFPAPedInc::LimpaPedido(bool comFoco)
{
    preencheCombos();
    // Read again at each clearing, so an order recorded since the last one is taken into account.
    PnlUltCod->setText(QStringLiteral("Último Pedido : ")
                       + BuscaMaiorValor(QStringLiteral("Codigo"), QStringLiteral("PAPed"), QStringLiteral("Flag <> 3"), false, false));
    PnlItens->setText(QStringLiteral("Itens : 000"));
    // Line edits are reset by the prefix of their names: REd gets "0,00", IEd gets "0", the others
    // go blank. A new field therefore needs the right prefix to start with the right zero.
    // IEdQtTotal is the exception, since without size grid it holds money.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        const QString n = e->objectName();
        if (n.startsWith(QLatin1String("REd")))
            e->setText(QStringLiteral("0,00"));
        else if (n.startsWith(QLatin1String("IEd")))
            e->setText(n == QLatin1String("IEdQtTotal") && !ComGrade ? QStringLiteral("0,00") : QStringLiteral("0"));
        else
            e->clear();
    }
    CBoxGrade->setCurrentIndex(-1);
    CBoxUnid->clear();
    // Cleared together with the table field, so that EdCodTabelaExit does not compare the next
    // order with this one's table.
    tabelaAnterior_.clear();
    // Undoes the lock that carregaPedido puts on the quantities of an order with a lot; otherwise
    // it would carry over to the next order.
    PnlQt->setEnabled(true);
    lote_.clear();
    itens_.clear();
    DBGrdItem->setRowCount(0);
    BtnAcresc->setEnabled(false);
    BtnEliminar->setEnabled(false);
    BtnListar->setEnabled(false);
    // Has to follow the sweep over the line edits, which blanks the date as well.
    MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    RBtnPJ->setChecked(true);
    // -1 marks that no stored payment form is known; carregaPedido replaces it with the loaded
    // order's.
    codPgtoGravado_ = -1;
    pgtoGravado_.clear();
    qtPadrao_ = {};
    // An empty key cannot equal chaveItem, which holds three line breaks even when the fields are
    // blank, so the next item entered through the slots is priced afresh.
    precoDoItem_.clear();
    // Callers inside an exit rule pass false: the focus is already on its way elsewhere and should
    // not be pulled back to the order number.
    if (comFoco)
        EdCodPedido->setFocus();
}

void TFPAPedInc::LimpaItem()
{
    // Clears only the item being prepared; the header, itens_ and the item grid stay. With the
    // standard quantities at zero, IEdQtExit has no multiple to check against until another size
    // grid is read.
    qtPadrao_ = {};
    for (QLineEdit *e : {EdCodProd, EdProd, EdCodCor, EdTipoCor, EdCodTipo, EdTipo, EdObsItem})
        e->clear();
    CBoxGrade->setCurrentIndex(-1);
    CBoxUnid->clear();
    IEdQt->setText(QStringLiteral("0"));
    REdVrUnit->setText(QStringLiteral("0,00"));
    REdVrLiq->setText(QStringLiteral("0,0000"));
    REdTLiqGr->setText(QStringLiteral("0,0000"));
    REdComissItem->setText(QStringLiteral("0,00"));
    IEdQtTotal->setText(ComGrade ? QStringLiteral("0") : QStringLiteral("0,00"));
    for (QLineEdit *e : EdQt)
        e->clear();
    precoRegistrado_.clear();
    precoDoItem_.clear();
    // Has to follow the writes above: each one that changes a text enables the button, and an
    // empty item could then be added.
    BtnAcresc->setEnabled(false);
    EdCodProd->setFocus();
}

QString TFPAPedInc::chaveItem() const
{
    // Identifies the variant on screen so that focoMudou can tell whether it has been priced. The
    // line breaks keep apart codes that would otherwise run together, such as 1 and 23 against 12
    // and 3. Upper case matches the case-blind comparison in itemIgual.
    return (EdCodProd->text().trimmed() + QLatin1Char('\n') + EdCodCor->text().trimmed() + QLatin1Char('\n')
            + EdCodTipo->text().trimmed() + QLatin1Char('\n') + (ComGrade ? CBoxGrade->currentText().trimmed() : QString()))
        .toUpper();
}

// ---------------------------------------------------------------------------------------
// Focus: entering panels

void TFPAPedInc::focoMudou(QWidget *antigo, QWidget *novo)
{
    // Drops changes that are not an entry into this dialog, and also stale ones: when a message or
    // an exit rule has already moved the focus on, novo is no longer the focused widget and its
    // entry steps must not run.
    if (!isVisible() || fechando_ || !novo || novo->window() != this || QApplication::focusWidget() != novo)
        return;
    // Coming back to the order number from another field, with a number typed, takes the same path
    // as "Novo". The test on antigo leaves out a return from another window or application, where
    // the user did not choose to go back to the number.
    if (novo == EdCodPedido && antigo != EdCodPedido && antigo && antigo->window() == this && !numeroPedido().isEmpty()) {
        BtnNovoClick(false);
        return;
    }
    // Remembers the table as it was on entry; EdCodTabelaExit compares with it and puts it back on
    // a refusal.
    if (novo == EdCodTabela && antigo != EdCodTabela)
        tabelaAnterior_ = EdCodTabela->text().trimmed();
    // Runs only on crossing the border of the box, not when moving between its fields. On false
    // the focus has already been sent to the header, so the steps below no longer apply to novo.
    if (pedido_inc::DentroDe(novo, GrpBoxProduto) && !pedido_inc::DentroDe(antigo, GrpBoxProduto)) {
        if (!GrpBoxProdutoEnter())
            return;
    }
    // The size grid is chosen for a given variant, so product, colour and type come first; the
    // first one missing gets the message and the focus.
    if (novo == CBoxGrade && antigo != CBoxGrade
        && !exigidos({{EdCodProd, EdCodProd->text().trimmed().isEmpty(), "produto"},
                      {EdCodCor, EdCodCor->text().trimmed().isEmpty(), "cor"},
                      {EdCodTipo, EdCodTipo->text().trimmed().isEmpty(), "tipo"}}))
        return;
    if (pedido_inc::DentroDe(novo, PnlQtVr) && !pedido_inc::DentroDe(antigo, PnlQtVr)) {
        if (!PnlQtVrEnter(false))
            return;
        // The price (or quantity) entered holds what the step just wrote: typed over, not
        // appended to (the step's writing undid the selection Tab or Enter made).
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()); e && pedido_inc::DentroDe(e, PnlQtVr))
            selecionaParaDigitar(e);
    }
    // Read and dropped together, so a refused slot exit excuses one entry only. Without the flag,
    // PnlQuantEnter would overwrite the sizes the user has to correct; left on, it would keep the
    // slots from being filled for a later item.
    const bool volta = voltaAoTamanho_;
    voltaAoTamanho_ = false;
    if (pedido_inc::DentroDe(novo, PnlQuant) && !pedido_inc::DentroDe(antigo, PnlQuant) && !volta) {
        // Straight into the slots (a click): the price step of the value panel first, when
        // it has not run for this item (with no product there is no item to price).
        if (precoDoItem_ != chaveItem() && !EdCodProd->text().trimmed().isEmpty() && !PnlQtVrEnter(false))
            return;
        PnlQuantEnter();
        // The size entered holds what the panel just filled: typed over, not appended to.
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()); e && pedido_inc::DentroDe(e, PnlQuant))
            selecionaParaDigitar(e);
    }
}

void TFPAPedInc::falta(QWidget *campo, const QString &nome)
{
    // A register with no row yet (a new company's): where its rows are made.
    QString onde;
    // Matches the exact texts that the callers give to exigidos, "vendedo(a)" included: changing
    // the spelling on one side alone loses the hint. A name not listed, such as "data do pedido",
    // leaves onde empty and only the basic message is shown.
    if (nome == QLatin1String("vendedo(a)"))
        onde = OndeCadastrar(Cadastro::Vendedor);
    else if (nome == QLatin1String("cliente"))
        onde = OndeCadastrar(RBtnPJ->isChecked() ? Cadastro::ClientePJ : Cadastro::ClientePF);
    else if (nome == QLatin1String("forma de pagamento"))
        onde = OndeCadastrar(Cadastro::FormaPgto);
    else if (nome == QLatin1String("tipo de venda"))
        onde = OndeCadastrar(Cadastro::TipoVenda);
    else if (nome == QLatin1String("produto"))
        onde = OndeCadastrar(ComGrade ? Cadastro::ProdutoComGrade : Cadastro::ProdutoSemGrade);
    else if (nome == QLatin1String("cor"))
        onde = OndeCadastrar(Cadastro::Cor);
    else if (nome == QLatin1String("tipo"))
        onde = OndeCadastrar(Cadastro::Tipo);
    else if (nome == QLatin1String("grade"))
        onde = OndeCadastrar(Cadastro::Grade);
    MsgErro(QStringLiteral("Tem que ser informado ") + nome + onde);
    campo->setFocus();
}

bool TFPAPedInc::exigidos(std::initializer_list<Exigido> campos)
{
    // Stops at the first empty field, so the user gets one message at a time and the order of the
    // list is the order in which fields are asked for.
    for (const Exigido &e : campos)
        if (e.vazio) {
            falta(e.campo, QString::fromUtf8(e.nome));
            return false;
        }
    return true;
}

bool TFPAPedInc::dataPedidoVazia() const
{
    // A half-typed date counts as missing too: an underscore left in the text means that a
    // position of the mask is still blank.
    return VazioSeMascara(MEdDtPedido->text()).trimmed().isEmpty() || MEdDtPedido->text().contains(QLatin1Char('_'));
}

bool TFPAPedInc::GrpBoxProdutoEnter()
{
    // The focus goes back to the header before any field of the box was really entered:
    // leaving that field is no exit.
    semSaida_ = true;
    // The destructor lowers the flag on every way out, and only after the return value is
    // computed, so it is still up while exigidos shows its message and moves the focus. The item's
    // exit rules test it and let the focus go unchecked.
    struct Volta {
        bool &b;
        ~Volta() { b = false; }
    } volta{semSaida_};
    // PnlQtVrEnter later uses the client, the date and the payment form to work out the price, so
    // the item box stays closed until the header has them.
    return exigidos({{MEdDtPedido, dataPedidoVazia(), "data do pedido"},
                     {EdCodVend, EdCodVend->text().trimmed().isEmpty(), "vendedo(a)"},
                     {EdCodCliente, EdCodCliente->text().trimmed().isEmpty(), "cliente"},
                     {DBLkupCBoxFPgto, DBLkupCBoxFPgto->currentIndex() < 0, "forma de pagamento"},
                     {DBLkupCBoxPAPedTipo, DBLkupCBoxPAPedTipo->currentIndex() < 0, "tipo de venda"}});
}

// ---------------------------------------------------------------------------------------
// Header fields

bool TFPAPedInc::MEdDtPedidoExit()
{
    return !DataFutura(MEdDtPedido->text(), true);
}

bool TFPAPedInc::EdCodVendExit()
{
    if (!BuscaVendedor(EdCodVend->text().trimmed(), this))
        return false;
    db::DataSet *ds = FModulePA->IBDSFuncion;
    // The code is taken from the row the dataset stands on after the search, so the field shows
    // the registered code and not the text as typed.
    EdCodVend->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdVend->setText(ds->campo(QStringLiteral("NOME")).asString());
    // The seller's commission is proposed only while the order has no number; on a reopened order,
    // passing through this field would otherwise replace the commission stored with it.
    if (numeroPedido().isEmpty())
        REdComiss->setText(pedido_inc::DuasCasas(ds->campo(QStringLiteral("COMISS1")).asFixo()));
    return true;
}

bool TFPAPedInc::EdCodClienteExit()
{
    const QString t = EdCodCliente->text().trimmed();
    const QString pj = RBtnPJ->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não");
    // Stays empty both when no code was typed and when the code is unknown for the chosen kind of
    // client; either case leads to the list. Text that is not a whole number refuses the exit
    // without opening it.
    std::optional<std::pair<QVariant, QString>> r;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        r = vendas::ClienteDoCodigo(RBtnPJ->isChecked(), t.toInt());
    }
    if (!r) {
        if (!FClLoc)
            return false;
        FClLoc->PessoaJuridica = RBtnPJ->isChecked();
        db::DataSet *ds = FModulePA->IBDSCliente;
        if (!escolheNaLista(*FClLoc, ds, QStringLiteral("select * from Cliente where Flag <> 3 and PJ = :PJ order by Nome"),
                            {{QStringLiteral("PJ"), pj}}))
            return false;
        r = std::make_pair(ds->campo(QStringLiteral("CODIGO")).valor(), ds->campo(QStringLiteral("NOME")).valor().toString());
    }
    EdCodCliente->setText(r->first.toString());
    EdCliente->setText(r->second);
    return true;
}

bool TFPAPedInc::REdComissExit()
{
    if (!ValidaReal(REdComiss->text(), true))
        return false;
    REdComiss->setText(pedido_inc::DuasCasas(ValorDoCampo(REdComiss)));
    return true;
}

int TFPAPedInc::codPgto() const
{
    // 0 stands for nothing chosen. The code comes from the item data, so it does not depend on how
    // the list is sorted.
    return DBLkupCBoxFPgto->currentIndex() < 0 ? 0 : DBLkupCBoxFPgto->currentData().toInt();
}

int TFPAPedInc::codTipo() const
{
    return DBLkupCBoxPAPedTipo->currentIndex() < 0 ? 0 : DBLkupCBoxPAPedTipo->currentData().toInt();
}

Fixo TFPAPedInc::taxaFinanc() const
{
    return DBLkupCBoxFPgto->currentIndex() < 0 ? Fixo() : vendas::TaxaFinanc(codPgto());
}

bool TFPAPedInc::DBLkupCBoxFPgtoExit()
{
    // The question comes last in the condition, so it is asked only when there are items and the
    // choice differs, in code and in description, from the stored payment form. A no still lets
    // the focus go and just leaves the net prices as they are.
    if (temItens() && DBLkupCBoxFPgto->currentIndex() >= 0 && codPgto() != codPgtoGravado_
        && DBLkupCBoxFPgto->currentText() != pgtoGravado_
        && MsgSimNao(QStringLiteral("Pedido já contém itens lançados.\r\rDeseja recalcular valor liquido ?")))
        AplicaTxFinanc();
    return true;
}

bool TFPAPedInc::EdCodTabelaExit()
{
    QString t = EdCodTabela->text().trimmed();
    // The two refusals differ. Here a no, or a linked document that forbids the change, restores
    // the old table and lets the focus go, as the order is back to what it was. Further down, an
    // invalid code or a cancelled list restores it too but returns false.
    if (t != tabelaAnterior_ && temItens()) {
        if (!MsgSimNao(QStringLiteral("Pedido já contém itens lançados.\r\rA mudança de tabela retirará todos os descontos "
                                      "e/ou acréscimos já aplicados sobre o valor bruto!\r\rDeseja continuar ?"))
            || !VerificaDocVinc()) {
            EdCodTabela->setText(tabelaAnterior_);
            return true;
        }
    }
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true)) {
            EdCodTabela->setText(tabelaAnterior_);
            return false;
        }
        // An unknown code opens the list instead of ending in an error, and t then takes the
        // chosen code, so the lines below treat both ways alike.
        if (!vendas::TabelaExiste(t.toInt())) {
            db::DataSet *ds = FModulePA2->IBDSTabela;
            if (!FPATabelaLoc
                || !escolheNaLista(*FPATabelaLoc, ds, QStringLiteral("select * from PATabela where Flag <> 3 order by Descr"))) {
                EdCodTabela->setText(tabelaAnterior_);
                return false;
            }
            t = ds->campo(QStringLiteral("CODIGO")).asString();
        }
        EdCodTabela->setText(t);
        EdTabela->setText(FModulePA2->DescrTabela(t));
    } else {
        // An empty table is accepted; only the old description has to go.
        EdTabela->clear();
    }
    // Compared again because t may have changed since the first test: with table 3 in use, typing
    // an unknown 99 and then picking 3 from the list leaves the table as it was, and nothing is
    // recalculated.
    if (t != tabelaAnterior_ && temItens()) {
        tabelaAnterior_ = t;
        RecalculaItens();
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Loading an order

bool TFPAPedInc::EdCodPedidoExit()
{
    QString t = EdCodPedido->text().trimmed();
    // An empty number means either a new order or one to be picked from the list; answering no and
    // then choosing nothing refuses the exit.
    if (t.isEmpty()) {
        if (MsgSimNao(QStringLiteral("Deseja incluir novo pedido ?"))) {
            LimpaPedido(false);
            return true;
        }
        if (!EscolhePedido(ComGrade, this))
            return false;
        return carregaPedido(FModulePA->IBDSPAPed->campo(QStringLiteral("CODIGO")).asString().trimmed());
    }
    if (!ValidaInteiro(t, true))
        return false;
    // Brings the number to its plain form before the search, so that 0042 is looked up, and shown,
    // as 42.
    t = QString::number(t.toLongLong());
    EdCodPedido->setText(t);
    // An unknown number leads to the list, and the order chosen there replaces the number typed.
    if (!vendas::PedidoExiste(t)) {
        if (!EscolhePedido(ComGrade, this))
            return false;
        t = FModulePA->IBDSPAPed->campo(QStringLiteral("CODIGO")).asString().trimmed();
    }
    return carregaPedido(t);
}

bool TFPAPedInc::carregaPedido(const QString &codPed)
{
    // Returns true on every path: an order that may not be opened leaves the dialog cleared and
    // the focus free to move, so the caller cannot tell a refusal from a loaded order by the
    // result.
    const std::optional<vendas::PedidoGravado> lido = vendas::LePedidoGravado(codPed);
    if (!lido) {
        LimpaPedido(false);
        return true;
    }
    const vendas::PedidoGravado &p = *lido;
    const bool gradePed = p.grade;
    // The panels and columns were laid out for ComGrade at showing time, so an order of the other
    // kind cannot be displayed here and is turned away before any field is filled.
    if (gradePed != ComGrade) {
        MsgCuidado(gradePed ? QStringLiteral("Pedido já lançado com grade.") : QStringLiteral("Pedido já lançado sem grade."));
        LimpaPedido(false);
        return true;
    }
    EdCodPedido->setText(p.codigo);
    MEdDtPedido->setText(p.dtPedido.toString(QStringLiteral("dd/MM/yy")));
    EdCodVend->setText(p.codVend.isNull() ? QString() : p.codVend.toString());
    EdVend->setText(p.vend);
    REdComiss->setText(pedido_inc::DuasCasas(p.comiss));
    (p.pj ? RBtnPJ : RBtnPF)->setChecked(true);
    EdCodCliente->setText(p.codCliente.isNull() ? QString() : p.codCliente.toString());
    EdCliente->setText(p.cliente);
    EdObs->setText(p.obs);
    EdNumOrdem->setText(p.numOrdem);
    // findData gives -1 for a code that is no longer in the list. The combo then shows no choice,
    // and GrpBoxProdutoEnter asks for one before items are touched.
    DBLkupCBoxFPgto->setCurrentIndex(DBLkupCBoxFPgto->findData(p.codPgto.toInt()));
    DBLkupCBoxPAPedTipo->setCurrentIndex(DBLkupCBoxPAPedTipo->findData(p.codTipo.toInt()));
    EdCodTabela->setText(p.codTabela.isNull() ? QString() : p.codTabela.toString());
    EdTabela->setText(FModulePA2->DescrTabela(EdCodTabela->text()));
    // Set along with the field, so that loading an order is not taken for a change of table.
    tabelaAnterior_ = EdCodTabela->text();
    codPgtoGravado_ = p.codPgto.isNull() ? -1 : p.codPgto.toInt();
    pgtoGravado_ = p.pgto;
    AbreItens(codPed);
    if (!itens_.empty()) {
        // A second check, now on the items, since the header was tested above. The first item
        // speaks for the whole order, and an order without items passes.
        const bool gradeItem = !itens_.front().grade.trimmed().isEmpty();
        if (gradeItem != ComGrade) {
            MsgErro(gradeItem ? QStringLiteral("Pedido retirado com opção de grade")
                              : QStringLiteral("Pedido retirado sem opção de grade"));
            LimpaPedido(false);
            return true;
        }
    }
    AtualizaTotais();
    // By now the order is on screen, so each refusal from here on has to clear it again. The
    // listing works from codPed and not from the fields.
    if (vendas::MaiorConfirmacao(codPed) == QLatin1String("CT")) {
        if (MsgSimNao(QStringLiteral("Pedido teve confirmação total.\r\rAlteração negada!\r\rDeseja lista pedido ?")))
            ListaPedido(ComGrade, codPed);
        LimpaPedido(false);
        return true;
    }
    if (!p.lote.isNull()) {
        lote_ = p.lote.toString();
        MsgCuidado(QStringLiteral("Lote : ") + lote_ + QStringLiteral("\rPedido já tem lote registrado.\r\r")
                   + QStringLiteral("Alterações de quantidades, inclusões de novos itens ou exclusões de ")
                   + QStringLiteral("itens já cadastrados serão negadas!"));
        // LimpaPedido lifts this lock. PnlQtVrEnter reads the panel's state as well, so the size
        // slots stay locked together with the quantity.
        PnlQt->setEnabled(false);
    }
    if (Controle::SimDoControle(QStringLiteral("PAPedGerarDoc"))) {
        // The text returned is itself the question to show; an empty one means that no linked
        // document stands in the way.
        const QString m = vendas::DocVinculadoBloqueado(codPed);
        if (!m.isEmpty()) {
            if (MsgSimNao(m))
                ListaPedido(ComGrade, codPed);
            LimpaPedido(false);
            return true;
        }
    }
    return true;
}

void TFPAPedInc::AbreItens(const QString &codPed)
{
    // Rebuilds itens_ and the table in one pass, keeping row i and itens_[i] the same item;
    // whatever changes one has to change the other.
    itens_.clear();
    const std::vector<vendas::ItemGravado> r = vendas::LeItensGravados(codPed);
    // The rows have to exist before setItem is called on them. The table takes ownership of the
    // cell items and deletes those they replace.
    DBGrdItem->setRowCount(int(r.size()));
    int i = 0;
    for (const vendas::ItemGravado &v : r) {
        LinhaItem l;
        l.codigo = v.codigo;
        l.codProd = v.codProd;
        l.prod = v.prod;
        l.codCor = v.codCor;
        l.cor = v.cor;
        l.codTipo = v.codTipo;
        l.tipo = v.tipo;
        l.grade = v.grade;
        l.unid = v.unid;
        l.obs = v.obs;
        l.vrBruto = v.vrBruto;
        l.vrLiq = v.vrLiq;
        l.qtGrade = v.qtGrade;
        l.comiss = v.comiss;
        l.qt = v.qt;
        // c runs on through all the cells of the row, so this sequence, the sizes and the four
        // totals have to follow the headings in montaGradeItens.
        const QStringList cels{l.codProd, l.codCor, l.cor, l.codTipo, l.tipo, l.grade, l.qtGrade.paraTexto(), l.prod};
        int c = 0;
        for (const QString &s : cels)
            DBGrdItem->setItem(i, c++, new QTableWidgetItem(s));
        // Sizes without quantity are left blank, so a row shows only what was ordered.
        for (int n = 0; n < 15; ++n)
            DBGrdItem->setItem(i, c++, new QTableWidgetItem(l.qt[size_t(n)].ehZero() ? QString() : l.qt[size_t(n)].paraTexto()));
        DBGrdItem->setItem(i, c++, new QTableWidgetItem(l.qtTotal().paraTexto()));
        DBGrdItem->setItem(i, c++, new QTableWidgetItem(pedido_inc::DuasCasas(l.vrBruto)));
        DBGrdItem->setItem(i, c++, new QTableWidgetItem(l.vrLiq.paraTexto(4)));
        DBGrdItem->setItem(i, c++, new QTableWidgetItem(calculos::MultiplicaPar(l.qtTotal(), l.vrLiq).paraTexto(4)));
        itens_.push_back(l);
        ++i;
    }
    if (!itens_.empty())
        DBGrdItem->selectRow(0);
    BtnEliminar->setEnabled(!itens_.empty());
    BtnListar->setEnabled(!itens_.empty());
}

// ---------------------------------------------------------------------------------------
// Item panel

bool TFPAPedInc::EdCodProdExit()
{
    if (semSaida_ || semItem())
        return true;
    const QString t = EdCodProd->text().trimmed();
    std::vector<vendas::VarianteEstoque> r;
    bool escolhido = false;
    if (!t.isEmpty())
        r = vendas::VariantesDoProduto(t);
    // No product typed, or none found, opens the stock list. The row chosen there is read again
    // through VarianteDoItem, so what follows works on the same kind of record in both cases.
    if (r.empty()) {
        TFPAProdLoc *l = GaranteFPAProdLoc(this);
        l->ComGrade = ComGrade;
        l->FiltraGrade = true;
        l->PermiteIncluir = true;
        db::DataSet *ds = FModulePA->IBDSPAEstoque;
        if (ExecutaModal(*l) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
        const std::optional<vendas::VarianteEstoque> v =
            vendas::VarianteDoItem(ds->campo(QStringLiteral("CODPROD")).asString(), ds->campo(QStringLiteral("CODCOR")).asString(),
                                   ds->campo(QStringLiteral("CODTIPO")).asString());
        if (!v)
            return false;
        r.push_back(*v);
        escolhido = true;
    }
    EdCodProd->setText(r[0].codProd.trimmed());
    EdProd->setText(r[0].prod);
    // With a single variant, colour and type are known and filled in. With several they are
    // blanked: a colour left from the previous product could otherwise be priced with this one.
    if (escolhido || r.size() == 1) {
        EdCodCor->setText(r[0].codCor.trimmed());
        EdTipoCor->setText(r[0].cor);
        EdCodTipo->setText(r[0].codTipo.trimmed());
        EdTipo->setText(r[0].tipo);
    } else {
        for (QLineEdit *e : {EdCodCor, EdTipoCor, EdCodTipo, EdTipo})
            e->clear();
    }
    // The variant complete: on to its grid, or its unit.
    if (!EdCodCor->text().trimmed().isEmpty() && !EdCodTipo->text().trimmed().isEmpty())
        (ComGrade ? static_cast<QWidget *>(CBoxGrade) : static_cast<QWidget *>(CBoxUnid))->setFocus(Qt::TabFocusReason);
    return true;
}

bool TFPAPedInc::EdCodCorExit()
{
    if (semSaida_ || semItem())
        return true;
    QString t = EdCodCor->text().trimmed().toUpper();
    if (!t.isEmpty()) {
        // Brings the code to its stored width before the search: e5 becomes E05, and 7 becomes
        // 007. After the E at most two characters are read, so E123 is taken as E12.
        if (t.startsWith(QLatin1Char('E'))) {
            const QString d = t.mid(1, 2);
            if (d.isEmpty() || !ValidaInteiro(d, false)) {
                MsgErro(QStringLiteral("Cor especial informada não é válida."));
                return false;
            }
            t = QStringLiteral("E") + ZeroEsquerda(QString::number(d.toInt()), 2);
        } else {
            if (!ValidaInteiro(t, true))
                return false;
            t = ZeroEsquerda(QString::number(t.toInt()), 3);
        }
        EdCodCor->setText(t);
        // A colour that is not found does not end the exit; it goes on to the list below, as an
        // empty field does.
        if (const std::optional<QString> nome = vendas::NomeDaCor(t, ComGrade && Controle::SimDoControle(QStringLiteral("Lote")))) {
            EdTipoCor->setText(*nome);
            return true;
        }
    }
    if (!FCorLoc)
        return false;
    FCorLoc->ComGrade = ComGrade;
    db::DataSet *ds = FModulePA->IBDSCor;
    if (!escolheNaLista(*FCorLoc, ds, QStringLiteral("select * from Cor where Flag <> 3 order by Tipo")))
        return false;
    poeEscolhido(ds, EdCodCor, EdTipoCor, QStringLiteral("TIPO"));
    return true;
}

bool TFPAPedInc::EdCodTipoExit()
{
    if (semSaida_ || semItem())
        return true;
    const QString t = EdCodTipo->text().trimmed();
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        if (const auto r = vendas::TipoDoCodigo(t)) {
            EdCodTipo->setText(r->first);
            EdTipo->setText(r->second);
            return true;
        }
    }
    if (!FTipCalcLoc)
        return false;
    db::DataSet *ds = FModulePA->IBDSTipCalc;
    if (!escolheNaLista(*FTipCalcLoc, ds, QStringLiteral("select * from TipCalc where Flag <> 3 order by Tipo")))
        return false;
    poeEscolhido(ds, EdCodTipo, EdTipo, QStringLiteral("TIPO"));
    return true;
}

bool TFPAPedInc::CBoxGradeExit()
{
    if (semSaida_)
        return true;
    const QString cor = EdCodCor->text().trimmed();
    // Only colours starting with E are checked against the size grid, and only once a grid is
    // chosen.
    if (!cor.startsWith(QLatin1Char('E')) || CBoxGrade->currentText().isEmpty())
        return true;
    if (!vendas::CorCompostaNaGrade(cor, CBoxGrade->currentText())) {
        MsgErro(QStringLiteral("Não localizada a cor composta com a grade informada."));
        EdCodCor->setFocus();
    }
    // True even after the message, because the focus has just been sent to the colour; refusing
    // the exit would hold it on the size grid instead.
    return true;
}

// Both conditions are needed: with the product blank but the focus moving on within the box, the
// exit rules still open their lists, so a product can be picked without typing.
bool TFPAPedInc::semItem() const
{
    // Leaving the item box with no product typed: nothing is being prepared, no list opens.
    return EdCodProd->text().trimmed().isEmpty() && !pedido_inc::DentroDe(destinoSaida(), GrpBoxProduto);
}

// Finds the recorded item with the same variant as the one on screen and gives its index in
// itens_, which is also its row, or -1. With size grid, the grid is part of the identity: one
// product in two grids makes two items. The parts compared have to stay the same as in chaveItem.
int TFPAPedInc::itemIgual() const
{
    for (size_t i = 0; i < itens_.size(); ++i) {
        const LinhaItem &l = itens_[i];
        if (l.codProd.trimmed().compare(EdCodProd->text().trimmed(), Qt::CaseInsensitive) == 0
            && l.codCor.trimmed().compare(EdCodCor->text().trimmed(), Qt::CaseInsensitive) == 0
            && l.codTipo.trimmed().compare(EdCodTipo->text().trimmed(), Qt::CaseInsensitive) == 0
            && (!ComGrade || l.grade.trimmed().compare(CBoxGrade->currentText().trimmed(), Qt::CaseInsensitive) == 0))
            return int(i);
    }
    return -1;
}

// The price step of an item: checks the variant, finds its price, loads units and standard
// quantities, then lays an already recorded item with the same variant over them. With recalculo
// true the stock message is skipped and the new price is kept instead of the recorded one. False
// means the item cannot go on, and the focus has been moved or the item cleared.
bool TFPAPedInc::PnlQtVrEnter(bool recalculo)
{
    if (!exigidos({{EdCodProd, EdCodProd->text().trimmed().isEmpty(), "produto"},
                   {EdCodCor, EdCodCor->text().trimmed().isEmpty(), "cor"},
                   {EdCodTipo, EdCodTipo->text().trimmed().isEmpty(), "tipo"},
                   {CBoxGrade, ComGrade && CBoxGrade->currentText().trimmed().isEmpty(), "grade"}}))
        return false;
    const QString prod = EdCodProd->text().trimmed(), cor = EdCodCor->text().trimmed(), tipo = EdCodTipo->text().trimmed();
    const std::optional<vendas::VarianteEstoque> r = vendas::VarianteDoItem(prod, cor, tipo);
    const bool gradeEst = r && r->grade;
    if (r && !ComGrade && gradeEst) {
        MsgCuidado(QStringLiteral("Produto lançado com grade."));
        LimpaItem();
        return false;
    }
    // Colours starting with E pass although their variant is not marked as having a size grid;
    // they are checked against the grid in CBoxGradeExit.
    if (r && ComGrade && !gradeEst && !cor.startsWith(QLatin1Char('E'))) {
        MsgCuidado(QStringLiteral("Produto lançado sem grade."));
        LimpaItem();
        return false;
    }
    unidEstoque_ = r ? r->unid.trimmed() : QString();
    // The price is looked for in stages: by client or by table, depending on PATabelaCl, then the
    // stock record's sale price when that gave zero. The client's discount comes last, so it also
    // applies to the fallback price.
    Fixo preco = Controle::SimDoControle(QStringLiteral("PATabelaCl"))
                     ? FModulePA2->PrecoCliente(EdCodCliente->text().trimmed(), prod, cor, tipo)
                     : FModulePA2->PrecoTabela(EdCodTabela->text().trimmed(), prod, cor, tipo);
    if (preco.ehZero() && r)
        preco = r->vrVenda;
    if (!preco.ehZero()) {
        if (const auto d = servicos::DescMetaCliente(TipoComiss, EdCodCliente->text().trimmed(), MEdDtPedido->text(), preco))
            preco = *d;
    }
    REdVrUnit->setText(pedido_inc::DuasCasas(preco));
    precoRegistrado_ = REdVrUnit->text();
    // Writing the price by code triggers no exit rule, so it is called here; otherwise the net
    // price and total would still be those of the former item.
    REdVrUnitExit();
    CarregaUnidades(unidEstoque_);
    if (!recalculo && vendas::PedidoBaixaEstoque() && Controle::SimDoControle(QStringLiteral("PAPedShowEst")) && r) {
        const Fixo est = vendas::EstoqueAtualDoItem(prod, cor, tipo);
        MsgInformacao(QStringLiteral("Estoque atual : ") + est.paraTexto());
    }
    if (ComGrade) {
        const QString g = CBoxGrade->currentText().trimmed();
        const std::optional<vendas::GradePadrao> gr = vendas::LeGradePadrao(g);
        if (!gr) {
            MsgErro(QStringLiteral("Falha na localização da grade."));
            CBoxGrade->setFocus();
            return false;
        }
        gradeAberta_ = gr->aberta;
        // The slots are open only when the grid allows it and the order's lot has not locked the
        // quantities.
        PnlQuant->setEnabled(gradeAberta_ && PnlQt->isEnabled());
        Fixo total;
        // Starts the item with one standard grid: sizes of 1, 2, 2 and 1 give a quantity of 6 and
        // a count of 1. qtPadrao_ keeps these figures as the base for later multiples, whatever is
        // typed in the slots.
        for (int n = 0; n < 15; ++n) {
            qtPadrao_[size_t(n)] = gr->qt[size_t(n)];
            total += qtPadrao_[size_t(n)];
            EdQt[n]->setText(qtPadrao_[size_t(n)].ehZero() ? QString() : qtPadrao_[size_t(n)].paraTexto());
        }
        IEdQt->setText(total.paraTexto());
        IEdQtTotal->setText(total.ehZero() ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // Has to come after the standard quantities are written, since a recorded item replaces what
    // the fields show while qtPadrao_ keeps the standard.
    const int i = itemIgual();
    if (i >= 0) {
        const LinhaItem &l = itens_[size_t(i)];
        if (ComGrade) {
            IEdQt->setText(l.qtGrade.paraTexto());
            for (int n = 0; n < 15; ++n)
                EdQt[n]->setText(l.qt[size_t(n)].ehZero() ? QString() : l.qt[size_t(n)].paraTexto());
        }
        if (!recalculo)
            REdVrUnit->setText(pedido_inc::DuasCasas(l.vrBruto));
        precoRegistrado_ = REdVrUnit->text();
        REdComissItem->setText(pedido_inc::DuasCasas(l.comiss));
        EdObsItem->setText(l.obs);
        REdVrUnitExit();
        // When the recorded unit is no longer among those offered, the stock unit chosen by
        // CarregaUnidades stays.
        const int u = CBoxUnid->findText(l.unid.trimmed());
        if (u >= 0)
            CBoxUnid->setCurrentIndex(u);
    }
    TotalizaItem();
    // Set only here, at the end: an early return leaves the item unmarked, so focoMudou runs the
    // step again before the slots can be used.
    precoDoItem_ = chaveItem();
    return true;
}

// Offers the stock unit first, then the standard unit it belongs to, then the other units of that
// standard, skipping repeats. When the standard is KG, the conversions for the client, product and
// type are added, so those fields have to be filled beforehand. Without a stock unit the list
// stays empty.
void TFPAPedInc::CarregaUnidades(const QString &u)
{
    CBoxUnid->clear();
    if (u.isEmpty())
        return;
    CBoxUnid->addItem(u);
    QString s = u;
    if (!TFModuleSif::UnidadePadrao(u)) {
        s = vendas::PadraoDaUnidade(u);
        if (!s.isEmpty() && s != u)
            CBoxUnid->addItem(s);
    }
    if (!s.isEmpty())
        for (const QString &x : vendas::UnidadesDoPadrao(s)) {
            if (x != u && CBoxUnid->findText(x) < 0)
                CBoxUnid->addItem(x);
        }
    if (s == QLatin1String("KG")) {
        CBoxUnid->addItems(vendas::ConversoesKgDoCliente(EdCodCliente->text().trimmed().toInt(), EdCodProd->text().trimmed(),
                                                         EdCodTipo->text().trimmed()));
    }
    CBoxUnid->setCurrentIndex(0);
}

bool TFPAPedInc::REdVrUnitExit()
{
    if (semSaida_)
        return true;
    if (!ValidaReal(REdVrUnit->text(), true))
        return false;
    const Fixo preco = ValorDoCampo(REdVrUnit).arredonda(4);
    REdVrUnit->setText(pedido_inc::DuasCasas(preco));
    // Written before TotalizaItem, which reads the net price back from this field; its four
    // decimals are the precision the item's total works with.
    REdVrLiq->setText(vendas::PrecoFinanciado(preco, taxaFinanc()).paraTexto(4));
    TotalizaItem();
    return true;
}

void TFPAPedInc::TotalizaItem()
{
    // Works from the fields and not from variables, so it has to be called after a change of
    // quantity, price or net price. With 3 units at 10,50 gross and 9,9750 net, the totals are
    // 31,50 and 29,9250. With size grid, IEdQtTotal holds the number of grids and is left alone.
    const Fixo q = ValorDoCampo(IEdQt);
    if (!ComGrade)
        IEdQtTotal->setText(pedido_inc::DuasCasas((q * ValorDoCampo(REdVrUnit)).arredonda(2)));
    // Shown with four decimals, an exact half away from zero (0,5 x 0,0001 is 0,0001).
    REdTLiqGr->setText((q * ValorDoCampo(REdVrLiq)).arredonda(4).paraTexto(4));
}

Fixo TFPAPedInc::somaQt() const
{
    // Sums what the slots show and not the standard quantities, so sizes changed by hand are
    // counted.
    Fixo s;
    for (QLineEdit *e : EdQt)
        s += ValorDoCampo(e);
    return s;
}

// Checks the quantity and derives the number of grids from it. reencheSlots tells who rules: true
// spreads the quantity over the sizes by the standard, false leaves the slots as they were typed.
bool TFPAPedInc::IEdQtExit(bool reencheSlots)
{
    if (semSaida_)
        return true;
    if (ComGrade) {
        if (!ValidaInteiro(IEdQt->text().trimmed(), true))
            return false;
        const Fixo q = ValorDoCampo(IEdQt);
        if (q.ehZero()) {
            MsgErro(QStringLiteral("Tem que ser informado quantidade"));
            return false;
        }
        Fixo total;
        for (const Fixo &p : qtPadrao_)
            total += p;
        // A size grid without standard quantities has no multiple to respect, and dividing by its
        // total would be dividing by zero; its count of grids is shown as 0.
        if (!total.ehZero()) {
            if (!vx::MostraResultado(vendas::ValidaMultiploGrade(total, q)))
                return false;
            // With a standard of 6 pairs, a quantity of 18 gives 3 grids, and a size that has 2 in
            // the standard gets 6.
            const Fixo grades = (q / total).arredonda(4, Arredondamento::Par);
            IEdQtTotal->setText(grades.paraTexto());
            if (reencheSlots)
                for (int n = 0; n < 15; ++n) {
                    const Fixo v = (qtPadrao_[size_t(n)] * grades).arredonda(4, Arredondamento::Par);
                    EdQt[n]->setText(v.ehZero() ? QString() : v.paraTexto());
                }
        } else {
            IEdQtTotal->setText(QStringLiteral("0"));
        }
    } else if (!ValidaReal(IEdQt->text(), true)) {
        return false;
    }
    TotalizaItem();
    return true;
}

void TFPAPedInc::PnlQuantEnter()
{
    // Fills the slots from the standard and the number of grids, replacing whatever they held: 2
    // pairs in the standard and 3 grids give 6. focoMudou therefore calls it only on a real entry
    // into the panel.
    const Fixo grades = ValorDoCampo(IEdQtTotal);
    for (int n = 0; n < 15; ++n) {
        const Fixo v = (qtPadrao_[size_t(n)] * grades).arredonda(4, Arredondamento::Par);
        EdQt[n]->setText(v.ehZero() ? QString() : v.paraTexto());
    }
}

void TFPAPedInc::MostraSomaDosSlots()
{
    // The reverse of IEdQtExit: here the slots decide the quantity and the number of grids. Slots
    // adding up to 15 over a standard of 6 show 2,5 grids; nothing is refused at this point, as
    // the user may still be filling in sizes.
    const Fixo soma = somaQt();
    IEdQt->setText(soma.paraTexto());
    Fixo total;
    for (const Fixo &p : qtPadrao_)
        total += p;
    if (ComGrade && !total.ehZero())
        IEdQtTotal->setText((soma / total).arredonda(4, Arredondamento::Par).paraTexto());
    TotalizaItem();
}

bool TFPAPedInc::PnlQuantExit()
{
    // The sum goes into the quantity field first, because IEdQtExit checks what it reads there.
    // Passing false keeps the user's distribution: sizes changed from 2, 2, 2 to 3, 1, 2 still add
    // up to 6, and a refill would turn them back into the standard.
    IEdQt->setText(somaQt().paraTexto());
    return IEdQtExit(false);
}

} // namespace vx
