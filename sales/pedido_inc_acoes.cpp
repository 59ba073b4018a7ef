// The order entry form's actions: adding an item, removing one, the totals, a new order and
// closing the form (finding the controls, the fields' exits and loading an order are in
// pedido_inc.cpp).
#include "sales/pedido_inc.h"
#include "sales/pedido_inc_interno.h"

#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/principal/aplicacao.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "sales/consultas_pedido_regras.h"
#include "sales/lista_pedido.h"
#include "sales/pedido_regras.h"
#include "sales/servicos_vendas.h"
#include "sales/tfpaliberar.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <exception>
namespace vx {

// ---------------------------------------------------------------------------------------
// Adding an item

Exato TFPAPedInc::fatorDe(const QString &codProd, const QString &codCor, const QString &codTipo, const QString &unid)
{
    // A grid order counts in whole pieces, so the factor is 1 and unidEstoque_ keeps its earlier
    // value. Otherwise this call also leaves the item's stock unit in unidEstoque_, which
    // BtnAcrescClick reads straight afterwards.
    if (ComGrade)
        return Exato(1);
    const QVariant u = vendas::UnidEstoqueDoItem(codProd, codCor, codTipo);
    unidEstoque_ = u.toString().trimmed();
    // With no stock unit for the item there is nothing to convert between, so the quantity goes
    // through one to one. Both callers take a factor of zero as a cancelled conversion, hence 1
    // here and not 0.
    if (u.isNull())
        return Exato(1);
    return FModuleSif->FatorKg(EdCodCliente->text().trimmed(), codProd, codTipo, unid.trimmed(), unidEstoque_);
}

// Takes the header from the fields as they stand on the form, not as stored. A code field that is
// empty or not a number becomes 0 through toInt, so BtnAcrescClick runs exigidos before relying on
// this.
vendas::CabecalhoPedido TFPAPedInc::cabecalho() const
{
    vendas::CabecalhoPedido c;
    c.codigo = numeroPedido();
    c.dtPedido = LeData(MEdDtPedido->text());
    c.codVend = EdCodVend->text().trimmed().toInt();
    c.vend = EdVend->text();
    c.comiss = ValorDoCampo(REdComiss);
    c.codCliente = EdCodCliente->text().trimmed().toInt();
    c.cliente = EdCliente->text();
    c.pj = RBtnPJ->isChecked();
    c.obs = EdObs->text();
    c.codTabela = EdCodTabela->text().trimmed();
    c.numOrdem = EdNumOrdem->text();
    c.codPgto = codPgto();
    c.pgto = DBLkupCBoxFPgto->currentText();
    c.codTipo = codTipo();
    c.tipo = DBLkupCBoxPAPedTipo->currentText();
    c.grade = ComGrade;
    return c;
}

namespace {

// Brings the order's totals up to date when the action ends, however it ends.  Nothing may
// leave a destructor: while the action's own failure unwinds (a lost server among them) the
// totals are left for the next action, and a failure of the totals alone reaches the user
// as any other failure does.
struct FimAtualizaTotais {
    TFPAPedInc *f;
    // The number of exceptions already in flight when the guard is made. Comparing counts, instead
    // of asking whether there is one at all, keeps the test right when the guard itself is created
    // during another unwinding.
    int emCurso = std::uncaught_exceptions();
    ~FimAtualizaTotais()
    {
        if (std::uncaught_exceptions() > emCurso) {
            try {
                f->AtualizaTotais();
            } catch (...) {
            }
            return;
        }
        ExecutaProtegido([this] {
            f->AtualizaTotais();
            return true;
        });
    }
};

} // namespace

// Checks the form, asks for the releases it needs, then hands header, item and context to
// AcrescentaItem in one call. Early returns that keep the panel leave something for the user to
// correct; those that call LimpaItem give the item up.
void TFPAPedInc::BtnAcrescClick()
{
    // Declared before the first check, so each return below also refreshes the totals.
    FimAtualizaTotais fim{this};
    if (!exigidos({{MEdDtPedido, dataPedidoVazia(), "data do pedido"},
                   {DBLkupCBoxFPgto, DBLkupCBoxFPgto->currentIndex() < 0, "forma de pagamento"},
                   {DBLkupCBoxPAPedTipo, DBLkupCBoxPAPedTipo->currentIndex() < 0, "tipo de venda"},
                   {EdCodVend, EdCodVend->text().trimmed().isEmpty(), "vendedo(a)"},
                   {EdCodCliente, EdCodCliente->text().trimmed().isEmpty(), "cliente"},
                   {EdCodProd, EdCodProd->text().trimmed().isEmpty(), "produto"},
                   {EdCodCor, EdCodCor->text().trimmed().isEmpty(), "cor"},
                   {EdCodTipo, EdCodTipo->text().trimmed().isEmpty(), "tipo"},
                   {CBoxGrade, ComGrade && CBoxGrade->currentText().trimmed().isEmpty(), "grade"},
                   {CBoxUnid, !ComGrade && CBoxUnid->currentText().trimmed().isEmpty(), "unidade"}}))
        return;
    // The price is the price step's (or typed over it) for this very item: a product,
    // colour, type or grid changed since then has no price yet.
    if (precoDoItem_ != chaveItem()) {
        MsgErro(QStringLiteral("Tem que ser informado valor"));
        REdVrUnit->setFocus();
        return;
    }

    vendas::ContextoAcrescimo ctx;
    ctx.comGrade = ComGrade;
    ctx.hoje = HojeLocal();
    ctx.agora = AgoraLocal().time();
    ctx.nomesTamanho = nomesTamanho_;
    // A disabled PnlQt is how the form marks an order whose lot is registered; BtnEliminarClick
    // reads the same sign.
    ctx.loteTravado = !PnlQt->isEnabled();
    ctx.lote = lote_;
    // The comparison is between texts, not values: with 10,50 registered, typing 10,5 already
    // counts as a changed price and asks for a release. When the control setting allows price
    // changes, the question is skipped and usuarioLiberou stays unset.
    if (!Controle::SimDoControle(QStringLiteral("PAPedAltVrUnit")) && REdVrUnit->text() != precoRegistrado_) {
        const QString u = LiberaVenda();
        if (u == QLatin1String(VendaCancelada)) {
            REdVrUnit->setFocus();
            return;
        }
        ctx.usuarioLiberou = u;
    }
    // Asked before anything is written to the order. A refusal has already cleared the whole form
    // inside VerificaDocVinc, so there is no item left to clean here.
    if (!VerificaDocVinc())
        return;
    if (vendas::PedidoBaixaEstoque()) {
        // fatorDe must run before unidEstoque_ is copied into the context, since it is what fills
        // that field for an order without grid.
        ctx.fator = fatorDe(EdCodProd->text().trimmed(), EdCodCor->text().trimmed(), EdCodTipo->text().trimmed(),
                            CBoxUnid->currentText());
        ctx.unidEstoque = unidEstoque_;
        if (ctx.fator.ehZero()) {
            MsgErro(QStringLiteral("Confirmação do produto cancelada"));
            LimpaItem();
            return;
        }
    }
    vendas::ItemPedido it;
    it.codProd = EdCodProd->text().trimmed();
    it.prod = EdProd->text();
    it.grade = ComGrade ? CBoxGrade->currentText().trimmed() : QString();
    it.codCor = EdCodCor->text().trimmed();
    it.codTipo = EdCodTipo->text().trimmed();
    it.unid = CBoxUnid->currentText();
    it.obs = EdObsItem->text();
    it.vrBruto = ValorDoCampo(REdVrUnit);
    it.vrLiq = ValorDoCampo(REdVrLiq);
    it.comiss = ValorDoCampo(REdComissItem);
    it.quant = ValorDoCampo(IEdQt);
    if (ComGrade)
        for (int n = 0; n < 15; ++n)
            it.qt[size_t(n)] = ValorDoCampo(EdQt[n]);
    // The stock first, then the grid multiple.
    if (!vx::MostraResultado(vendas::EstoqueCobreItem(it, ctx))) {
        LimpaItem();
        return;
    }
    if (ComGrade) {
        // The sizes decide the quantity of a grid item: sizes 2, 4 and 2 give 8, which replaces
        // whatever IEdQt held. A sum of zero leaves the typed quantity alone and skips the
        // multiple check.
        const Fixo soma = somaQt();
        if (!soma.ehZero()) {
            IEdQt->setText(soma.paraTexto());
            it.quant = soma;
            // The pieces in one standard grid. With a pattern of 1, 2 and 1 the total is 4, and
            // ValidaMultiploGrade receives 4 and the sum of 8. Without a pattern the total is zero
            // and there is nothing to check against.
            Fixo total;
            for (const Fixo &p : qtPadrao_)
                total += p;
            if (!total.ehZero() && !vx::MostraResultado(vendas::ValidaMultiploGrade(total, soma))) {
                // The sizes stay as typed; the last one filled is where to correct them.
                QLineEdit *corrigir = EdCodCor;
                if (PnlQuant->isEnabled())
                    for (QLineEdit *e : EdQt)
                        if (e->isVisible() && !e->text().trimmed().isEmpty())
                            corrigir = e;
                // Set before setFocus, because the focus change itself would otherwise be taken as
                // entering the panel. It stays false when the focus goes to EdCodCor, which is the
                // fallback when PnlQuant is disabled or has no visible size filled in.
                voltaAoTamanho_ = pedido_inc::DentroDe(corrigir, PnlQuant);
                corrigir->setFocus();
                return;
            }
        }
    }
    // The rule returns the order's number, and that goes back into EdCodPedido so that the next
    // item joins the same order.
    const ResultadoRegraCom<QString> a = vendas::AcrescentaItem(cabecalho(), it, ctx);
    if (vx::MostraResultado(a)) {
        EdCodPedido->setText(a.valor);
        AbreItens(a.valor);
    } else if (Foca(a)) {
        return;   // the item's price or quantity to give: the item stays
    } else if (!numeroPedido().isEmpty()) {
        // After a refusal that names no field, the stored items are read again so the grid shows
        // what the order really holds.
        AbreItens(numeroPedido());
    }
    LimpaItem();
}

// ---------------------------------------------------------------------------------------
// Linked documents, removal, totals

bool TFPAPedInc::VerificaDocVinc()
{
    // True means the order may be changed. Receipts are handled first (false), then cheques
    // (true), each with its own question; a refusal or a failed removal clears the form and
    // returns false, and the caller must then stop.
    if (!Controle::SimDoControle(QStringLiteral("PAPedGerarDoc")) || numeroPedido().isEmpty())
        return true;
    const QString cod = numeroPedido();
    if (vendas::ContaDocsVinculados(cod, false) > 0) {
        if (!MsgSimNao(QStringLiteral("Pedido já possui recebimento(s) vinculado(s).\rPara alterar o mesmo é necessário excluir "
                                      "o(s) recebimento(s) vinculado(s).\r\rDeseja excluir o(s) recebimento(s) vinculado(s)?"))
            || !vx::MostraResultado(vendas::ExcluiDocsVinculados(cod, false))) {
            LimpaPedido(true);
            return false;
        }
    }
    if (vendas::ContaDocsVinculados(cod, true) > 0) {
        if (!MsgSimNao(QStringLiteral("Pedido já possui cheque(s) vinculado(s).\rPara alterar o mesmo é necessário excluir "
                                      "o(s) cheque(s) vinculado(s).\r\rDeseja excluir o(s) cheque(s) vinculado(s)?"))
            || !vx::MostraResultado(vendas::ExcluiDocsVinculados(cod, true))) {
            LimpaPedido(true);
            return false;
        }
    }
    return true;
}

void TFPAPedInc::BtnEliminarClick()
{
    FimAtualizaTotais fim{this};
    // With no current row, the first item is the one offered for removal; the confirmation names
    // it before anything is deleted.
    const int linha = DBGrdItem->currentRow() >= 0 ? DBGrdItem->currentRow() : 0;
    if (itens_.empty() || linha >= int(itens_.size()))
        return;
    if (!PnlQt->isEnabled()) {
        MsgCuidado(QStringLiteral("Lote : ") + lote_ + QStringLiteral("\rPedido já tem lote registrado.\r\rExclusão de item negada!"));
        LimpaItem();
        return;
    }
    if (!VerificaDocVinc())
        return;
    // A copy, so the item's data doesn't depend on itens_ while the questions are open.
    const LinhaItem l = itens_[size_t(linha)];
    QString p = QStringLiteral("Produto : ") + l.codProd + QStringLiteral(" - ") + l.prod + QStringLiteral("\rCor : ") + l.codCor
                + QStringLiteral(" - ") + l.cor + QStringLiteral("\rTipo : ") + l.codTipo + QStringLiteral(" - ") + l.tipo
                + QStringLiteral("\r");
    if (ComGrade)
        p += QStringLiteral("Grade : ") + l.grade + QStringLiteral("\r");
    if (!MsgSimNao(p + QStringLiteral("\rConfirma Exclusão ?"))) {
        LimpaItem();
        return;
    }
    Exato fator = Exato(1);
    // Mirrors the conversion made when adding, so the stock returned is measured as it was
    // debited. Grid items and orders that don't move stock keep a factor of 1.
    if (vendas::PedidoBaixaEstoque() && !ComGrade) {
        fator = fatorDe(l.codProd, l.codCor, l.codTipo, l.unid);
        if (fator.ehZero()) {
            MsgErro(QStringLiteral("Exclusão cancelada"));
            LimpaItem();
            return;
        }
    }
    vx::MostraResultado(vendas::ExcluiItem(numeroPedido(), l.codigo, ComGrade, fator, HojeLocal()));
    AbreItens(numeroPedido());
    LimpaItem();
}

// Reads the totals, stores them and shows them. Without an order number nothing is written and the
// fields show the values of a fresh Totais.
void TFPAPedInc::AtualizaTotais()
{
    const QString cod = numeroPedido();
    vendas::Totais t;
    if (!cod.isEmpty()) {
        t = vendas::TotaisPedido(cod);
        vx::MostraResultado(vendas::GravaTotais(cod));
    }
    PnlItens->setText(QStringLiteral("Itens : ") + ZeroEsquerda(QString::number(t.itens), 3));
    REdTBrPed->setText(pedido_inc::DuasCasas(t.bruto));
    REdTLiqPed->setText(pedido_inc::DuasCasas(t.liq));
}

void TFPAPedInc::AplicaTxFinanc()
{
    if (numeroPedido().isEmpty())
        return;
    if (vx::MostraResultado(vendas::AplicaTxFinanc(numeroPedido(), codPgto(), DBLkupCBoxFPgto->currentText(), taxaFinanc()))) {
        // Only a rate that was accepted becomes the stored payment form; after a refusal the
        // earlier one remains as the reference for the payment-form question.
        codPgtoGravado_ = codPgto();
        pgtoGravado_ = DBLkupCBoxFPgto->currentText();
    }
    AbreItens(numeroPedido());
    AtualizaTotais();
}

// Uses the item panel as the calculator: each item is put into the fields, the price step runs,
// and the results are read back. Nothing is written until the whole list has a price, so a failure
// midway leaves the order untouched.
void TFPAPedInc::RecalculaItens()
{
    const QString cod = numeroPedido();
    if (cod.isEmpty())
        return;
    QMap<int, std::pair<Fixo, Fixo>> precos;
    const std::vector<LinhaItem> itens = itens_;
    for (const LinhaItem &l : itens) {
        EdCodProd->setText(l.codProd);
        EdCodCor->setText(l.codCor);
        EdCodTipo->setText(l.codTipo);
        // The match ignores case. A grid that isn't in the list gives -1, which leaves the box
        // without a choice.
        if (ComGrade)
            CBoxGrade->setCurrentIndex(CBoxGrade->findText(l.grade.trimmed(), Qt::MatchFixedString));
        if (!PnlQtVrEnter(true)) {
            MsgErro(QStringLiteral("Os preços do pedido não foram recalculados: o item ") + l.codProd
                    + QStringLiteral(" não pôde ser recalculado.  Nenhum item foi alterado."));
            LimpaItem();
            return;
        }
        // Keyed by the item's own code, so two lines of the same product keep separate prices.
        precos.insert(l.codigo, {ValorDoCampo(REdVrUnit), ValorDoCampo(REdVrLiq)});
    }
    vx::MostraResultado(vendas::RecalculaItens(cod, EdCodTabela->text().trimmed(), precos));
    AbreItens(cod);
    AplicaTxFinanc();
    LimpaItem();
}

bool TFPAPedInc::pagamento()
{
    const QString cod = numeroPedido();
    if (servicos::VerificaPgtoVinc(QStringLiteral("PD"), cod, true))
        servicos::GeraRecVinc(QStringLiteral("PD"), cod, true);
    return true;
}

// The totals are stored before the payment is offered, and payment is offered only when the order
// has neither receipts nor cheques linked. Listing comes before LimpaPedido, while the order is
// still on the form.
void TFPAPedInc::BtnNovoClick(bool listar)
{
    AtualizaTotais();
    const QString cod = numeroPedido();
    if (!cod.isEmpty() && temItens() && vendas::ContaDocsVinculados(cod, false) == 0 && vendas::ContaDocsVinculados(cod, true) == 0)
        pagamento();
    if (listar && !cod.isEmpty() && temItens())
        ListaPedido(ComGrade, cod);
    LimpaPedido(true);
}

void TFPAPedInc::FechaComPagamento()
{
    // Only where payments belong to orders; the totals refreshed first, as every closing does.
    AtualizaTotais();
    if (!Controle::SimDoControle(QStringLiteral("PAPedGerarDoc")) || numeroPedido().isEmpty() || !temItens())
        return;
    pagamento();
    LimpaPedido(true);
}

bool TFPAPedInc::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && (objeto == DBLkupCBoxFPgto || objeto == DBLkupCBoxPAPedTipo)) {
        auto *k = static_cast<QKeyEvent *>(evento);
        switch (k->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Arrows on the numeric keypad carry KeypadModifier, so it is masked out of the test.
            // Combinations such as Alt+Down go on to the base class.
            if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                static_cast<QComboBox *>(objeto)->showPopup();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return FormBase::eventFilter(objeto, evento);
}

void TFPAPedInc::done(int r)
{
    if (!fechando_) {
        AtualizaTotais();
        const QString cod = numeroPedido();
        if (Controle::SimDoControle(QStringLiteral("PAPedGerarDoc")) && !cod.isEmpty() && temItens()
            && vendas::ContaDocsVinculados(cod, false) == 0 && vendas::ContaDocsVinculados(cod, true) == 0) {
            if (MsgSimNao(QStringLiteral("Ainda não foi efetuado o pagamento da confirmação.\r\rDeseja efetuar o pagamento agora?"))) {
                pagamento();
                LimpaPedido(true);
            }
            return;
        }
    }
    // Set before the base call, so a second pass through done goes straight to closing without
    // repeating the totals or the question.
    fechando_ = true;
    FormBase::done(r);
}

} // namespace vx
