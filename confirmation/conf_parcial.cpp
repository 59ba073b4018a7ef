/*
 * Runs the form that confirms an order in parts. The user gives an order, then a confirmation
 * number, then items; leaving each field validates it and loads what the next one needs. The
 * order's items and this confirmation's items are kept in two vectors, the second matching the
 * grid row by row, and the writes themselves go through the rules of conf_item_regras. Entering
 * the quantity panel fills it once per item, recorded in passoDoItem_, and adding is refused
 * unless that record matches the item on screen. While emReinicio_ is set, texts and focus changed
 * by code are not taken for the user's.
 */
#include "confirmation/conf_parcial.h"

#include "ui_TFPAConfP.h"

#include "catalogue/confere_cor_tipo.h"
#include "confirmation/conf_item.h"
#include "confirmation/itens_conf_form.h"
#include "core/controle.h"
#include "core/ui/campos.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/menus/onde_cadastrar.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "sales/entrada_pedido_regras.h"
#include "sales/pedido_regras.h"
#include "catalogue/regras_estoque.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>

namespace vx {

using namespace confirmacao;

namespace {

QString geral(Fixo v)
{
    return v.paraTexto();
}

// The items of an order or of a confirmation: %1 the table, %2 a further filter, %3 the
// column after the sizes.
QString selectItens()
{
    // The readers use fixed positions: 0 to 9 for the codes, names, unit and prices, 10 for
    // QtGrade, the sizes from 11, then %3 and the item's Codigo. %3 exists so that both item
    // tables give the same layout. The "Flag <> 3" tests of the joined tables stand in their "on"
    // clauses, so an item whose colour or type was deleted is still listed, without its name. The
    // colour's name comes from Cor or, failing that, from CorGrade for the item's grid.
    return QStringLiteral("select a.CodProd, a.Prod, a.CodCor, coalesce(b.Tipo, d.Tipo), a.CodTipo, c.Tipo, a.Grade, "
                          "a.Unid, a.VrBruto, a.VrLiq, a.QtGrade, ")
           + calculos::ColunasQtSql(QStringLiteral("a."))
           + QStringLiteral(", %3, a.Codigo from %1 a "
                            "left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
                            "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3) "
                            "left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3) "
                            "where a.Flag <> 3 and a.CodPed = cast(? as varchar(7)) %2 order by a.Prod, b.Tipo, c.Tipo, a.Grade");
}

QString sqlEstoque()
{
    // The sizes come first, at 0 to QtSlots - 1, and the minimum stock follows at QtSlots;
    // avisaEstoqueMinimo and estoqueParaAcrescimo read by these positions.
    return QStringLiteral("select ") + calculos::ColunasQtSql()
           + QStringLiteral(", EstMin from PAEstoque "
                            "where Flag <> 3 and CodProd = cast(? as varchar(15)) and CodCor = cast(? as varchar(3)) "
                            "and CodTipo = cast(? as varchar(3))");
}

} // namespace

TFPAConfP::TFPAConfP(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAConfP)
{
    ui->setupUi(this);
    configuraCampos();
    // The confirmation's volume fields and its item's, as their columns hold them.
    defineTabelas({QStringLiteral("PAPEDC"), QStringLiteral("PAPEDITEMC")});
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &TFPAConfP::reject);
    connect(ui->BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(ui->BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(ui->BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(false); });
    connect(ui->BtnListar, &QPushButton::clicked, this, [this] { BtnNovoClick(true); });
    // "A&crescentar" is no exemption: the price or quantity being typed is completed (its net
    // price, its totals) before the item is stored, however the button is pressed.
    for (QWidget *w : {static_cast<QWidget *>(ui->BtnAbandonar), static_cast<QWidget *>(ui->BtnListar),
                       static_cast<QWidget *>(ui->BtnNovo), static_cast<QWidget *>(ui->DBGrdItemC),
                       static_cast<QWidget *>(ui->BtnEliminar)})
        isentaSaida(w);
    regraSaida(ui->EdCodPedido, [this] { return EdCodPedidoExit(); });
    regraSaida(ui->EdCodConf, [this] { return EdCodConfExit(); });
    regraSaida(ui->EdCodProd, [this] { return EdCodProdExit(); });
    regraSaida(ui->EdCodCor, [this] { return EdCodCorExit(); });
    regraSaida(ui->EdCodTipo, [this] { return EdCodTipoExit(); });
    // Check and follow-up are registered separately: the check can refuse a text that is no
    // number, while the follow-up only recalculates and always returns true. IEdQtExit and
    // REdVrUnitExit run the same two halves in one call.
    regraSaida(ui->IEdQt, [this] { return IEdQtConfere(); });
    acaoSaida(ui->IEdQt, [this] { return IEdQtAcao(); });
    regraSaida(ui->REdVrUnit, [this] { return REdVrUnitConfere(); });
    acaoSaida(ui->REdVrUnit, [this] { return REdVrUnitAcao(); });
    // A size left: the item's quantity, its grids and its totals follow it (a size that is
    // no number was refused by the field's check).
    for (int n = 1; n <= QtSlots; ++n)
        acaoSaida(edQt(n), [this] { return IEdQtAcao(); });
    for (QWidget *w : {static_cast<QWidget *>(ui->IEdQtVol), static_cast<QWidget *>(ui->IEdQtExp),
                       static_cast<QWidget *>(ui->REdPesoVol), static_cast<QWidget *>(ui->REdVrExp)})
        regraSaida(w, [this, w] { return confereVolume(w); });
    for (QLineEdit *e : {ui->IEdQtExp, ui->REdVrExp})
        acaoSaida(e, [this] {
            TotalFreteConf(ui);
            return true;
        });
    // QLineEdit sends textChanged for texts set by code as well, so without the flag clearing the
    // fields would enable the button with nothing typed.
    auto habilita = [this] {
        if (!emReinicio_)
            ui->BtnAcresc->setEnabled(true);
    };
    connect(ui->IEdQt, &QLineEdit::textChanged, this, habilita);
    connect(ui->REdVrUnit, &QLineEdit::textChanged, this, habilita);
    connect(ui->REdVrliq, &QLineEdit::textChanged, this, habilita);
    for (int n = 1; n <= QtSlots; ++n)
        connect(edQt(n), &QLineEdit::textChanged, this, habilita);
    // These two fields are watched for focus coming in, which eventFilter turns into a restart or
    // into the demand for an order number first.
    for (QWidget *w : {static_cast<QWidget *>(ui->EdCodPedido), static_cast<QWidget *>(ui->EdCodConf)})
        w->installEventFilter(this);
    // Any way into the quantity panel (Tab, Enter, a click into the price, the quantity or
    // any size) runs its step once for the item on the panel, after the field left has run
    // its rules (a click straight from the product code into the quantity finds the item
    // its code loaded); moving inside the panel keeps what was typed there.
    // The values the step offers are selected in the field entered, to be typed over.
    auto passoDoPainel = [this] {
        // Compares the item the panel was last filled for with the one on screen. Moving from the
        // price to a size changes nothing, while a new colour code makes the keys differ and fills
        // the panel again. If the item is not in the order, PnlQtVrEnter clears the record, so the
        // next entry tries again. Entry itself is not blocked, as the step returns true in both
        // cases.
        if (!emReinicio_ && passoDoItem_ != chaveItem()) {
            PnlQtVrEnter();
            if (auto *e = qobject_cast<QLineEdit *>(focusWidget()); e && ui->GrpBoxProduto->isAncestorOf(e))
                e->selectAll();
        }
        return true;
    };
    regraEntrada(ui->IEdQt, passoDoPainel);
    regraEntrada(ui->REdVrUnit, passoDoPainel);
    for (int n = 1; n <= QtSlots; ++n)
        regraEntrada(edQt(n), passoDoPainel);
    ConfiguraGradeItensConf(ui->DBGrdItemC, {QStringLiteral("Cód. Prod."), QStringLiteral("Cód. Cor"), QStringLiteral("Cor"),
                                             QStringLiteral("Cód. Tipo"), QStringLiteral("Tipo"), QStringLiteral("Grade"),
                                             QStringLiteral("Produto")});
}

TFPAConfP::~TFPAConfP()
{
    delete ui;
}

// n counts from 1, as in the widgets' names, while the quantity arrays count from 0; that is the
// reason for the n - 1 wherever the two meet.
QLineEdit *TFPAConfP::edQt(int n) const
{
    return EdQtConf(this, n);
}

QString TFPAConfP::codPed() const
{
    return ui->EdCodPedido->text().trimmed();
}

QString TFPAConfP::codConf() const
{
    return ui->EdCodConf->text().trimmed();
}

// Each showing sets the form up again and starts empty. Qt already reports the widget as visible
// while it handles this event, so the isVisible() test in Reinicia passes and the cursor goes to
// the order number.
void TFPAConfP::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    configura();
    Reinicia();
}

// Adapts the form to working with or without grids. Without grids, two labels are renamed because
// the fields beside them then hold gross and net values; linhaTotais fills IEdQtTotal accordingly.
void TFPAConfP::configura()
{
    configurado_ = true;
    QStringList iTam, aTam;
    nomesTam_ = ConfiguraModoGradeConf(ui, this, ComGrade, 5, 7, &iTam, &aTam);
    if (ComGrade) {
        ui->CBoxGrade->setCurrentIndex(-1);
    } else {
        ui->LblQtTotal->setText(QStringLiteral("Valor Total Bruto"));
        ui->LblTLiqGr->setText(QStringLiteral("Valor Total Líquido"));
    }
    // Each slot's two name parts over its edit; with grids, its name on its grid column.
    for (int n = 1; n <= QtSlots; ++n) {
        findChild<QLabel *>(QStringLiteral("LblITam%1").arg(n))->setText(iTam[n - 1]);
        findChild<QLabel *>(QStringLiteral("LblATam%1").arg(n))->setText(aTam[n - 1]);
        // The grid has seven text columns, 0 to 6, so the first size falls on column 7. Slots
        // without a name keep the heading they have.
        if (ComGrade && !nomesTam_[n - 1].isEmpty())
            ui->DBGrdItemC->horizontalHeaderItem(6 + n)->setText(nomesTam_[n - 1]);
    }
}

// An n outside the known names gives an empty string instead of reading past the list.
QString TFPAConfP::nomesSlot(int n) const
{
    return n >= 1 && n <= nomesTam_.size() ? nomesTam_[n - 1] : QString();
}

bool TFPAConfP::eventFilter(QObject *o, QEvent *e)
{
    // Going back to the order number discards the confirmation in progress on screen; what was
    // already stored stays in the database. Reinicia itself moves the focus to that field, and the
    // emReinicio_ test is what keeps this from calling it again without end.
    if (e->type() == QEvent::FocusIn && !emReinicio_) {
        if (o == ui->EdCodPedido) {
            Reinicia();
        } else if (o == ui->EdCodConf && codPed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado número do pedido"));
            ui->EdCodPedido->setFocus();
            // Returning true swallows the focus event, so the confirmation field does not handle
            // it after the focus was sent back to the order number.
            return true;
        }
    }
    return FormBase::eventFilter(o, e);
}

// Empties the whole form, including the loaded items and the record of the panel's step. The flag
// stays set until the focus has been moved, since the fills and the focus change would otherwise
// enable "A&crescentar" or start another reset.
void TFPAConfP::Reinicia()
{
    emReinicio_ = true;
    ui->PnlUltConf->setText(QStringLiteral("Últ. Confirmação :"));
    limpaEdicoes();
    if (!ComGrade)
        ui->IEdQtTotal->setText(QStringLiteral("0,00"));
    ui->REdVrliq->setText(QStringLiteral("0,0000"));
    ui->REdTLiqGr->setText(QStringLiteral("0,0000"));
    ui->CBoxGrade->setCurrentIndex(-1);
    ui->BtnAcresc->setEnabled(false);
    ui->BtnEliminar->setEnabled(false);
    ui->BtnListar->setEnabled(false);
    ui->MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    ui->RBtnPJ->setChecked(true);
    itensPed_.clear();
    itensConf_.clear();
    ui->DBGrdItemC->setRowCount(0);
    pedido_ = {};
    confirmado_ = {};
    passoDoItem_.clear();
    if (isVisible() && !ui->EdCodPedido->hasFocus())
        ui->EdCodPedido->setFocus();
    emReinicio_ = false;
}

// Clears only the item being typed; the order, the confirmation number and the loaded items stay,
// ready for the next product. Dropping passoDoItem_ makes the panel fill again even if the same
// product is typed once more.
void TFPAConfP::ReiniciaItem()
{
    emReinicio_ = true;
    pedido_ = {};
    confirmado_ = {};
    passoDoItem_.clear();
    LimpaCamposItemConf(ui, this);
    ui->REdTLiqGr->setText(QStringLiteral("0,0000"));
    ui->REdPesoReal->setText(QStringLiteral("0,00"));
    ui->IEdQtTotal->setText(ComGrade ? QStringLiteral("0") : QStringLiteral("0,00"));
    ui->BtnAcresc->setEnabled(false);
    if (isVisible())
        ui->EdCodProd->setFocus();
    emReinicio_ = false;
}

bool TFPAConfP::confereVolume(QWidget *campo)
{
    return ConfereVolumeConf(ui, campo);
}

// The checks go from the order itself to its grid type, its lot and its first item, and the items
// are loaded only after these pass. A failure past the first check resets the form and returns
// true: the field is already empty and has the focus, so there is nothing left to hold the user
// to.
bool TFPAConfP::EdCodPedidoExit()
{
    const std::optional<PedidoLido> p = SaidaPedido(ui->EdCodPedido, ComGrade);
    if (!p)
        return false;
    if (!ConfereTipoGrade(*p, ComGrade, QStringLiteral("Confirmação cancelada."))) {
        Reinicia();
        return true;
    }
    MostraPedido(ui, *p);
    ui->MEdDtPedido->setText(p->data.toString(QStringLiteral("dd/MM/yy")));
    ui->REdTLiqPed->setText(Texto2(p->vrLiq));
    ui->REdTBrPed->setText(Texto2(p->vrBruto));
    // With the "Lote" setting on, leItensPedido takes the items from PAPedItemL instead of
    // PAPedItem, so an order without a lot is turned away before that.
    if (Controle::SimDoControle(QStringLiteral("Lote")) && p->lote.isEmpty()) {
        MsgCuidado(QStringLiteral("Pedido não tem lote informado.\r\rConfirmação parcial negada!") + OndeGerarLote(ComGrade));
        Reinicia();
        return true;
    }
    if (!ConferePrimeiroItem(p->codigo, ComGrade)) {
        Reinicia();
        return true;
    }
    leItensPedido();
    const QString maior = MaiorCodigo(p->codigo);
    ui->PnlUltConf->setText(QStringLiteral("Últ. Confirmação : ") + maior);
    // A total confirmation is recognised by its code coming back as the order's highest.
    // AcrescentaItemParcial tests for it again under the lock, because another station may confirm
    // the order in full after this point.
    if (maior == QLatin1String(CodigoTotal)) {
        MsgCuidado(QStringLiteral("Pedido teve confirmação total.\r\rConfirmação parcial cancelada!"));
        Reinicia();
    }
    return true;
}

void TFPAConfP::leItensPedido()
{
    itensPed_.clear();
    const QString tabela = Controle::SimDoControle(QStringLiteral("Lote")) ? QStringLiteral("PAPedItemL") : QStringLiteral("PAPedItem");
    // The three texts are given to arg() in one call, which replaces the markers in a single pass.
    // The zero stands in for the weight column, which is read only for confirmed items.
    for (const QVariantList &r : FModule->conexao()->linhas(selectItens().arg(tabela, QString(), QStringLiteral("cast(0 as double precision)")), {codPed()})) {
        ItemPedido it;
        LeItemConf(it, r, 11);
        it.qtGrade = FixoDe(r[10]);
        itensPed_.push_back(it);
    }
}

void TFPAConfP::leItensConfirmados()
{
    itensConf_.clear();
    // The order's code is bound first because the added filter, with the second "?", comes after
    // it in the statement.
    for (const QVariantList &r : FModule->conexao()->linhas(
             selectItens().arg(QStringLiteral("PAPedItemC"), QStringLiteral("and a.CodConf = cast(? as varchar(2))"),
                             QStringLiteral("a.PesoReal")),
             {codPed(), codConf()})) {
        ItemConfirmadoLido it;
        LeItemConf(it, r, 11);
        // Position 26 is the weight asked for as %3 and 27 the item's own code, which follow the
        // sizes that begin at 11. A column added to selectItens, or a change in the number of
        // sizes, moves both.
        it.pesoReal = r[26].toDouble();
        it.codigo = r[27].toInt();
        itensConf_.push_back(it);
    }
    QTableWidget *g = ui->DBGrdItemC;
    g->setRowCount(int(itensConf_.size()));
    // Row i of the grid is element i of itensConf_. BtnEliminarClick relies on this to find the
    // item to delete, so the grid must not be sorted or filtered apart from the vector.
    for (int i = 0; i < int(itensConf_.size()); ++i) {
        const ItemConfirmadoLido &it = itensConf_[size_t(i)];
        PreencheLinhaItemConf(g, i, {it.codProd, it.codCor, it.cor, it.codTipo, it.tipo, it.grade, it.prod}, it.qt,
                              it.vrBruto, it.vrLiq);
    }
    if (!itensConf_.empty())
        g->selectRow(0);
    ui->BtnEliminar->setEnabled(!itensConf_.empty());
    ui->BtnListar->setEnabled(!itensConf_.empty());
}

void TFPAConfP::selecionaItem(int linha)
{
    ui->DBGrdItemC->selectRow(linha);
}

void TFPAConfP::mostraTotais()
{
    // The same two fields showed the order's totals when its number was entered; from the
    // confirmation number on they show the sum of this confirmation's items.
    const TotaisItensConf t = SomaItensConf(itensConf_);
    ui->REdTBrPed->setText(Texto2(t.bruto));
    ui->REdTLiqPed->setText(Texto2(t.liq));
}

// Settles the confirmation number, then decides whether that confirmation may be changed. A typed
// number is padded to two digits ("3" becomes "03") and "00" is refused; an empty field takes the
// next free number, or stops when none is left. A fiscal document, or linked payments that are not
// released, resets the form before any item is loaded.
bool TFPAConfP::EdCodConfExit()
{
    QString cod = codConf();
    if (!cod.isEmpty()) {
        if (!ValidaInteiro(cod, true))
            return false;
        cod = ZeroEsquerda(cod, 2);
        if (cod == QLatin1String("00")) {
            MsgErro(QStringLiteral("Tem que ser informado o número da confirmação"));
            return false;
        }
    } else {
        const std::optional<QString> prox = ProximoCodigoParcial(codPed());
        if (!prox) {
            MsgErro(QString::fromUtf8(MsgLimiteParciais));
            return false;
        }
        cod = *prox;
    }
    // Must be written back before going on: codConf() reads the field, and leItensConfirmados
    // would otherwise search for the number as typed, or for none.
    ui->EdCodConf->setText(cod);
    MostraVolumes(ui, cod, codPed());
    const std::optional<Cabecalho> cab = LeCabecalho(cod, codPed());
    if (cab && !cab->codDF.isEmpty()) {
        MsgCuidado(QStringLiteral("Número do Pedido : ") + codPed() + QStringLiteral("\rNúmero da Confirmação : ") + cod
                   + QStringLiteral("\rNúmero do Documento Fiscal : ") + cab->codDF
                   + QStringLiteral("\r\rConfirmação parcial já possui documento fiscal emitido vinculado.\r"
                                    "Alteração na confirmação parcial negada!"));
        Reinicia();
        return true;
    }
    TextosVinculadosConf textos;
    textos.perguntaRecebimento = QStringLiteral("Confirmação parcial já possui recebimento(s) vinculado(s).\r"
                                                "Para alterar a confirmação é necessário excluir o(s) recebimento(s) "
                                                "vinculado(s).\r\rDeseja excluir o(s) recebimento(s) vinculado(s)?");
    textos.perguntaCheque = QStringLiteral("Confirmação parcial já possui cheque(s) vinculado(s).\r"
                                           "Para alterar a confirmação é necessário excluir o(s) cheque(s) "
                                           "vinculado(s).\r\rDeseja excluir o(s) cheque(s) vinculado(s)?");
    textos.finalRecebimento = QStringLiteral("%1\r\rAlteração negada!");
    textos.finalCheque = QStringLiteral("%1\r\rAlteração negada!");
    if (!LiberaVinculadosConf(codPed(), cod, textos)) {
        Reinicia();
        return true;
    }
    leItensConfirmados();
    mostraTotais();
    // Only an existing header is brought in line with its items. A new confirmation has none until
    // its first item is added.
    if (cab)
        MostraResultado(RegravaTotais(cod, codPed()));
    return true;
}

// The pointer leads into itensPed_ and stops being valid when that vector is refilled, so a caller
// that needs the item for longer copies it, as BtnAcrescClick does. Null means the order has no
// such item.
const TFPAConfP::ItemPedido *TFPAConfP::itemPedido() const
{
    return ItemDaTelaConf(itensPed_, ui, ComGrade);
}

const TFPAConfP::ItemConfirmadoLido *TFPAConfP::itemNaConfirmacao() const
{
    return ItemDaTelaConf(itensConf_, ui, ComGrade);
}

bool TFPAConfP::EdCodProdExit()
{
    return SaidaProdutoConf(ui, this, ComGrade, itensPed_, [](const ItemPedido &it) { return it.qtGrade; });
}

bool TFPAConfP::EdCodCorExit()
{
    // The colour rules of the finished-product forms (lookup list on an empty or unknown code).
    return ConfereCodCor(ui->EdCodCor, ui->EdTipoCor, ComGrade);
}

bool TFPAConfP::EdCodTipoExit()
{
    return ConfereCodTipo(ui->EdCodTipo, ui->EdTipo);
}

// Fills the panel for the item on screen: first the order's prices and what is still open, then,
// if this confirmation already holds the item, that item's own prices, unit and quantities over
// them. An item that is not in the order is reported and cleared.
void TFPAConfP::PnlQtVrEnter()
{
    const ItemPedido *ip = itemPedido();
    if (!ip) {
        const QString grade = ui->CBoxGrade->currentText();
        MsgErro(BlocoItem(ui->EdCodProd->text(), ui->EdProd->text(), ui->EdCodCor->text(), ui->EdTipoCor->text(),
                          ui->EdCodTipo->text(), ui->EdTipo->text(), ComGrade ? &grade : nullptr)
                + QStringLiteral("Item não informado no pedido"));
        ReiniciaItem();
        return;
    }
    const ItemConf chave{codPed(), ip->codProd, ip->codCor, ip->codTipo, ip->grade};
    pedido_ = ip->qt;
    const Quantidades aberto = QtAberta(chave, ip->qt, ComGrade, codConf());
    // What was confirmed is derived as ordered less open: 10 ordered and 4 open make 6.
    for (size_t i = 0; i < confirmado_.size(); ++i)
        confirmado_[i] = pedido_[i] - aberto[i];
    emReinicio_ = true;
    ui->REdVrUnit->setText(Texto2(ip->vrBruto));
    ui->REdVrliq->setText(ip->vrLiq.paraTexto(4));
    ui->EdUnid->setText(ip->unid);
    for (int n = 1; n <= QtSlots; ++n) {
        const QString t = geral(aberto[size_t(n - 1)]);
        // A zero is shown as an empty field, because an empty size counts as not typed and is
        // skipped by the checks in BtnAcrescClick.
        edQt(n)->setText(t == QLatin1String("0") ? QString() : t);
    }
    if (const ItemConfirmadoLido *ic = itemNaConfirmacao()) {
        for (int n = 1; n <= QtSlots; ++n) {
            const Fixo q = ic->qt[size_t(n - 1)];
            edQt(n)->setText(q.ehZero() ? QString() : geral(q));
        }
        ui->REdVrUnit->setText(Texto2(ic->vrBruto));
        ui->REdVrliq->setText(ic->vrLiq.paraTexto(4));
        ui->EdUnid->setText(ic->unid);
    }
    // The quantity is the sum of the sizes in both modes: without grid the one slot holds
    // the open quantity (or the confirmed one), and this is the only place it shows.
    Fixo soma;
    for (int n = 1; n <= QtSlots; ++n)
        soma = soma + ValorDoCampo(edQt(n));
    ui->IEdQt->setText(geral(soma));
    linhaTotais();
    emReinicio_ = false;
    // Recorded only now that the panel is filled, so a step that stopped earlier does not leave an
    // item marked as ready.
    passoDoItem_ = chaveItem();
    // The panel's own fills count as a change: the user reaches "A&crescentar".
    ui->BtnAcresc->setEnabled(true);
}

// Identifies the item on screen for passoDoItem_. The line break between the parts keeps "1" and
// "23" from giving the same key as "12" and "3", and upper case makes "p1" and "P1" the same
// product. The grid takes part only when working with grids.
QString TFPAConfP::chaveItem() const
{
    return (ui->EdCodProd->text().trimmed() + QLatin1Char('\n') + ui->EdCodCor->text().trimmed() + QLatin1Char('\n')
            + ui->EdCodTipo->text().trimmed() + QLatin1Char('\n')
            + (ComGrade ? ui->CBoxGrade->currentText().trimmed() : QString()))
        .toUpper();
}

void TFPAConfP::linhaTotais()
{
    const Fixo qt = ValorDoCampo(ui->IEdQt);
    if (ComGrade) {
        // The number of grids the quantity makes, whoever set it (the item loaded, a size).
        const Fixo padrao = vendas::QtGrade(ui->CBoxGrade->currentText(), QString(), true);
        // 30 pieces of a grid of 12 give 2.5 grids. A grid with no standard quantity shows 0,
        // which also avoids dividing by zero.
        ui->IEdQtTotal->setText(padrao.ehZero() ? QStringLiteral("0") : geral((qt / padrao).arredonda(4)));
    } else {
        // Without grids the same field holds the gross value instead: 3 at 10.50 give 31.50.
        ui->IEdQtTotal->setText(Texto2((qt * ValorDoCampo(ui->REdVrUnit)).arredonda(4)));
    }
    // Shown with four decimals, an exact half away from zero.
    ui->REdTLiqGr->setText((qt * ValorDoCampo(ui->REdVrliq)).arredonda(4).paraTexto(4));
}

bool TFPAConfP::IEdQtExit()
{
    // The second half runs only if the first accepts the text, so no totals are computed from
    // something that is no number.
    return IEdQtConfere() && IEdQtAcao();
}

bool TFPAConfP::IEdQtConfere()
{
    // With grids the quantity is not validated, because IEdQtAcao replaces it with the sum of the
    // sizes.
    return ComGrade || ValidaReal(ui->IEdQt->text(), true);
}

bool TFPAConfP::IEdQtAcao()
{
    if (ComGrade) {
        Fixo soma;
        for (int n = 1; n <= QtSlots; ++n)
            soma = soma + ValorDoCampo(edQt(n));
        ui->IEdQt->setText(geral(soma));
    }
    linhaTotais();
    return true;
}

bool TFPAConfP::REdVrUnitExit()
{
    return REdVrUnitConfere() && REdVrUnitAcao();
}

bool TFPAConfP::REdVrUnitConfere()
{
    return ValidaReal(ui->REdVrUnit->text(), true);
}

// The net price from the price as typed, then the price shown with two decimals.
bool TFPAConfP::REdVrUnitAcao()
{
    const Fixo preco = ValorDoCampo(ui->REdVrUnit);
    ui->REdVrUnit->setText(Texto2(preco));
    // The financing rate of the order's own payment condition.
    Fixo taxa;
    // The order is read again at this point, so a payment condition changed meanwhile is taken
    // into account. An order without one leaves the rate at zero.
    if (const std::optional<PedidoLido> p = LePedido(codPed()); p && !p->codPgto.isEmpty())
        taxa = FixoDe(FModule->conexao()->valor(
            QStringLiteral("select TxFinanc from FPgto where Flag <> 3 and Codigo = ?"), {p->codPgto.toInt()}));
    const Fixo liq = vendas::PrecoFinanciado(preco, taxa);
    ui->REdVrliq->setText(liq.paraTexto(4));
    linhaTotais();
    return true;
}

// The result has three meanings, told apart by its sign: -1 when the product has no stock row,
// zero when no factor could be settled (MostraResultado has then been given the reason), and a
// positive factor otherwise. Callers must test it before using it in a calculation. unidEstoque is
// filled only if a stock row is found.
Exato TFPAConfP::fatorDe(const QString &codProd, const QString &codCor, const QString &codTipo, const QString &unid,
                          QString *unidEstoque) const
{
    const auto est = FModule->conexao()->linhas(
        QStringLiteral("select CodProd, CodTipo, Unid from PAEstoque where Flag <> 3 and CodProd = cast(? as varchar(15)) "
                       "and CodCor = cast(? as varchar(3)) and CodTipo = cast(? as varchar(3))"),
        {codProd, codCor, codTipo});
    if (est.empty())
        return Exato(-1);
    if (unidEstoque)
        *unidEstoque = est[0][2].toString();
    const ResultadoRegraCom<Exato> fator = FatorUnidade(ComGrade, ui->EdCodCliente->text(), est[0][0].toString(),
                                                        est[0][1].toString(), est[0][2].toString(), unid);
    return vx::MostraResultado(fator) ? fator.valor : Exato();
}

// The order's item the panel stands on, with the unit factor of its stock row; null, after
// saying why, when the item cannot be confirmed.
const TFPAConfP::ItemPedido *TFPAConfP::itemParaAcrescimo(Exato &fator, QString &unidEstoque)
{
    // The factor is looked up before the item, and whether or not the confirmation moves stock, so
    // a product without a stock row cannot be confirmed in either case.
    fator = fatorDe(ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(), ui->EdCodTipo->text().trimmed(),
                    ui->EdUnid->text(), &unidEstoque);
    if (fator.sinal() < 0) {
        MsgErro(QStringLiteral("Produto não localizado no estoque.  Confirmação cancelada."));
        return nullptr;
    }
    if (fator.ehZero()) {
        MsgErro(QStringLiteral("Confirmação do produto cancelada"));
        return nullptr;
    }
    const ItemPedido *ip = itemPedido();
    const QString grade = ui->CBoxGrade->currentText().trimmed();
    if (!ip)
        MsgErro(BlocoItem(ui->EdCodProd->text(), ui->EdProd->text(), ui->EdCodCor->text(), ui->EdTipoCor->text(),
                          ui->EdCodTipo->text(), ui->EdTipo->text(), ComGrade ? &grade : nullptr)
                + QStringLiteral("Item não informado no pedido"));
    return ip;
}

// The quantities typed (with grid, each size typed; else the one quantity); nullopt, after
// saying so, when one is negative (it would raise the stock).
std::optional<confirmacao::Quantidades> TFPAConfP::quantidadesDigitadas() const
{
    // Sizes left empty stay at zero here; whether a size was typed at all is passed on separately
    // in the informadas flags.
    Quantidades qt{};
    if (ComGrade) {
        for (int n = 1; n <= QtSlots; ++n)
            if (!edQt(n)->text().trimmed().isEmpty())
                qt[size_t(n - 1)] = ValorDoCampo(edQt(n));
    } else {
        qt[0] = ValorDoCampo(ui->IEdQt);
    }
    for (const Fixo &q : qt)
        if (q < Fixo()) {
            MsgErro(QStringLiteral("Quantidade informada não pode ser negativa.  Confirmação cancelada."));
            return std::nullopt;
        }
    return qt;
}

// The stock as the addition will find it: the item being replaced is given back first.
confirmacao::Quantidades TFPAConfP::estoqueParaAcrescimo(const ItemPedido &item, const ItemConfirmadoLido *existente,
                                                        const Exato &fatorExistente) const
{
    Quantidades estoqueAtual{};
    const auto est = FModule->conexao()->linhas(sqlEstoque(), {item.codProd, item.codCor, item.codTipo});
    for (int n = 1; n <= QtSlots; ++n) {
        estoqueAtual[size_t(n - 1)] = FixoDe(est[0][n - 1]);
        // The existing item is converted to the stock's unit and added back: 5 in stock plus 2
        // boxes at a factor of 12 make 29 available. The caller passes null when there is nothing
        // to replace or when stock is not moved, and the stock then counts as it is.
        if (existente)
            estoqueAtual[size_t(n - 1)] =
                estoqueAtual[size_t(n - 1)] + (fatorExistente * existente->qt[size_t(n - 1)]).arredonda(4);
    }
    return estoqueAtual;
}

// Each size typed against what the order still has open and against the stock: none, after
// saying why, when one is beyond them.  Without grid, a quantity beyond the order's is asked
// about: true when the user accepted it.
std::optional<bool> TFPAConfP::confereQuantidades(const QuantidadesDoAcrescimo &q)
{
    // The outcome has three forms: nullopt stops the addition, false means the quantity is within
    // the order, true means the user accepted going beyond it. That last answer travels on to
    // AcrescentaItemParcial as aceitaAcimaDoAberto. Accepting the excess does not skip the stock
    // check that follows.
    const QString pergunta = PerguntaAcimaDoAberto(q);
    if (!pergunta.isEmpty() && !MsgSimNao(pergunta))
        return std::nullopt;
    if (!MostraResultado(ConfereQuantidadesAcrescimo(q)))
        return std::nullopt;
    return !pergunta.isEmpty();
}

// The product already in this confirmation is replaced only when the user confirms its
// removal (and, moving stock, its unit factor is known); false, after saying so, when not.
bool TFPAConfP::confirmaSubstituicao(const ItemConfirmadoLido &existente, bool baixa, const Exato &fatorExistente)
{
    // Only asks and checks. The removal itself happens inside AcrescentaItemParcial, in the same
    // transaction as the new item, so a later refusal does not lose the old one.
    const QString g = existente.grade;
    if (!MsgSimNao(BlocoItem(existente.codProd, existente.prod, existente.codCor, existente.cor, existente.codTipo,
                             existente.tipo, ComGrade ? &g : nullptr)
                   + QStringLiteral("Confirmação já tem esse produto lançado.  Para lança-lo novamente o mesmo "
                                    "deverá ser excluido antes.\r\rConfirma Exclusão para Novo Lançamento ?")))
        return false;
    if (baixa && fatorExistente.sinal() <= 0) {
        MsgErro(QStringLiteral("Exclusão cancelada"));
        return false;
    }
    return true;
}

// After a confirmation that moved stock: a warning when the product's stock reached its
// minimum.
void TFPAConfP::avisaEstoqueMinimo(const ItemPedido &item) const
{
    const auto est = FModule->conexao()->linhas(sqlEstoque(), {item.codProd, item.codCor, item.codTipo});
    if (est.empty())
        return;
    Fixo total;
    for (int n = 1; n <= QtSlots; ++n)
        total = total + FixoDe(est[0][n - 1]);
    const Fixo minimo = FixoDe(est[0][QtSlots]);
    // The stock is read again after the commit and summed over the sizes. Reaching the minimum
    // already warns: sizes of 4 and 6 against a minimum of 10 do. With the minimum at zero the
    // warning comes once the stock is down to zero.
    if (minimo >= total)
        MsgCuidado(QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : ") + geral(total)
                   + QStringLiteral("\rEstoque mínimo : ") + geral(minimo));
}

// Gathers and checks everything on screen first and writes in one call at the end; until
// AcrescentaItemParcial nothing has been stored, so each early return only has to clear the panel.
void TFPAConfP::BtnAcrescClick()
{
    if (!ConfereChaveItemConf(ui, ComGrade))
        return;
    // Price and quantities come from the panel's step for this very item (or were typed
    // over it): a product, colour, type or grid changed since then has none yet.
    if (passoDoItem_ != chaveItem()) {
        MsgErro(QStringLiteral("Tem que ser informado valor"));
        ui->REdVrUnit->setFocus();
        return;
    }
    QString unidEstoque;
    Exato fator;
    const ItemPedido *ip = itemParaAcrescimo(fator, unidEstoque);
    if (!ip) {
        ReiniciaItem();
        return;
    }
    // Copied, like the existing item below, because both are still used after message boxes, and
    // after the write in the case of item.
    const ItemPedido item = *ip;
    const std::optional<Quantidades> digitadas = quantidadesDigitadas();
    if (!digitadas) {
        ReiniciaItem();
        return;
    }
    const Quantidades qt = *digitadas;
    std::optional<ItemConfirmadoLido> existente;
    if (const ItemConfirmadoLido *e = itemNaConfirmacao())
        existente = *e;
    const bool baixa = ConfirmacaoBaixaEstoque();
    Exato fatorExistente = Exato(1);
    // The old item has its own unit, so its factor is looked up separately from the new one's.
    // Without stock movement it stays at 1.
    if (existente && baixa)
        fatorExistente = fatorDe(existente->codProd, existente->codCor, existente->codTipo, existente->unid);
    const Quantidades estoqueAtual =
        estoqueParaAcrescimo(item, existente && baixa ? &*existente : nullptr, fatorExistente);
    const ItemConf chave{codPed(), item.codProd, item.codCor, item.codTipo, item.grade};
    // Asked again instead of reusing what the panel showed, since another station may have
    // confirmed part of the order in between.
    const Quantidades aberto = QtAberta(chave, item.qt, ComGrade, codConf());
    QuantidadesDoAcrescimo conferencia;
    conferencia.pedido = item.qt;
    conferencia.digitadas = qt;
    conferencia.aberto = aberto;
    if (baixa)
        conferencia.estoque = estoqueAtual;
    conferencia.comGrade = ComGrade;
    for (int n = 1; n <= QtSlots; ++n) {
        // Tells an empty size from a typed zero, which the quantities alone cannot do; with grid
        // only the sizes flagged here are checked.
        conferencia.informadas[size_t(n - 1)] = !edQt(n)->text().trimmed().isEmpty();
        conferencia.nomesTam << nomesSlot(n);
    }
    conferencia.fator = fator;
    conferencia.unid = ui->EdUnid->text();
    conferencia.unidEstoque = unidEstoque;
    const std::optional<bool> aceita = confereQuantidades(conferencia);
    if (!aceita) {
        ReiniciaItem();
        return;
    }
    std::optional<int> substitui;
    if (existente) {
        if (!confirmaSubstituicao(*existente, baixa, fatorExistente)) {
            ReiniciaItem();
            return;
        }
        // The old item is passed by its own code, which tells AcrescentaItemParcial what to remove
        // before writing the new one.
        substitui = existente->codigo;
    }
    ItemConfirmado ic;
    ic.codConf = codConf();
    ic.item = chave;
    ic.prod = ui->EdProd->text();
    ic.unid = ComGrade ? item.unid : ui->EdUnid->text();
    // The gross price is stored with two decimals and the net price with four, the same precision
    // the two fields show.
    ic.vrBruto = ValorDoCampo(ui->REdVrUnit).arredonda(2);
    ic.vrLiq = ValorDoCampo(ui->REdVrliq).arredonda(4);
    ic.qt = qt;
    ic.fator = fator;
    ic.pesoReal = ValorDoCampo(ui->REdPesoReal).paraDouble();
    const ResultadoRegra r =
        AcrescentaItemParcial(ic, ComGrade, HojeLocal(), *aceita, VolumesDe(ui), substitui, fatorExistente);
    MostraResultado(r);
    if (r.feito() && baixa)
        avisaEstoqueMinimo(item);
    // Read back from the database after a refusal too, so the grid shows what is really stored,
    // including changes made at another station.
    leItensConfirmados();
    mostraTotais();
    ReiniciaItem();
}

void TFPAConfP::BtnEliminarClick()
{
    const int linha = ui->DBGrdItemC->currentRow();
    if (linha < 0 || linha >= int(itensConf_.size()))
        return;
    // Copied because ReiniciaItem and leItensConfirmados follow, and the latter empties the vector
    // that the row points into.
    const ItemConfirmadoLido it = itensConf_[size_t(linha)];
    QString q = QStringLiteral("Produto : ") + it.codProd + QStringLiteral(" - ") + it.prod + QStringLiteral("\rCor : ")
                + it.codCor + QStringLiteral(" - ") + it.cor + QStringLiteral("\rTipo : ") + it.codTipo
                + QStringLiteral(" - ") + it.tipo + QStringLiteral("\r");
    if (ComGrade)
        q += QStringLiteral("Grade : ") + it.grade + QStringLiteral("\r");
    if (MsgSimNao(q + QStringLiteral("\rConfirma Exclusão ?"))) {
        Exato fator = Exato(1);
        // The factor matters only when stock is to be given back. A zero, meaning that the unit
        // could not be converted, stops the deletion, as the amount to return would be unknown.
        if (ConfirmacaoBaixaEstoque()) {
            fator = fatorDe(it.codProd, it.codCor, it.codTipo, it.unid);
            if (fator.ehZero()) {
                MsgErro(QStringLiteral("Exclusão cancelada"));
                ReiniciaItem();
                return;
            }
            if (fator.sinal() < 0)
                fator = Exato(1);   // no stock row: nothing to give back
        }
        MostraResultado(RemoveItemParcial(it.codigo, codConf(), codPed(), ComGrade, fator, HojeLocal()));
    }
    leItensConfirmados();
    mostraTotais();
    ReiniciaItem();
}

// Ends the current confirmation and empties the form for another; "&Listar" differs only in
// calling ListaConfirmacao before the reset.
void TFPAConfP::BtnNovoClick(bool listar)
{
    const QString ped = codPed(), conf = codConf();
    if (!ped.isEmpty() && !conf.isEmpty()) {
        const int n = FModule->conexao()
                          ->valor(QStringLiteral("select count(*) from PAPedItemC where Flag <> 3 and "
                                                 "CodConf = cast(? as varchar(2)) and CodPed = cast(? as varchar(7))"),
                                  {conf, ped})
                          .toInt();
        // The items are counted in the database and not in itensConf_. FinalizaConfirmacao runs
        // only when there is at least one, and before the listing, so the listing finds the
        // confirmation finalised.
        if (n > 0)
            FinalizaConfirmacao(conf, ped);
        if (listar)
            ListaConfirmacao(ped, conf);
    }
    Reinicia();
}

bool TFPAConfP::temPagamento() const
{
    // A fiscal document issued for the confirmation settles it as a payment does.
    if (const std::optional<Cabecalho> cab = LeCabecalho(codConf(), codPed()); cab && !cab->codDF.isEmpty())
        return true;
    // A linked receivable or cheque counts as payment by existing; whether it has been settled is
    // not looked at.
    const Vinculados v = ContaVinculados(financeiro::CodVinc(codPed(), codConf()));
    return v.recebimentos + v.cheques > 0;
}

// Keeps the user from leaving a confirmation that has items but no payment, unless the
// "PAPedGerarDoc" setting is on. Without an order or confirmation number on screen there is
// nothing to check and the form closes.
void TFPAConfP::reject()
{
    const QString ped = codPed(), conf = codConf();
    if (!Controle::SimDoControle(QStringLiteral("PAPedGerarDoc")) && !ped.isEmpty() && !conf.isEmpty()) {
        const int n = FModule->conexao()
                          ->valor(QStringLiteral("select count(*) from PAPedItemC where Flag <> 3 and "
                                                 "CodConf = cast(? as varchar(2)) and CodPed = cast(? as varchar(7))"),
                                  {conf, ped})
                          .toInt();
        if (n > 0 && !temPagamento()) {
            if (MsgSimNao(QStringLiteral("Ainda não foi efetuado o pagamento da confirmação.\r\r"
                                         "Deseja efetuar o pagamento agora?"))) {
                FinalizaConfirmacao(conf, ped);
                // Clearing the form also clears both numbers, so the next attempt to leave finds
                // nothing pending and closes.
                Reinicia();
            }
            return;
        }
    }
    FormBase::reject();
}

} // namespace vx
