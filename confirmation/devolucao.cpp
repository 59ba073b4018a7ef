/*
 * Runs the screen on which items of a confirmation are returned. Leaving the order and
 * confirmation fields checks both codes, deals with linked payments and loads the items into
 * itens_, which the grid mirrors row by row. Entering the quantity panel picks one of those items,
 * and both return buttons end in devolve, which hands the change to Devolve and reloads the list.
 * ComGrade chooses between a single quantity and one per size, and it must be set before the form
 * is shown. Starting anew, listing or closing brings up the payment of what was confirmed.
 */
#include "confirmation/devolucao.h"

#include "ui_TFPAPedDev.h"

#include "catalogue/confere_cor_tipo.h"
#include "confirmation/conf_item.h"
#include "confirmation/devolucao_regras.h"
#include "confirmation/itens_conf_form.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

#include <QEvent>

namespace vx {

using namespace confirmacao;

TFPAPedDev::TFPAPedDev(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAPedDev)
{
    ui->setupUi(this);
    configuraCampos();
    // The confirmation's volume fields and its item's, as their columns hold them.
    defineTabelas({QStringLiteral("PAPEDC"), QStringLiteral("PAPEDITEMD")});
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &TFPAPedDev::reject);
    connect(ui->BtnDevolver, &QPushButton::clicked, this, [this] { BtnDevolverClick(); });
    connect(ui->BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(ui->BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(false); });
    connect(ui->BtnListar, &QPushButton::clicked, this, [this] { BtnNovoClick(true); });
    for (QWidget *w : {static_cast<QWidget *>(ui->BtnListar), static_cast<QWidget *>(ui->BtnNovo),
                       static_cast<QWidget *>(ui->DBGrdItemC), static_cast<QWidget *>(ui->BtnDevolver),
                       static_cast<QWidget *>(ui->BtnEliminar)})
        isentaSaida(w);
    // For the code fields the rule checks the text and the action then looks it up; EdCodConfExit
    // counts on that order and reads the confirmation code as already normalised. The lambdas read
    // ComGrade when the field is left, so a value set after construction still counts.
    regraSaida(ui->EdCodPedido, [this] { return InteiroOuVazio(ui->EdCodPedido); });
    acaoSaida(ui->EdCodPedido, [this] { return EdCodPedidoExit(); });
    regraSaida(ui->EdCodConf, [this] { return CodigoConfValido(ui->EdCodConf); });
    acaoSaida(ui->EdCodConf, [this] { return EdCodConfExit(); });
    acaoSaida(ui->EdCodProd, [this] { return EdCodProdExit(); });
    regraSaida(ui->EdCodCor, [this] { return CodCorValido(ui->EdCodCor); });
    acaoSaida(ui->EdCodCor, [this] { return ConfereCodCor(ui->EdCodCor, ui->EdTipoCor, ComGrade); });
    regraSaida(ui->EdCodTipo, [this] { return CodTipoValido(ui->EdCodTipo); });
    acaoSaida(ui->EdCodTipo, [this] { return ConfereCodTipo(ui->EdCodTipo, ui->EdTipo); });
    // Any way into the quantity panel (Tab, Enter, a click into the quantity or a size)
    // locates the item on the panel in the confirmation and offers what it holds, once per
    // item: moving inside the panel keeps what was typed there.  The field entered has its
    // value selected, to be typed over.
    auto passoDoPainel = [this] {
        // The same key means the user is only moving between quantity fields, and refilling them
        // would wipe what was typed.
        if (chaveDoPainel() == itemDoPainel_)
            return true;
        // On failure PnlQtEnter has already cleared the item and sent the focus to the product, so
        // the entry is refused.
        if (!PnlQtEnter())
            return false;
        if (auto *e = qobject_cast<QLineEdit *>(focusWidget()); e && ui->GrpBoxProduto->isAncestorOf(e))
            e->selectAll();
        return true;
    };
    regraEntrada(ui->IEdQt, passoDoPainel);
    regraEntrada(ui->PnlQuant, passoDoPainel);
    // textEdited fires on typing but not on setText, so the zeros PnlQtEnter puts in the fields
    // leave the return button disabled until the user really enters a quantity.
    auto habilita = [this] { ui->BtnDevolver->setEnabled(true); };
    connect(ui->IEdQt, &QLineEdit::textEdited, this, habilita);
    for (int n = 1; n <= QtSlots; ++n)
        connect(edQt(n), &QLineEdit::textEdited, this, habilita);
    for (QLineEdit *e : {ui->EdFPgto, ui->REdVrUnit, ui->REdVrliq, ui->IEdQtVol, ui->REdPesoVol, ui->EdUnidVol,
                         ui->IEdQtExp, ui->REdVrExp})
        e->setReadOnly(true);
    ConfiguraGradeItensConf(ui->DBGrdItemC, {QStringLiteral("Cód. Prod."), QStringLiteral("Cor"), QStringLiteral("Tipo"),
                                             QStringLiteral("Grade"), QStringLiteral("Produto")});
}

TFPAPedDev::~TFPAPedDev()
{
    delete ui;
}

// Slots count from 1 here, while Quantidades counts from 0; that is why the loops pair edQt(n)
// with index n - 1.
QLineEdit *TFPAPedDev::edQt(int n) const
{
    return EdQtConf(this, n);
}

QString TFPAPedDev::codPed() const
{
    return ui->EdCodPedido->text().trimmed();
}

QString TFPAPedDev::codConf() const
{
    return ui->EdCodConf->text().trimmed();
}

// Each show configures the form again and empties it, so nothing of an earlier return stays on the
// screen.
void TFPAPedDev::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    configura();
    LimpaTela();
}

void TFPAPedDev::configura()
{
    // The size names are kept because Devolve needs them to tell which size it refused.
    nomesTam_ = ConfiguraModoGradeConf(ui, this, ComGrade, 3, 5);
}

// Puts the form back to its starting state. The order and confirmation codes go too, so anything
// that still needs them has to run first, as BtnNovoClick does with the listing.
void TFPAPedDev::LimpaTela()
{
    // An empty key can't equal one from chaveDoPainel, which holds its separators even when the
    // fields are blank, so the next entry into the panel looks the item up again.
    itemDoPainel_.clear();
    limpaEdicoes();
    ui->IEdQtTotal->setText(ComGrade ? QStringLiteral("0") : QStringLiteral("0,00"));
    ui->CBoxGrade->setCurrentIndex(-1);
    ui->BtnDevolver->setEnabled(false);
    ui->BtnEliminar->setEnabled(false);
    ui->BtnListar->setEnabled(false);
    ui->MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    ui->RBtnPJ->setChecked(true);
    // The list and the grid are emptied together, since a grid row number is used as an index into
    // itens_.
    itens_.clear();
    ui->DBGrdItemC->setRowCount(0);
    if (isVisible())
        ui->EdCodPedido->setFocus();
}

// Clears the item being returned but keeps the order, the confirmation and the loaded list, so the
// user can go on with another item of the same confirmation.
void TFPAPedDev::LimpaItem()
{
    itemDoPainel_.clear();
    LimpaCamposItemConf(ui, this);
    ui->BtnDevolver->setEnabled(false);
    if (isVisible())
        ui->EdCodProd->setFocus();
}

bool TFPAPedDev::EdCodPedidoExit()
{
    return SaidaPedidoDevolucaoConf(ui, ComGrade, [this] { LimpaTela(); });
}

// Returns false only when the confirmation isn't found, to hold the user in the field. The other
// refusals return true, because LimpaTela has already emptied the form and moved the focus to the
// order.
bool TFPAPedDev::EdCodConfExit()
{
    // The code was checked and normalised (CodigoConfValido).
    const QString cod = ui->EdCodConf->text().trimmed();
    const std::optional<Cabecalho> cab = LeCabecalho(cod, codPed());
    if (!cab) {
        MsgErro(QStringLiteral("Pedido não tem confirmação informada"));
        return false;
    }
    MostraVolumes(ui, cod, codPed());
    // A confirmation with a fiscal document is turned away before its linked payments are touched;
    // otherwise they could be deleted for a return that is then denied.
    if (!cab->codDF.isEmpty()) {
        MsgCuidado(QStringLiteral("Número do Pedido : ") + codPed() + QStringLiteral("\rNúmero da Confirmação : ") + cod
                   + QStringLiteral("\rNúmero do Documento Fiscal : ") + cab->codDF
                   + QStringLiteral("\r\rConfirmação já possui documento fiscal emitido vinculado.\rDevolução negada!"));
        LimpaTela();
        return true;
    }
    TextosVinculadosConf textos;
    textos.perguntaRecebimento = QStringLiteral("Confirmação parcial já possui recebimento vinculado.\rPara alterar a "
                                                "confirmação é necessário excluir o(s) recebimento(s) vinculado(s).\r\r"
                                                "Deseja excluir o(s) recebimento(s) vinculado(s)?");
    textos.perguntaCheque = QStringLiteral("Confirmação parcial já possui cheque recebido vinculado.\rPara alterar a "
                                           "confirmação é necessário excluir o(s) cheque(s) recebido(s) vinculado(s)."
                                           "\r\rDeseja excluir o(s) cheque(s) recebido(s) vinculado(s)?");
    textos.finalRecebimento = QStringLiteral("%1  Alteração negada.");
    textos.finalCheque = QStringLiteral("%1\rAlteração negada!");
    textos.recusaComoErro = true;   // a settled receivable is an error; a cheque moved on, a warning
    if (!LiberaVinculadosConf(codPed(), cod, textos)) {
        LimpaTela();
        return true;
    }
    // The items are loaded only once the confirmation is free of linked payments, so the return
    // buttons have nothing to work on before that.
    leItens();
    return true;
}

// Reads the confirmation's items again and rebuilds the grid, the totals and the buttons from
// them. Pointers and references into itens_ are invalid afterwards.
void TFPAPedDev::leItens()
{
    itens_.clear();
    // The columns are read by position, so their order matters. The colour name comes from Cor
    // and, when that has none, from the CorGrade row of the same colour and grade.
    for (const QVariantList &r : FModule->conexao()->linhas(
             QStringLiteral("select a.CodProd, a.Prod, a.CodCor, coalesce(b.Tipo, d.Tipo), a.CodTipo, c.Tipo, a.Grade, "
                            "a.Unid, a.VrBruto, a.VrLiq, ")
                 + calculos::ColunasQtSql(QStringLiteral("a."))
                 + QStringLiteral(" from PAPedItemC a "
                                  "left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
                                  "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3) "
                                  "left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3) "
                                  "where a.Flag <> 3 and a.CodConf = cast(? as varchar(2)) and a.CodPed = cast(? as varchar(7)) "
                                  "order by a.Prod, a.Codigo"),
             {codConf(), codPed()})) {
        ItemLido it;
        // Ten columns, 0 to 9, come before the quantities, so the first slot is at index 10; a
        // column added ahead of them must raise this number.
        LeItemConf(it, r, 10);
        itens_.push_back(it);
    }
    QTableWidget *g = ui->DBGrdItemC;
    g->setRowCount(int(itens_.size()));
    for (int i = 0; i < int(itens_.size()); ++i) {
        const ItemLido &it = itens_[size_t(i)];
        PreencheLinhaItemConf(g, i, {it.codProd, it.codCor, it.codTipo, it.grade, it.prod}, it.qt, it.vrBruto, it.vrLiq);
    }
    if (!itens_.empty())
        g->selectRow(0);
    const TotaisItensConf t = SomaItensConf(itens_);
    ui->REdTBrPed->setText(Texto2(t.bruto));
    ui->REdTLiqPed->setText(Texto2(t.liq));
    ui->BtnEliminar->setEnabled(!itens_.empty());
    ui->BtnListar->setEnabled(!itens_.empty());
}

void TFPAPedDev::selecionaItem(int linha)
{
    ui->DBGrdItemC->selectRow(linha);
}

// Gives the loaded item that matches the fields on the screen, or null when there is none. The
// pointer goes into itens_ and lasts only until the next leItens.
const TFPAPedDev::ItemLido *TFPAPedDev::itemAtual() const
{
    return ItemDaTelaConf(itens_, ui, ComGrade);
}

bool TFPAPedDev::EdCodProdExit()
{
    return SaidaProdutoConf(ui, this, ComGrade, itens_, [](const ItemLido &) { return Fixo(); });
}

// Identifies the item on the panel by product, colour, type and, with grid, grade, ignoring case
// and outer spaces. For example " a1 ", "b" and "t" without grid give "A1", "B", "T" and an empty
// part, joined by line breaks, so typing "A1" later is still the same item.
QString TFPAPedDev::chaveDoPainel() const
{
    QStringList partes;
    for (const QWidget *w : {static_cast<const QWidget *>(ui->EdCodProd), static_cast<const QWidget *>(ui->EdCodCor),
                             static_cast<const QWidget *>(ui->EdCodTipo)})
        partes << static_cast<const QLineEdit *>(w)->text().trimmed().toUpper();
    partes << (ComGrade ? ui->CBoxGrade->currentText().trimmed().toUpper() : QString());
    return partes.join(QLatin1Char('\n'));
}

// Fills the panel for the item on the screen, or reports that the confirmation doesn't have it and
// returns false.
bool TFPAPedDev::PnlQtEnter()
{
    const ItemLido *it = itemAtual();
    if (!it) {
        MsgErro(QStringLiteral("Item não informado na confirmação"));
        LimpaItem();
        return false;
    }
    itemDoPainel_ = chaveDoPainel();
    // A size with something confirmed starts at "0" and the others stay blank: confirmed 5, 0 and
    // 2 show as "0", blank and "0", which tells the user where a return is possible.
    for (int n = 1; n <= QtSlots; ++n)
        edQt(n)->setText(it->qt[size_t(n - 1)].ehZero() ? QString() : QStringLiteral("0"));
    ui->REdVrUnit->setText(Texto2(it->vrBruto));
    ui->REdVrliq->setText(it->vrLiq.paraTexto(4));
    ui->EdUnid->setText(it->unid);
    ui->IEdQt->setText(QStringLiteral("0"));
    return true;
}

// Common end of both return buttons. Of chave only the product, colour, type and grade are read;
// the quantities come in qt.
void TFPAPedDev::devolve(const ItemLido &chave, const Quantidades &qt)
{
    Devolucao d;
    d.codConf = codConf();
    d.codPed = codPed();
    d.comGrade = ComGrade;
    d.codCliente = ui->EdCodCliente->text();
    d.codProd = chave.codProd;
    d.codCor = chave.codCor;
    d.codTipo = chave.codTipo;
    d.grade = chave.grade;
    d.qt = qt;
    d.nomesTamanho = nomesTam_;
    // After a success the list is reloaded before the item is cleared, so the grid shows what
    // remains. After a refusal the typed values stay, ready to be corrected.
    if (MostraResultado(Devolve(d))) {
        leItens();
        LimpaItem();
    } else if (isVisible()) {
        ui->EdCodProd->setFocus();
    }
}

void TFPAPedDev::BtnDevolverClick()
{
    if (!ConfereChaveItemConf(ui, ComGrade))
        return;
    // Starts with all slots at zero, so without grid only the first one carries a quantity.
    Quantidades qt{};
    if (ComGrade)
        for (int n = 1; n <= QtSlots; ++n)
            qt[size_t(n - 1)] = ValorDoCampo(edQt(n));
    else
        qt[0] = ValorDoCampo(ui->IEdQt);
    ItemLido chave;
    chave.codProd = ui->EdCodProd->text().trimmed();
    chave.codCor = ui->EdCodCor->text().trimmed();
    chave.codTipo = ui->EdCodTipo->text().trimmed();
    chave.grade = ComGrade ? ui->CBoxGrade->currentText().trimmed() : QString();
    devolve(chave, qt);
}

void TFPAPedDev::BtnEliminarClick()
{
    const int linha = ui->DBGrdItemC->currentRow();
    // The current row is -1 when the grid has none, and that must not index itens_.
    if (linha < 0 || linha >= int(itens_.size()))
        return;
    // A copy, not a reference: devolve calls leItens, which empties itens_ while the argument is
    // still held.
    const ItemLido it = itens_[size_t(linha)];
    // Returns the quantities as they were loaded. If the row has meanwhile grown from 10 to 12,
    // Devolve takes off 10 and leaves 2; if it has shrunk to 8, Devolve refuses.
    devolve(it, it.qt);
}

void TFPAPedDev::BtnNovoClick(bool listar)
{
    if (!codPed().isEmpty() && !codConf().isEmpty()) {
        // Receivables are generated again only if items remain and the check of the linked payment
        // passes; with everything returned there is nothing left to charge.
        if (!itens_.empty() && MostraResultado(VerificaPgtoVinc(codConf(), codPed(), false)))
            MostraResultado(GeraRecVinc(codConf(), codPed(), false));
        if (listar)
            ListaConfirmacao(codPed(), codConf());
    }
    LimpaTela();
}

// Before closing, looks for a confirmation on the screen that still exists but has neither
// receivables nor cheques, and offers to enter its payment. This is skipped when the PAPedGerarDoc
// control is on.
void TFPAPedDev::reject()
{
    if (!Controle::SimDoControle(QStringLiteral("PAPedGerarDoc")) && !codPed().isEmpty() && !codConf().isEmpty()
        && LeCabecalho(codConf(), codPed())) {
        const Vinculados v = ContaVinculados(financeiro::CodVinc(codPed(), codConf()));
        if (v.recebimentos + v.cheques == 0) {
            if (MsgSimNao(QStringLiteral("Ainda não foi efetuado o pagamento da confirmação.\r\r"
                                         "Deseja efetuar o pagamento agora?"))) {
                if (MostraResultado(VerificaPgtoVinc(codConf(), codPed(), false)))
                    MostraResultado(GeraRecVinc(codConf(), codPed(), false));
                // With the codes cleared, the next attempt to close finds no confirmation to ask
                // about.
                LimpaTela();
            }
            return;
        }
    }
    FormBase::reject();
}

} // namespace vx
