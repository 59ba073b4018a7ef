/*
 * Runs the two raw-material order forms: one enters and changes orders item by item, the other
 * lists and deletes them. In the entry form, supplier, number and date come first; leaving the
 * number loads an order or starts a new one, and BtnAcrescClick gathers the fields into a header
 * and an item for GravaItem. After a change the items are read again from the database, so grid
 * and totals show what is stored. precoDoItem_ remembers which item the shown price belongs to. In
 * the deletion form, pedidos_ runs parallel to the grid rows and searches move the grid cursor.
 */
#include "purchasing/pedido_mp_inc.h"

#include "ui_TFMPPedExc.h"
#include "ui_TFMPPedInc.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/lista_gradual.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "purchasing/itens_mp_form.h"
#include "purchasing/pedido_mp_impressao.h"
#include "catalogue/regras_estoque.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfmptipoloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace vx {

using namespace pedidomp;

namespace {

// The name of a colour or type code shown (empty when it names nothing).
QString nomeMP(bool cor, const QString &codigo)
{
    bool ok = false;
    // Empty or non-numeric text fails the conversion and gives an empty name without a query.
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    // Both tables keep the name in a column called Tipo, so one query serves both. The table name
    // comes from two fixed literals and the code goes in as a parameter.
    const QVariant v = FModule->conexao()->valor(QStringLiteral("select Tipo from ")
                                                     + (cor ? QStringLiteral("MPCor") : QStringLiteral("MPTipo"))
                                                     + QStringLiteral(" where Flag <> 3 and Codigo = ?"),
                                                 {n});
    return v.isValid() ? v.toString() : QString();
}

} // namespace

TFMPPedInc::TFMPPedInc(QWidget *pai) : FormItensMP(pai), ui(new Ui::TFMPPedInc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("MPPED"), QStringLiteral("MPPEDITEM")});
    configuraCampos();
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(ui->BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(ui->BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    connect(ui->BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
    for (QWidget *w : {static_cast<QWidget *>(ui->BtnListar), static_cast<QWidget *>(ui->BtnNovo)})
        isentaSaida(w);
    // The order number and the product code are typed in upper case (a product "m1" is M1).
    CaixaAlta(ui->EdCodPedido);
    CaixaAlta(ui->EdCodProd);
    // A rule that returns false sends the focus back to its field, so the handlers must return
    // false only when the user has to correct or choose something there.
    regraSaida(ui->EdCodFornec, [this] { return EdCodFornecExit(); });
    regraSaida(ui->EdCodPedido, [this] { return EdCodPedidoExit(); });
    regraSaida(ui->MEdDtPedido, [this] { return MEdDtPedidoExit(); });
    regraSaida(ui->REdDesc1, [this] { return REdDescExit(ui->REdDesc1); });
    regraSaida(ui->REdDesc2, [this] { return REdDescExit(ui->REdDesc2); });
    LigaCamposDoItem(this, {ui->IEdQt, ui->REdVrliq});
    // This signal reports focus moves of the whole application, so focoMudou first asks
    // FocoParaOItem whether the move concerns this form's item.
    connect(qApp, &QApplication::focusChanged, this, &TFMPPedInc::focoMudou);
}

TFMPPedInc::~TFMPPedInc()
{
    delete ui;
}

// Turns focus moves into the steps of an item: the header check on entering the product box, then
// the price step on entering quantity, unit price or a size. Each step ends the handler, since a
// failed check has already moved the focus elsewhere.
void TFMPPedInc::focoMudou(QWidget *antigo, QWidget *novo)
{
    if (!FocoParaOItem(this, novo))
        return;
    // The header is checked only when the focus crosses into the box from outside; moving between
    // fields inside it does not ask again.
    if (DentroDe(novo, ui->GrpBoxProduto) && !DentroDe(antigo, ui->GrpBoxProduto) && !GrpBoxProdutoEnter())
        return;
    if ((novo == ui->IEdQt || novo == ui->REdVrUnit) && antigo != novo) {
        REdVrUnitEnter(static_cast<QLineEdit *>(novo));
        return;
    }
    // Straight into a size (a click past the unit price): the unit price's step first, when
    // it has not run for this item (with no product there is no item to price).
    if (ehSlot(novo) && precoDoItem_ != chaveItem() && !ui->EdCodProd->text().trimmed().isEmpty())
        REdVrUnitEnter(ui->REdVrUnit);
}

// Identifies the item typed on the form, for comparison with precoDoItem_. The line breaks keep
// the parts apart: product "A1" with colour "2" and product "A" with colour "12" give different
// keys. Upper case makes "m1" and "M1" the same product.
QString TFMPPedInc::chaveItem() const
{
    return (ui->EdCodProd->text().trimmed() + QLatin1Char('\n') + ui->EdCodCor->text().trimmed() + QLatin1Char('\n')
            + ui->EdCodTipo->text().trimmed())
        .toUpper();
}

bool TFMPPedInc::ehSlot(const QWidget *w) const
{
    for (int i = 0; i < QtSlots; ++i)
        if (w == slot(i))
            return true;
    return false;
}

// The lookup lists are set to this form's grid kind before any field can open them. nomes_ must be
// filled before LimpaCampos, which redraws the item grid with it.
void TFMPPedInc::FormShow()
{
    GaranteFMPPedLoc(this)->ComGrade = ComGrade;
    TFMPProdLoc *mp = GaranteFMPProdLoc(this);
    mp->ComGrade = ComGrade;
    mp->TodasGrades = false;
    mp->PermiteIncluir = true;
    nomes_ = MostraPainelDoItem(this, ComGrade);
    PreencheGrade(ui->DBGrdItem, {}, ComGrade, nomes_);
    LimpaCampos();
}

// Returns the form to an empty order: closes the order datasets, restores the default texts and
// today's date, and forgets the items. It also serves the refusals in carrega and BtnAcrescClick,
// so nothing of a refused order stays on screen.
void TFMPPedInc::LimpaCampos()
{
    ui->PnlUltCod->setText(QStringLiteral("Últ. Cód. : "));
    FModuleMP->IBDSMPPed->close();
    FModuleMP->IBDSMPPedItem->close();
    limpaEdicoes();
    for (QLineEdit *e : {ui->REdVrUnit, ui->REdVrliq, ui->REdTLiqGr, ui->REdDesc1, ui->REdDesc2, ui->REdTBrPed,
                         ui->REdTLiqPed})
        e->setText(QStringLiteral("0,00"));
    ui->IEdQt->setText(QStringLiteral("0"));
    // With the grid this field shows a count of pieces from the sizes, so it starts as a plain
    // zero.
    ui->IEdQtTotal->setText(ComGrade ? QStringLiteral("0") : QStringLiteral("0,00"));
    ui->BtnAcresc->setEnabled(false);
    ui->BtnEliminar->setEnabled(false);
    ui->BtnListar->setEnabled(false);
    ui->MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    // The second discount stays closed until there is a discount to follow; REdDescExit and
    // carrega open it.
    ui->PnlDesc2->setEnabled(false);
    // An empty key never equals chaveItem(), which holds two line breaks even when the fields are
    // blank. Clearing it therefore means that no item has a price yet.
    precoDoItem_.clear();
    itens_.clear();
    PreencheGrade(ui->DBGrdItem, itens_, ComGrade, nomes_);
    ui->ChBoxPJ->setFocus();
}

// Clears the item alone and keeps supplier, number, date, discounts and order totals, so the next
// item of the same order can be typed at once.
void TFMPPedInc::LimpaItem()
{
    for (QLineEdit *e : {ui->EdCodProd, ui->EdProd, ui->EdCodCor, ui->EdCor, ui->EdCodTipo, ui->EdTipo})
        e->clear();
    ui->IEdQt->setText(QStringLiteral("0"));
    for (QLineEdit *e : {ui->REdVrUnit, ui->REdVrliq, ui->REdTLiqGr})
        e->setText(QStringLiteral("0,00"));
    ui->IEdQtTotal->setText(ComGrade ? QStringLiteral("0") : QStringLiteral("0,00"));
    for (int i = 0; i < QtSlots; ++i)
        slot(i)->clear();
    precoDoItem_.clear();
    ui->BtnAcresc->setEnabled(false);
    ui->EdCodProd->setFocus();
}

// Empty or non-numeric text gives 0.
int TFMPPedInc::codFornec() const
{
    return ui->EdCodFornec->text().trimmed().toInt();
}

bool TFMPPedInc::EdCodFornecExit()
{
    if (!SaidaFornecedor(ui->ChBoxPJ, ui->EdCodFornec, ui->EdFornec, this))
        return false;
    // Runs after SaidaFornecedor because the code may have come from the list, and the last order
    // number shown belongs to the supplier finally chosen.
    ui->PnlUltCod->setText(QStringLiteral("Últ. Cód. : ") + UltimoPedido(codFornec()));
    return true;
}

// A typed number of a live order loads it. An unknown number asks whether to start a new order,
// and a "no" opens the list; an empty field opens the list directly. False is returned when the
// number is not an integer or nothing was chosen.
bool TFMPPedInc::EdCodPedidoExit()
{
    const QString t = ui->EdCodPedido->text().trimmed();
    std::optional<PedidoLido> p;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        // The number as NumeroPedido returns it goes back into the field, because ListaItens,
        // BtnAcrescClick and BtnListarClick read the field again and must use the same text as
        // this lookup.
        const QString numero = NumeroPedido(t);
        ui->EdCodPedido->setText(numero);
        p = LePedido(numero, codFornec());
        if (!p) {
            if (MsgSimNao(QStringLiteral("Deseja incluir novo Pedido?"))) {
                // A new order writes nothing here: this only refreshes the grid and totals, and
                // the order reaches GravaItem with its first item.
                ListaItens();
                return true;
            }
            p = EscolhePedidoMP(ComGrade, this);
        }
    } else {
        p = EscolhePedidoMP(ComGrade, this);
    }
    if (!p)
        return false;
    // The result is not passed on. When carrega refuses, LimpaCampos has already moved the focus
    // to the start of the form, and returning false would pull it back to the order number.
    carrega(*p);
    return true;
}

// Puts a stored order on the form. An order of the other grid kind, or one already confirmed
// totally, is refused with a message and the form is cleared.
bool TFMPPedInc::carrega(const PedidoLido &p)
{
    if (p.grade != ComGrade) {
        MsgCuidado(p.grade ? QStringLiteral("Pedido já lançado com grade.") : QStringLiteral("Pedido já lançado sem grade."));
        LimpaCampos();
        return false;
    }
    ui->EdCodPedido->setText(p.codigo);
    ui->MEdDtPedido->setText(p.data.toString(QStringLiteral("dd/MM/yy")));
    ui->EdCodFornec->setText(QString::number(p.codFornec));
    ui->EdFornec->setText(p.fornec);
    ui->ChBoxPJ->setChecked(p.pj);
    ui->REdDesc1->setText(TextoDesconto(p.desc1));
    ui->REdDesc2->setText(TextoDesconto(p.desc2));
    // Either discount opens the second box, so an order stored with only a second discount can
    // still have it changed.
    ui->PnlDesc2->setEnabled(!p.desc1.ehZero() || !p.desc2.ehZero());
    // ListaItens takes number and supplier from the fields, so it must come after they are filled.
    ListaItens();
    // Closed to change once confirmed totally (this order of this supplier).
    if (TemConfirmacaoTotal(p.codigo, p.codFornec)) {
        MsgCuidado(QString::fromUtf8(MsgAlteracaoNegada));
        LimpaCampos();
        return false;
    }
    return true;
}

// Refuses a future day. A missing date is asked for later, by GrpBoxProdutoEnter and
// BtnAcrescClick.
bool TFMPPedInc::MEdDtPedidoExit()
{
    return !DataFutura(ui->MEdDtPedido->text(), true);
}

bool TFMPPedInc::REdDescExit(QLineEdit *campo)
{
    if (!vx::MostraResultado(ConfereDesconto(campo->text())))
        return false;
    // Rewritten in the standard form of TextoDesconto, so the field shows the value that will be
    // read back from it.
    campo->setText(TextoDesconto(LeDesconto(campo->text())));
    if (campo == ui->REdDesc1 && !LeDesconto(campo->text()).ehZero()) {
        // The panel is enabled before the focus moves, since Qt gives no keyboard focus to a
        // disabled widget.
        ui->PnlDesc2->setEnabled(true);
        ui->REdDesc2->setFocus();
    }
    return true;
}

// Returns false in every case, so a check can report, move the focus and fail in one return
// statement.
bool TFMPPedInc::falta(QWidget *campo, const QString &nome)
{
    MsgErro(QStringLiteral("Tem que ser informado ") + nome);
    campo->setFocus();
    return false;
}

// Checks in the order the header is filled in and stops at the first gap. A missing supplier sends
// the focus to the PJ box, because the kind of supplier decides how the code is looked up.
bool TFMPPedInc::GrpBoxProdutoEnter()
{
    if (ui->EdCodFornec->text().trimmed().isEmpty())
        return falta(ui->ChBoxPJ, QStringLiteral("fornecedor"));
    if (ui->EdCodPedido->text().trimmed().isEmpty())
        return falta(ui->EdCodPedido, QStringLiteral("número do pedido"));
    // A masked field can hold separators without any digit, so VazioSeMascara decides whether a
    // date was typed.
    if (VazioSeMascara(ui->MEdDtPedido->text()).isEmpty())
        return falta(ui->MEdDtPedido, QStringLiteral("data do pedido"));
    return true;
}

// Finds the product by its typed code or, failing that, through the product list. Both ways leave
// the choice on the current row of IBDSMPEstoque, from which the fields are then filled.
bool TFMPPedInc::EdCodProdExit()
{
    db::DataSet *ds = FModuleMP->IBDSMPEstoque;
    const QString t = ui->EdCodProd->text().trimmed();
    bool achou = false;
    if (!t.isEmpty()) {
        estoque::AbreProduto(ds, QStringLiteral("MPEstoque"), estoque::Material::MateriaPrima, t);
        achou = !ds->isEmpty();
    }
    if (!achou) {
        // Being told that a row was chosen is not enough: the dataset must also be open and hold a
        // row, as the next lines read from it.
        if (ExecutaModal(*GaranteFMPProdLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    const QString cod = ds->campo(QStringLiteral("CODPROD")).asString();
    ui->EdCodProd->setText(cod);
    ui->EdProd->setText(ds->campo(QStringLiteral("PROD")).asString());
    const QString cor = ds->campo(QStringLiteral("CODCOR")).asString();
    const QString tipo = ds->campo(QStringLiteral("CODTIPO")).asString();
    // Counts the product's live stock rows. With more than one, say colours 01 and 02, the user
    // must choose, so colour and type are emptied; with a single row both are filled in from it.
    const int n = FModule->conexao()
                      ->valor(QStringLiteral("select count(*) from MPEstoque where Flag <> 3 and CodProd = cast(? as varchar(15))"),
                              {cod})
                      .toInt();
    if (n > 1) {
        for (QLineEdit *e : {ui->EdCodCor, ui->EdCor, ui->EdCodTipo, ui->EdTipo})
            e->clear();
    } else {
        // A colour 5 is shown as "05", but an empty code stays empty, so the later check for a
        // missing colour still sees it.
        ui->EdCodCor->setText(cor.isEmpty() ? cor : ZeroEsquerda(cor, 2));
        ui->EdCodTipo->setText(tipo);
        ui->EdCor->setText(nomeMP(true, cor));
        ui->EdTipo->setText(nomeMP(false, tipo));
    }
    return true;
}

bool TFMPPedInc::EdCodCorExit()
{
    return CodigoMP(ui->EdCodCor, ui->EdCor, true, GaranteFMPCorLoc(this), FModuleMP->IBDSMPCor);
}

bool TFMPPedInc::EdCodTipoExit()
{
    return CodigoMP(ui->EdCodTipo, ui->EdTipo, false, GaranteFMPTipoLoc(this), FModuleMP->IBDSMPTipo);
}

// The price step of an item. It needs product, colour and type, puts IBDSMPEstoque on that stock
// row, loads the price, checks the grid kind and brings back quantities already ordered. Success
// is recorded in precoDoItem_; BtnAcrescClick accepts no item without it.
bool TFMPPedInc::REdVrUnitEnter(QLineEdit *campo)
{
    if (ui->EdCodProd->text().trimmed().isEmpty())
        return falta(ui->EdCodProd, QStringLiteral("produto"));
    if (ui->EdCodCor->text().trimmed().isEmpty())
        return falta(ui->EdCodCor, QStringLiteral("cor"));
    if (ui->EdCodTipo->text().trimmed().isEmpty())
        return falta(ui->EdCodTipo, QStringLiteral("tipo"));
    db::DataSet *ds = FModuleMP->IBDSMPEstoque;
    const estoque::ChaveItem k{ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(),
                               ui->EdCodTipo->text().trimmed()};
    // Opens the stock row only when the dataset is not already on this item, which spares a query
    // each time the focus moves between quantity and price.
    if (!estoque::EstaNoItem(ds, estoque::Material::MateriaPrima, k))
        estoque::AbreItem(ds, QStringLiteral("MPEstoque"), estoque::Material::MateriaPrima, k);
    if (ds->isEmpty()) {
        MsgErro(QStringLiteral("Produto não localizado no estoque."));
        LimpaItem();
        return false;
    }
    ui->EdProd->setText(ds->campo(QStringLiteral("PROD")).asString());
    // The purchase price on entering the unit price, and on the first way into the panel
    // for this item whichever field it takes (the quantity first, then "A&crescentar").
    if (campo == ui->REdVrUnit || precoDoItem_ != chaveItem()) {
        ui->REdVrUnit->setText(Duas(ds->campo(QStringLiteral("VRCOMPRA")).asFixo()));
        // Called directly so that the net price and totals follow the loaded price without the
        // user leaving the field.
        REdVrUnitExit(ui->REdVrUnit);
    }
    const bool gradeSim = ds->campo(QStringLiteral("GRADE")).asString().trimmed() == QLatin1String("Sim");
    // The item must be of the form's grid kind, because the order holds one kind only. The price
    // was already set above, and LimpaItem wipes it again.
    if (gradeSim != ComGrade) {
        MsgCuidado(gradeSim ? QStringLiteral("Produto lançado com grade.") : QStringLiteral("Produto lançado sem grade."));
        LimpaItem();
        return false;
    }
    // An item already in the order gets its quantities back, so the user edits them instead of
    // starting from nothing. Codes are compared as numbers, so "02" on the form matches colour 2.
    // Without the grid this happens on entering the quantity; with it, on the unit price step,
    // where a size without a quantity stays blank rather than zero.
    for (const LinhaItem &it : itens_)
        if (it.codProd.trimmed().compare(k.codProd, Qt::CaseInsensitive) == 0 && it.codCor == k.codCor.toInt()
            && it.codTipo == k.codTipo.toInt()) {
            if (!ComGrade && campo == ui->IEdQt)
                ui->IEdQt->setText(it.qt[0].paraTexto());
            else if (ComGrade && campo == ui->REdVrUnit)
                for (int i = 0; i < QtSlots; ++i)
                    slot(i)->setText(it.temQt[size_t(i)] ? it.qt[size_t(i)].paraTexto() : QString());
            break;
        }
    // Recorded last, so an item that failed a check above does not count as priced.
    precoDoItem_ = chaveItem();
    return true;
}

bool TFMPPedInc::REdVrUnitExit(QLineEdit *campo)
{
    if (!ValidaReal(campo->text(), true))
        return false;
    // Only the unit price recalculates the net price. For another price field, such as the net
    // price itself, the typed text is kept and just the totals are renewed.
    if (campo == ui->REdVrUnit)
        MostraPrecoLiquido(ui->REdVrUnit, ui->REdVrliq, ui->REdDesc1, ui->REdDesc2);
    TotalizaItem();
    return true;
}

bool TFMPPedInc::EdQtExit(QLineEdit *campo)
{
    // An empty quantity is accepted, since most orders need not fill each size; the totals are
    // renewed in that case too.
    if (!campo->text().trimmed().isEmpty() && !ValidaReal(campo->text(), true))
        return false;
    TotalizaItem();
    return true;
}

void TFMPPedInc::TotalizaItem()
{
    TotalizaItemMP(ComGrade, this, ui->IEdQt, ui->REdVrUnit, ui->REdVrliq, ui->IEdQtTotal, ui->REdTLiqGr);
}

// Checks the whole form again before saving, since the button can be reached without passing
// through the fields in order. Each missing field is named and focused, and nothing is saved.
void TFMPPedInc::BtnAcrescClick()
{
    if (ui->EdCodPedido->text().trimmed().isEmpty())
        return (void)falta(ui->EdCodPedido, QStringLiteral("número do pedido"));
    if (VazioSeMascara(ui->MEdDtPedido->text()).isEmpty())
        return (void)falta(ui->MEdDtPedido, QStringLiteral("data do pedido"));
    if (ui->EdCodFornec->text().trimmed().isEmpty())
        return (void)falta(ui->ChBoxPJ, QStringLiteral("fornecedor"));
    if (ui->EdCodProd->text().trimmed().isEmpty())
        return (void)falta(ui->EdCodProd, QStringLiteral("produto"));
    if (ui->EdCodCor->text().trimmed().isEmpty())
        return (void)falta(ui->EdCodCor, QStringLiteral("cor"));
    if (ui->EdCodTipo->text().trimmed().isEmpty())
        return (void)falta(ui->EdCodTipo, QStringLiteral("tipo"));
    // An empty, unreadable or zero quantity all count as missing here, because value_or turns the
    // absent number into zero.
    if (!ComGrade && Numero(ui->IEdQt->text()).value_or(Fixo()).ehZero())
        return (void)falta(ui->IEdQt, QStringLiteral("quantidade"));
    // The unit price is the purchase price the panel set (or what was typed over it) for
    // this very item: a product, colour or type changed since then has no price yet.
    if (precoDoItem_ != chaveItem())
        return (void)falta(ui->REdVrUnit, QStringLiteral("valor"));
    // The discounts are checked again: a box never left keeps what was typed.
    for (QLineEdit *d : {ui->REdDesc1, ui->REdDesc2})
        if (!vx::MostraResultado(ConfereDesconto(d->text()))) {
            d->setFocus();
            return;
        }
    Cabecalho c;
    c.codigo = ui->EdCodPedido->text().trimmed();
    c.codFornec = codFornec();
    c.fornec = ui->EdFornec->text();
    c.pj = ui->ChBoxPJ->isChecked();
    c.data = LeData(ui->MEdDtPedido->text());
    c.desc1 = LeDesconto(ui->REdDesc1->text());
    c.desc2 = LeDesconto(ui->REdDesc2->text());
    c.comGrade = ComGrade;
    Item it;
    it.codProd = ui->EdCodProd->text().trimmed();
    it.prod = ui->EdProd->text();
    it.codCor = ui->EdCodCor->text().trimmed().toInt();
    it.codTipo = ui->EdCodTipo->text().trimmed().toInt();
    it.vrBruto = Numero(ui->REdVrUnit->text()).value_or(Fixo());
    it.vrLiq = Numero(ui->REdVrliq->text()).value_or(Fixo());
    // With the grid each size is read on its own, and a blank one stays without a value, which
    // differs from a typed zero. Without the grid the single quantity goes into slot 0, where
    // REdVrUnitEnter reads it back.
    if (ComGrade) {
        for (int i = 0; i < QtSlots; ++i)
            it.qt[size_t(i)] = Numero(slot(i)->text());
    } else {
        it.qt[0] = Numero(ui->IEdQt->text());
    }
    const ResultadoRegra r = GravaItem(c, it);
    vx::MostraResultado(r);
    // A refusal clears the whole form. Any other result keeps the order open, lists it again and
    // prepares for the next item.
    if (r == ResultadoRegra::Recusado) {
        LimpaCampos();
        return;
    }
    ListaItens();
    LimpaItem();
}

void TFMPPedInc::BtnEliminarClick()
{
    // Grid rows and itens_ share their numbering, and the row is -1 when nothing is selected.
    const int i = ui->DBGrdItem->currentRow();
    if (i < 0 || i >= int(itens_.size()))
        return;
    // A copy, so the item asked about stays the same one whatever happens to itens_ afterwards.
    const LinhaItem it = itens_[size_t(i)];
    if (MsgSimNao(QStringLiteral("Produto : ") + it.codProd + QStringLiteral(" - ") + it.prod + QStringLiteral("\rCor : ")
                  + ZeroEsquerda(QString::number(it.codCor), 2) + QStringLiteral(" - ") + it.cor
                  + QStringLiteral("\rTipo : ") + QString::number(it.codTipo) + QStringLiteral(" - ") + it.tipo
                  + QStringLiteral("\r\rConfirma Exclusão ?")))
        vx::MostraResultado(EliminaItem(ui->EdCodPedido->text().trimmed(), codFornec(), it.codProd, it.codCor, it.codTipo));
    ListaItens();
}

// Prints the order and then empties the form, even when the order was not found. The rows are
// opened here because the report reads IBDSMPPedItem as it finds it.
void TFMPPedInc::BtnListarClick()
{
    const QString codPed = ui->EdCodPedido->text().trimmed();
    if (LePedido(codPed, codFornec())) {
        db::DataSet *itens = FModuleMP->IBDSMPPedItem;
        itens->close();
        itens->limpaParametros();
        // The Flag tests on colour and type stand in the join conditions, so an item whose colour
        // was deleted still prints, without the name. Moved to the where clause, they would drop
        // that item. Both names come from a column called Tipo, hence the aliases.
        itens->setSql(QStringList{QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPPedItem a"),
                                  QStringLiteral("left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                                  QStringLiteral("left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                                  QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))"),
                                  QStringLiteral("and a.CodFornec = :CODFORNEC"), QStringLiteral("order by a.Prod, b.Tipo, c.Tipo")});
        itens->setParametro(QStringLiteral("CODPED"), codPed);
        itens->setParametro(QStringLiteral("CODFORNEC"), codFornec());
        itens->open();
        TFRMPPed rel(this);
        ImprimeComCopias(rel);
    }
    ui->EdCodPedido->clear();
    LimpaCampos();
    // Must follow LimpaCampos, which puts the focus on the PJ box.
    ui->EdCodFornec->setFocus();
}

void TFMPPedInc::BtnNovoClick()
{
    LimpaCampos();
}

// Reads the items from the database by the number and supplier on the form, then brings grid,
// buttons and order totals into line. Deleting and printing are offered only while there are
// items.
void TFMPPedInc::ListaItens()
{
    itens_ = LeItens(QStringLiteral("MPPedItem"), ui->EdCodPedido->text().trimmed(), codFornec());
    PreencheGrade(ui->DBGrdItem, itens_, ComGrade, nomes_);
    ui->BtnEliminar->setEnabled(!itens_.empty());
    ui->BtnListar->setEnabled(!itens_.empty());
    TotalizaPedido();
}

void TFMPPedInc::TotalizaPedido()
{
    Fixo bruto, liq;
    for (const LinhaItem &it : itens_) {
        // Each product is rounded to four decimals before it is added, as vrTotal does for the net
        // side, and only the sum is cut to two for display. Items of 10 at 8,55 and 4 at 2,25 give
        // 85,50 + 9,00 = 94,50.
        bruto += (it.vrBruto * it.qtTotal()).arredonda(4);
        liq += it.vrTotal();
    }
    ui->REdTBrPed->setText(Duas(bruto));
    ui->REdTLiqPed->setText(Duas(liq));
}

// ---------------------------------------------------------------------------------------
// Deletion

TFMPPedExc::TFMPPedExc(QWidget *pai) : FormBase(pai), ui(new Ui::TFMPPedExc)
{
    ui->setupUi(this);
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    // clicked answers the user but not setChecked, which is why FormShow calls RGrpPedidoClick
    // itself.
    for (QRadioButton *r : {ui->RGrpPedido0, ui->RGrpPedido1, ui->RGrpPedido2})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpPedidoClick(); });
    connect(ui->EdExc, &QLineEdit::textChanged, this, [this] { EdExcChange(); });
    connect(ui->DBGrdPed, &QTableWidget::currentCellChanged, this, [this] { mostraItens(); });
    // The list calls celulas for the rows it reads, and that call also fills pedidos_.
    lista_ = new ListaGradual(FModule->conexao(), ui->DBGrdPed, [this](db::DataSet &ds) { return celulas(ds); }, this);
    regraSaida(ui->MEdDtPedido, [this] { return MEdDtPedidoExit(); });
}

TFMPPedExc::~TFMPPedExc()
{
    delete ui;
}

// Loads the list again on each show, so a reopened form does not keep old orders.
void TFMPPedExc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFMPPedExc::FormShow()
{
    // Read first, because RGrpPedidoClick ends in mostraItens, which needs the size names.
    nomes_ = LeTamanhos();
    ui->RGrpPedido1->setChecked(true);
    RGrpPedidoClick();
    // The form opens on its search kind: the one chosen, not the first of the group.
    ui->RGrpPedido1->setFocus(Qt::OtherFocusReason);
}

// The index in pedidos_ of the selected order, or -1 when no row is selected or the row has no
// order behind it.
int TFMPPedExc::atual() const
{
    const int r = ui->DBGrdPed->currentRow();
    return r >= 0 && r < int(pedidos_.size()) ? r : -1;
}

void TFMPPedExc::RGrpPedidoClick()
{
    // Each order is read through an index that gives it: the supplier's name then the
    // number, the number compared as a number (padded with zeros), the newest day first.
    QString ordem = QStringLiteral("Fornec, Codigo");
    // As text "10" would come before "9"; padded, "0000009" comes before "0000010". For dates the
    // day count is subtracted from a constant so that later days sort first: counts 738000 and
    // 738001 give 3262000 and 3261999. The leading '1' puts orders without a date after the dated
    // ones, and the number settles ties within a day.
    if (ui->RGrpPedido0->isChecked())
        ordem = QStringLiteral("lpad(trim(Codigo), 7, '0')");
    else if (ui->RGrpPedido2->isChecked())
        ordem = QStringLiteral("iif(DtPedido is null, '1', '0' || lpad(4000000 - datediff(day from date '0001-01-01' to DtPedido), "
                               "7, '0')) || lpad(trim(Codigo), 7, '0')");
    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Dt. Pedido"), QStringLiteral("Cód. Fornec."),
                              QStringLiteral("Fornecedor"), QStringLiteral("PJ"), QStringLiteral("Vr. Bruto"),
                              QStringLiteral("Vr. Líq."), QStringLiteral("Desc. 1"), QStringLiteral("Desc. 2"),
                              QStringLiteral("Grade")};
    QTableWidget *g = ui->DBGrdPed;
    {
        // Signals are held back while the grid is rebuilt, so a change of current cell does not
        // run mostraItens on the list being replaced.
        const QSignalBlocker b(g);
        g->clear();
        g->setColumnCount(titulos.size());
        g->setHorizontalHeaderLabels(titulos);
    }
    // Emptied before the list opens, because celulas appends; leftovers would shift each row away
    // from its order.
    pedidos_.clear();
    lista_->abre({QStringLiteral("select * from MPPed where Flag <> 3"),
                  ComGrade ? QStringLiteral("and Grade = 'Sim'") : QStringLiteral("and Grade <> 'Sim'"),
                  QStringLiteral("order by ") + ordem});
    // The first order is selected silently, as mostraItens is called once at the end.
    if (!pedidos_.empty()) {
        const QSignalBlocker b(g);
        g->setCurrentCell(0, 0);
    }
    const bool data = ui->RGrpPedido2->isChecked();
    ui->EdExc->setVisible(!data);
    ui->MEdDtPedido->setVisible(data);
    ui->EdExc->clear();
    if (data) {
        ui->MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
        ui->MEdDtPedido->setFocus();
    } else {
        ui->EdExc->setFocus();
    }
    ui->BtnExcluir->setEnabled(!pedidos_.empty());
    mostraItens();
}

// Keeps the order and returns its cells. It must append exactly one entry per row, in row order,
// because atual, vaiPara and the delete button use the grid row as the index in pedidos_.
QStringList TFMPPedExc::celulas(db::DataSet &ds)
{
    pedidos_.push_back(PedidoDe(&ds));
    const PedidoLido &p = pedidos_.back();
    return {p.codigo,
            p.data.toString(QStringLiteral("dd/MM/yyyy")),
            QString::number(p.codFornec),
            p.fornec,
            p.pj ? QStringLiteral("Sim") : QStringLiteral("Não"),
            Duas(p.vrBruto),
            Duas(p.vrLiq),
            TextoDesconto(p.desc1),
            TextoDesconto(p.desc2),
            p.grade ? QStringLiteral("Sim") : QStringLiteral("Não")};
}

// Moves the cursor to the first row that satisfies the test; the change of cell then shows that
// order's items. Without a match the cursor stays where it is and false is returned.
bool TFMPPedExc::vaiPara(const std::function<bool(const PedidoLido &)> &achou)
{
    const int i = lista_->procura([&](int linha) { return achou(pedidos_[size_t(linha)]); });
    if (i < 0)
        return false;
    ui->DBGrdPed->setCurrentCell(i, 0);
    return true;
}

// With no order selected the vector stays empty, which clears the item grid.
void TFMPPedExc::mostraItens()
{
    const int i = atual();
    std::vector<LinhaItem> itens;
    if (i >= 0)
        itens = LeItens(QStringLiteral("MPPedItem"), pedidos_[size_t(i)].codigo, pedidos_[size_t(i)].codFornec);
    PreencheGrade(ui->DBGrdItem, itens, ComGrade, nomes_);
}

// Searches on each keystroke by the beginning of the text, ignoring case: "sil" goes to the first
// supplier starting with "Sil". The search is on the number for the first kind and on the supplier
// name otherwise. Empty text matches the first row, so clearing the field returns to the top.
void TFMPPedExc::EdExcChange()
{
    const QString t = ui->EdExc->text().trimmed();
    const bool porCodigo = ui->RGrpPedido0->isChecked();
    vaiPara([&](const PedidoLido &p) { return t.isEmpty() || (porCodigo ? p.codigo : p.fornec).startsWith(t, Qt::CaseInsensitive); });
}

bool TFMPPedExc::MEdDtPedidoExit()
{
    if (DataFutura(ui->MEdDtPedido->text(), true))
        return false;
    const QDate d = LeData(ui->MEdDtPedido->text());
    // A day without orders is no error: the cursor stays and the field may be left.
    vaiPara([&](const PedidoLido &p) { return p.data == d; });
    return true;
}

void TFMPPedExc::BtnExcluirClick()
{
    const int i = atual();
    if (i < 0)
        return;
    // Copied because RGrpPedidoClick empties pedidos_ below.
    const PedidoLido p = pedidos_[size_t(i)];
    if (!MsgSimNao(QStringLiteral("Nº Pedido : ") + p.codigo + QStringLiteral("\rFornecedor : ")
                   + QString::number(p.codFornec) + QStringLiteral(" - ") + p.fornec + QStringLiteral("\rDt. Pedido : ")
                   + p.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    // The number alone does not identify an order, so the supplier goes with it. The list is then
    // read again whatever the result, and the cursor returns to the first row.
    vx::MostraResultado(ExcluiPedido(p.codigo, p.codFornec));
    RGrpPedidoClick();
}

} // namespace vx
