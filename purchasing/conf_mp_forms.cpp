/*
 * Two dialogs confirm raw-material purchase orders: TFMPConfT confirms a whole order at once,
 * TFMPConfP item by item under a confirmation number. In both, leaving the order field reads the
 * order into pedido_, and the later steps work from that copy. Both turn away an order whose grid
 * mode differs from ComGrade or whose last confirmation is CT, the code of a total one. Storing is
 * left to the confmp functions; the forms gather input, show the result and reload. Printing goes
 * through one shared function that reopens the FModuleMP datasets.
 */
#include "purchasing/conf_mp_forms.h"

#include "ui_TFMPConfP.h"
#include "ui_TFMPConfT.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "purchasing/itens_mp_form.h"
#include "purchasing/pedido_mp_impressao.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmptipoloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace vx {

using namespace pedidomp;

namespace {

// Opens the raw-material data module on a confirmation (header, items and the order) and
// prints it by the printing rule.
void imprimeConfirmacaoMP(const QString &codConf, const QString &codPed, int codFornec, QWidget *dono)
{
    // Called for its effect on the order's dataset, which the report also needs; the returned
    // value is not used.
    LePedido(codPed, codFornec);
    db::DataSet *cab = FModuleMP->IBDSMPPedC;
    // The dataset is shared and may still be open on another query, so it is closed and its old
    // parameters dropped before the new SQL goes in.
    cab->close();
    cab->limpaParametros();
    cab->setSql(QStringList{QStringLiteral("select * from MPPedC"), QStringLiteral("where Flag <> 3"),
                            QStringLiteral("and Codigo = cast(:CODCONF as varchar(2))"),
                            QStringLiteral("and CodPed = cast(:CODPED as varchar(7))"), QStringLiteral("and CodFornec = :CODFORNEC")});
    cab->setParametro(QStringLiteral("CODCONF"), codConf);
    cab->setParametro(QStringLiteral("CODPED"), codPed);
    cab->setParametro(QStringLiteral("CODFORNEC"), codFornec);
    cab->open();
    db::DataSet *itens = FModuleMP->IBDSMPPedItemC;
    itens->close();
    itens->limpaParametros();
    // The Flag tests on MPCor and MPTipo sit in the join conditions on purpose. An item whose
    // colour or type is missing or has Flag 3 still prints, with a null name; the same tests in
    // the where clause would drop the item from the sheet.
    itens->setSql(QStringList{QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPPedItemC a"),
                              QStringLiteral("left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                              QStringLiteral("left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                              QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodConf = cast(:CODCONF as varchar(2))"),
                              QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))"),
                              QStringLiteral("and a.CodFornec = :CODFORNEC")});
    itens->setParametro(QStringLiteral("CODCONF"), codConf);
    itens->setParametro(QStringLiteral("CODPED"), codPed);
    itens->setParametro(QStringLiteral("CODFORNEC"), codFornec);
    itens->open();
    // Built once both datasets are open on the confirmation, and destroyed on return, so the
    // printing has to finish inside this call.
    TFRMPPedC rel(dono);
    ImprimeComCopias(rel);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Total confirmation

TFMPConfT::TFMPConfT(QWidget *pai) : FormBase(pai), ui(new Ui::TFMPConfT)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("MPPEDC")});
    configuraCampos();
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnConf, &QPushButton::clicked, this, [this] { BtnConfClick(); });
    // textEdited fires for typing but not for setText, so the button wakes up when the user types
    // an order number and not when code fills the field. BtnConfClick still checks that an order
    // was really read.
    connect(ui->EdCodPedido, &QLineEdit::textEdited, this, [this] { ui->BtnConf->setEnabled(true); });
    isentaSaida(ui->ChBoxPJ);
    regraSaida(ui->EdCodFornec, [this] { return EdCodFornecExit(); });
    regraSaida(ui->EdCodPedido, [this] { return EdCodPedidoExit(); });
}

TFMPConfT::~TFMPConfT()
{
    // Frees just the structure of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

// Resets on showing, so a dialog object that is opened again does not carry over the previous
// order.
void TFMPConfT::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    Reinicia();
}

// Back to the state before any order was read. Emptying pedido_ is what makes BtnConfClick refuse
// to run, whatever the button's state, and the focus returns to the start of the supplier entry.
void TFMPConfT::Reinicia()
{
    limpaEdicoes();
    pedido_.reset();
    ui->MEdData->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    ui->PrgBarVerif->setValue(0);
    ui->PrgBarEntrada->setValue(0);
    ui->BtnConf->setEnabled(false);
    ui->ChBoxPJ->setFocus();
}

bool TFMPConfT::EdCodFornecExit()
{
    return SaidaFornecedor(ui->ChBoxPJ, ui->EdCodFornec, ui->EdFornec, this);
}

// Returns false only when no order could be read. An order that is refused returns true, because
// by then the form has been reset and the focus moved, and there is nothing left in the field to
// correct.
bool TFMPConfT::EdCodPedidoExit()
{
    const std::optional<PedidoLido> p = PedidoDoCampo(ui->EdCodPedido, ui->EdCodFornec, ComGrade, this);
    if (!p)
        return false;
    // The message names the mode the order was launched in, which is the opposite of the mode in
    // use.
    if (p->grade != ComGrade) {
        MsgCuidado(p->grade ? QStringLiteral("Pedido lançado com grade.\r\rConfirmação cancelada.")
                            : QStringLiteral("Pedido lançado sem grade.\r\rConfirmação cancelada."));
        Reinicia();
        return true;
    }
    // Kept before the test for an earlier total confirmation, so the user sees the order's data
    // behind the warning. The printing below uses the local p, and the reset that follows empties
    // pedido_ again.
    pedido_ = p;
    ui->EdCodPedido->setText(p->codigo);
    ui->EdCodFornec->setText(QString::number(p->codFornec));
    ui->EdFornec->setText(p->fornec);
    ui->MEdData->setText(p->data.toString(QStringLiteral("dd/MM/yy")));
    ui->REdDesc1->setText(TextoDesconto(p->desc1));
    ui->REdDesc2->setText(TextoDesconto(p->desc2));
    ui->REdTBrPed->setText(Duas(p->vrBruto));
    ui->REdTLiqPed->setText(Duas(p->vrLiq));
    ui->BtnConf->setEnabled(true);
    // Confirmed totally already (this order of this supplier).
    if (confmp::UltimaConfirmacao(p->codigo, p->codFornec) == QLatin1String("CT")) {
        MsgCuidado(QStringLiteral("Pedido já teve confirmação total.\r\rNova confirmação total negada!"));
        if (MsgSimNao(QStringLiteral("Deseja listar a confirmação?")))
            ImprimeConfirmacao(p->codigo, p->codFornec);
        Reinicia();
    }
    return true;
}

void TFMPConfT::BtnConfClick()
{
    if (!pedido_ || emConfirmacao_)
        return;
    // Stays set through the messages and the printing as well, so a second click during that time
    // does nothing.
    emConfirmacao_ = true;
    ui->BtnConf->setEnabled(false);
    // A copy, so the rest of the method does not depend on pedido_ staying filled.
    const PedidoLido p = *pedido_;
    const int n = int(LeItens(QStringLiteral("MPPedItem"), p.codigo, p.codFornec).size());
    ui->PrgBarVerif->setValue(0);
    ui->PrgBarEntrada->setValue(0);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy animation instead of a
    // value, so an order with no items gets a maximum of 1.
    ui->PrgBarVerif->setMaximum(std::max(n, 1));
    ui->PrgBarEntrada->setMaximum(std::max(n, 1));
    confmp::DadosConfTotal d;
    d.codPed = p.codigo;
    d.codFornec = p.codFornec;
    d.dia = HojeLocal();
    // ConfirmaTotal reports its progress through these two functions, one bar for checking and one
    // for storing. They capture this and local data d, so they are meant for the length of the
    // call.
    d.verificado = [this](int i) { ui->PrgBarVerif->setValue(i); };
    d.gravado = [this](int i) { ui->PrgBarEntrada->setValue(i); };
    const ResultadoRegraCom<int> r = confmp::ConfirmaTotal(d);
    if (vx::MostraResultado(r) && MsgSimNao(QStringLiteral("Deseja listar a confirmação?")))
        ImprimeConfirmacao(p.codigo, p.codFornec);
    emConfirmacao_ = false;
    // Runs after success and failure alike; to try again the order has to be read anew.
    Reinicia();
}

// Looks the CT header up first: without one it returns silently, and with a non-blank CodDF it
// shows a message instead of printing. The trim makes a CodDF of blanks count as empty.
void TFMPConfT::ImprimeConfirmacao(const QString &codPed, int codFornec)
{
    const auto r = FModule->conexao()->linhas(
        QStringLiteral("select CodDF from MPPedC where Flag <> 3 and Codigo = 'CT' and CodPed = cast(? as varchar(7))"
                       " and CodFornec = ?"),
        {codPed, codFornec});
    if (r.empty())
        return;
    const QString df = r[0][0].toString().trimmed();
    if (!df.isEmpty()) {
        MsgCuidado(confmp::MsgConfirmacaoComDF(codPed, QStringLiteral("CT"), df));
        return;
    }
    imprimeConfirmacaoMP(QStringLiteral("CT"), codPed, codFornec, this);
}

// ---------------------------------------------------------------------------------------
// Partial confirmation

TFMPConfP::TFMPConfP(QWidget *pai) : FormItensMP(pai), ui(new Ui::TFMPConfP)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("MPPEDC"), QStringLiteral("MPPEDITEMC")});
    configuraCampos();
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(ui->BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(ui->BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    connect(ui->BtnNovo, &QPushButton::clicked, this, [this] { LimpaCampos(); });
    // The casts give the list one element type, since buttons and check box are different classes.
    for (QWidget *w : {static_cast<QWidget *>(ui->BtnListar), static_cast<QWidget *>(ui->BtnNovo),
                       static_cast<QWidget *>(ui->ChBoxPJ)})
        isentaSaida(w);
    regraSaida(ui->EdCodFornec, [this] { return EdCodFornecExit(); });
    regraSaida(ui->EdCodPedido, [this] { return EdCodPedidoExit(); });
    regraSaida(ui->EdCodConf, [this] { return EdCodConfExit(); });
    LigaCamposDoItem(this, {ui->IEdQt, ui->REdVrUnit, ui->REdVrliq});
    // The exit rules above act on leaving a field; this signal supplies the steps on entering one.
    // It is emitted for the whole application, so focoMudou has to sort out the changes that
    // concern this form.
    connect(qApp, &QApplication::focusChanged, this, &TFMPConfP::focoMudou);
}

TFMPConfP::~TFMPConfP()
{
    delete ui;
}

// Runs the entry checks in the order the user fills the form: order before confirmation number,
// header before the item group, item codes before quantity or price. A check that refuses has
// already sent the focus elsewhere, which triggers this slot again for the new field, so the outer
// call returns at once.
void TFMPConfP::focoMudou(QWidget *antigo, QWidget *novo)
{
    if (!FocoParaOItem(this, novo))
        return;
    if (novo == ui->EdCodConf && antigo != novo && !EdCodConfEnter())
        return;
    // Applies only when the focus comes into the group from outside; moving between its fields
    // does not repeat the header check.
    if (DentroDe(novo, ui->GrpBoxProduto) && !DentroDe(antigo, ui->GrpBoxProduto) && !GrpBoxProdutoEnter())
        return;
    if ((novo == ui->IEdQt || novo == ui->REdVrUnit) && antigo != novo) {
        auto *campo = static_cast<QLineEdit *>(novo);
        // What the step offers is selected, to be typed over (it fills the field after the
        // field selected its old text on the focus).
        if (REdVrUnitEnter(campo) && QApplication::focusWidget() == campo)
            campo->selectAll();
    }
}

void TFMPConfP::FormShow()
{
    GaranteFMPPedLoc(this);
    // The names must be fetched before LimpaCampos, which already uses them to draw the empty
    // grid.
    nomes_ = MostraPainelDoItem(this, ComGrade);
    LimpaCampos();
}

// Forgets order, confirmation and item together. The zero texts are written after limpaEdicoes so
// that they are what remains, and the grid is redrawn after itensConf_ is emptied. With the grid
// of sizes in use the total quantity starts as 0, otherwise as 0,00.
void TFMPConfP::LimpaCampos()
{
    for (db::DataSet *ds : {FModuleMP->IBDSMPPed, FModuleMP->IBDSMPPedItem, FModuleMP->IBDSMPPedC,
                            FModuleMP->IBDSMPPedItemC})
        ds->close();
    ui->PnlUltConf->setText(QStringLiteral("Ult. Confirmação :"));
    limpaEdicoes();
    for (QLineEdit *e : {ui->REdVrUnit, ui->REdVrliq, ui->REdTLiqGr, ui->REdDesc1, ui->REdDesc2, ui->REdTBrPed,
                         ui->REdTLiqPed})
        e->setText(QStringLiteral("0,00"));
    ui->IEdQt->setText(QStringLiteral("0"));
    ui->IEdQtTotal->setText(ComGrade ? QStringLiteral("0") : QStringLiteral("0,00"));
    ui->BtnAcresc->setEnabled(false);
    ui->BtnEliminar->setEnabled(false);
    ui->BtnListar->setEnabled(false);
    ui->MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    ui->PnlDesc2->setEnabled(false);
    pedido_.reset();
    itensPed_.clear();
    itensConf_.clear();
    confNova_ = false;
    PreencheGrade(ui->DBGrdItemC, itensConf_, ComGrade, nomes_);
    ui->ChBoxPJ->setFocus();
}

// Clears the item alone; order, confirmation number and loaded lists stay, so the next product can
// be typed straight away. The slots are cleared in both modes.
void TFMPConfP::LimpaItem()
{
    for (QLineEdit *e : {ui->EdCodProd, ui->EdProd, ui->EdCodCor, ui->EdCor, ui->EdCodTipo, ui->EdTipo})
        e->clear();
    ui->IEdQt->setText(QStringLiteral("0"));
    for (QLineEdit *e : {ui->REdVrUnit, ui->REdVrliq, ui->REdTLiqGr})
        e->setText(QStringLiteral("0,00"));
    ui->IEdQtTotal->setText(ComGrade ? QStringLiteral("0") : QStringLiteral("0,00"));
    for (int i = 0; i < QtSlots; ++i)
        slot(i)->clear();
    ui->BtnAcresc->setEnabled(false);
    ui->EdCodProd->setFocus();
}

// Returns false in every case, so that a check can report the gap, move the focus and refuse in a
// single return statement.
bool TFMPConfP::falta(QWidget *campo, const QString &nome)
{
    MsgErro(QStringLiteral("Tem que ser informado ") + nome);
    campo->setFocus();
    return false;
}

bool TFMPConfP::EdCodFornecExit()
{
    return SaidaFornecedor(ui->ChBoxPJ, ui->EdCodFornec, ui->EdFornec, this);
}

// Follows the same course as in the total form, and also loads the order's items, which
// EdCodProdExit and itemDe search later. A last confirmation of CT undoes all of it through
// LimpaCampos.
bool TFMPConfP::EdCodPedidoExit()
{
    const std::optional<PedidoLido> p = PedidoDoCampo(ui->EdCodPedido, ui->EdCodFornec, ComGrade, this);
    if (!p)
        return false;
    if (p->grade != ComGrade) {
        MsgCuidado(p->grade ? QStringLiteral("Pedido lançado com grade.\r\rConfirmação cancelada.")
                            : QStringLiteral("Pedido lançado sem grade.\r\rConfirmação cancelada."));
        LimpaCampos();
        return true;
    }
    pedido_ = p;
    ui->EdCodPedido->setText(p->codigo);
    ui->MEdDtPedido->setText(p->data.toString(QStringLiteral("dd/MM/yy")));
    ui->EdCodFornec->setText(QString::number(p->codFornec));
    ui->EdFornec->setText(p->fornec);
    ui->ChBoxPJ->setChecked(p->pj);
    ui->REdDesc1->setText(TextoDesconto(p->desc1));
    ui->REdDesc2->setText(TextoDesconto(p->desc2));
    itensPed_ = LeItens(QStringLiteral("MPPedItem"), p->codigo, p->codFornec);
    const QString ultima = confmp::UltimaConfirmacao(p->codigo, p->codFornec);
    ui->PnlUltConf->setText(QStringLiteral("Ult. Confirmação : ") + ultima);
    if (ultima == QLatin1String("CT")) {
        MsgCuidado(QStringLiteral("Pedido teve confirmação total.\r\rConfirmação parcial cancelada!"));
        LimpaCampos();
    }
    return true;
}

bool TFMPConfP::EdCodConfEnter()
{
    if (ui->EdCodPedido->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado número do pedido"));
        ui->EdCodPedido->setFocus();
        return false;
    }
    return true;
}

// An empty field takes the next free number from ProximaConfirmacao, while a typed one is padded
// to two digits: 3 becomes 03, and 0 becomes 00 and is refused. The stored codes are compared as
// text, so the padding matters for finding the header.
bool TFMPConfP::EdCodConfExit()
{
    // Without an order read there is nothing to look up; the entry check is reused for its
    // message.
    if (!pedido_)
        return EdCodConfEnter();
    const QString t = ui->EdCodConf->text().trimmed();
    QString codigo;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        codigo = ZeroEsquerda(QString::number(t.toInt()), 2);
        if (codigo == QLatin1String("00")) {
            MsgErro(QStringLiteral("Tem que ser informado o número da confirmação"));
            return false;
        }
    } else {
        codigo = confmp::ProximaConfirmacao(pedido_->codigo, pedido_->codFornec);
    }
    ui->EdCodConf->setText(codigo);
    const auto cab = FModule->conexao()->linhas(
        QStringLiteral("select CodDF from MPPedC where Flag <> 3 and Codigo = cast(? as varchar(2))"
                       " and CodPed = cast(? as varchar(7)) and CodFornec = ?"),
        {codigo, pedido_->codigo, pedido_->codFornec});
    // A confirmation that already carries a CodDF cannot be worked on here, so the whole form
    // starts over.
    if (!cab.empty() && !cab[0][0].toString().trimmed().isEmpty()) {
        MsgCuidado(confmp::MsgConfirmacaoComDF(pedido_->codigo, codigo, cab[0][0].toString().trimmed()));
        LimpaCampos();
        return true;
    }
    // No header row yet means a new confirmation. itemDaTela passes this on as nova, and the first
    // successful store in BtnAcrescClick sets it back to false.
    confNova_ = cab.empty();
    ListaItens();
    return true;
}

// Stops at the first gap and puts the focus there; a missing supplier leads to the check box,
// where the supplier entry begins. BtnAcrescClick calls it too, for its message.
bool TFMPConfP::GrpBoxProdutoEnter()
{
    if (ui->EdCodFornec->text().trimmed().isEmpty())
        return falta(ui->ChBoxPJ, QStringLiteral("fornecedor"));
    if (ui->EdCodPedido->text().trimmed().isEmpty())
        return falta(ui->EdCodPedido, QStringLiteral("número do pedido"));
    if (ui->EdCodConf->text().trimmed().isEmpty())
        return falta(ui->EdCodConf, QStringLiteral("número da confirmação"));
    return true;
}

bool TFMPConfP::EdCodProdExit()
{
    const QString t = ui->EdCodProd->text().trimmed();
    const LinhaItem *achado = nullptr;
    // Only the order's own items count. An empty or unmatched code opens the pick list of those
    // items, and leaving the list without a choice returns false.
    if (!t.isEmpty())
        for (const LinhaItem &it : itensPed_)
            if (it.codProd.trimmed().compare(t, Qt::CaseInsensitive) == 0) {
                achado = &it;
                break;
            }
    if (!achado) {
        TFMPPedItemLoc loc(this);
        loc.defineItens(itensPed_);
        if (ExecutaModal(loc) != FormLoc::Escolhido || loc.escolhido() < 0)
            return false;
        achado = &itensPed_[size_t(loc.escolhido())];
    }
    // Copied because achado points into itensPed_.
    const LinhaItem it = *achado;
    ui->EdCodProd->setText(it.codProd);
    ui->EdProd->setText(it.prod);
    int n = 0;
    for (const LinhaItem &x : itensPed_)
        if (x.codProd.trimmed().compare(it.codProd.trimmed(), Qt::CaseInsensitive) == 0)
            ++n;
    // An order may hold the same product in several colours or types. With a single line the rest
    // of the key is certain and is filled in; with two or more the colour and type are cleared for
    // the user to enter.
    if (n == 1) {
        ui->EdCodCor->setText(ZeroEsquerda(QString::number(it.codCor), 2));
        ui->EdCor->setText(it.cor);
        ui->EdCodTipo->setText(QString::number(it.codTipo));
        ui->EdTipo->setText(it.tipo);
    } else {
        for (QLineEdit *e : {ui->EdCodCor, ui->EdCor, ui->EdCodTipo, ui->EdTipo})
            e->clear();
    }
    return true;
}

bool TFMPConfP::EdCodCorExit()
{
    return CodigoMP(ui->EdCodCor, ui->EdCor, true, GaranteFMPCorLoc(this), FModuleMP->IBDSMPCor);
}

bool TFMPConfP::EdCodTipoExit()
{
    return CodigoMP(ui->EdCodTipo, ui->EdTipo, false, GaranteFMPTipoLoc(this), FModuleMP->IBDSMPTipo);
}

// Product, colour and type together are the key. Codes are compared as numbers, so 01 and 1 match,
// and empty text reads as 0. The result points into the list passed in and is no longer valid once
// that list is reloaded.
const LinhaItem *TFMPConfP::itemDe(const std::vector<LinhaItem> &lista) const
{
    const QString prod = ui->EdCodProd->text().trimmed();
    const int cor = ui->EdCodCor->text().trimmed().toInt();
    const int tipo = ui->EdCodTipo->text().trimmed().toInt();
    for (const LinhaItem &it : lista)
        if (it.codProd.trimmed().compare(prod, Qt::CaseInsensitive) == 0 && it.codCor == cor && it.codTipo == tipo)
            return &it;
    return nullptr;
}

bool TFMPConfP::REdVrUnitEnter(QLineEdit *campo)
{
    if (ui->EdCodProd->text().trimmed().isEmpty())
        return falta(ui->EdCodProd, QStringLiteral("produto"));
    if (ui->EdCodCor->text().trimmed().isEmpty())
        return falta(ui->EdCodCor, QStringLiteral("cor"));
    if (ui->EdCodTipo->text().trimmed().isEmpty())
        return falta(ui->EdCodTipo, QStringLiteral("tipo"));
    // The stored values are offered on entering one field only: the quantity without the grid, the
    // unit price with it. Entering the other field passes straight through and leaves what was
    // typed.
    if (!pedido_ || !((campo == ui->IEdQt && !ComGrade) || (campo == ui->REdVrUnit && ComGrade)))
        return true;
    // An item already in this confirmation comes first, so its own figures are offered for
    // changing. Otherwise the order's item supplies the price and QuantidadeAberta the quantity,
    // and an item found in neither list is refused and cleared.
    if (const LinhaItem *c = itemDe(itensConf_)) {
        if (ComGrade)
            for (int i = 0; i < QtSlots; ++i)
                slot(i)->setText(c->temQt[size_t(i)] ? c->qt[size_t(i)].paraTexto() : QString());
        else
            ui->IEdQt->setText(c->qt[0].paraTexto());
        ui->REdVrUnit->setText(Duas(c->vrBruto));
    } else if (const LinhaItem *p = itemDe(itensPed_)) {
        const confmp::Quantidades aberta =
            confmp::QuantidadeAberta(pedido_->codigo, pedido_->codFornec, ui->EdCodConf->text().trimmed(), p->codProd,
                                     p->codCor, p->codTipo);
        if (ComGrade)
            for (int i = 0; i < QtSlots; ++i)
                slot(i)->setText(aberta[size_t(i)].paraTexto());
        else
            ui->IEdQt->setText(aberta[0].paraTexto());
        ui->REdVrUnit->setText(Duas(p->vrBruto));
    } else {
        MsgErro(confmp::MsgItemForaDoPedido(ui->EdCodProd->text().trimmed(), ui->EdProd->text(),
                                            ui->EdCodCor->text().trimmed(), ui->EdCor->text(),
                                            ui->EdCodTipo->text().trimmed(), ui->EdTipo->text()));
        LimpaItem();
        return false;
    }
    // The texts were set by code, so the net price and totals are worked out here as if the user
    // had left the price field.
    REdVrUnitExit(ui->REdVrUnit);
    return true;
}

// Leaving the gross price recomputes the net one from the two discounts. Leaving any other field
// keeps the net price as typed and only refreshes the totals.
bool TFMPConfP::REdVrUnitExit(QLineEdit *campo)
{
    if (!ValidaReal(campo->text(), true))
        return false;
    if (campo == ui->REdVrUnit)
        MostraPrecoLiquido(ui->REdVrUnit, ui->REdVrliq, ui->REdDesc1, ui->REdDesc2);
    TotalizaItem();
    return true;
}

// An empty quantity is accepted, as a slot may have none; other text has to be a valid number.
bool TFMPConfP::EdQtExit(QLineEdit *campo)
{
    if (!campo->text().trimmed().isEmpty() && !ValidaReal(campo->text(), true))
        return false;
    TotalizaItem();
    return true;
}

void TFMPConfP::TotalizaItem()
{
    TotalizaItemMP(ComGrade, this, ui->IEdQt, ui->REdVrUnit, ui->REdVrliq, ui->IEdQtTotal, ui->REdTLiqGr);
}

// Gathers the screen for the confmp functions. Prices that cannot be read become zero, as does the
// single quantity without the grid, but a slot keeps the bare result of Numero, so no value stays
// distinct from zero. Without an order the key is left empty, which is why callers test pedido_
// first.
confmp::ItemParcial TFMPConfP::itemDaTela() const
{
    confmp::ItemParcial it;
    it.codConf = ui->EdCodConf->text().trimmed();
    it.codPed = pedido_ ? pedido_->codigo : QString();
    it.codFornec = pedido_ ? pedido_->codFornec : 0;
    it.fornec = ui->EdFornec->text();
    it.pj = ui->ChBoxPJ->isChecked();
    it.comGrade = ComGrade;
    it.nova = confNova_;
    it.codProd = ui->EdCodProd->text().trimmed();
    it.prod = ui->EdProd->text();
    it.codCor = ui->EdCodCor->text().trimmed().toInt();
    it.codTipo = ui->EdCodTipo->text().trimmed().toInt();
    it.vrBruto = Numero(ui->REdVrUnit->text()).value_or(Fixo());
    it.vrLiq = Numero(ui->REdVrliq->text()).value_or(Fixo());
    if (ComGrade)
        for (int i = 0; i < QtSlots; ++i)
            it.qt[size_t(i)] = Numero(slot(i)->text());
    else
        it.qt[0] = Numero(ui->IEdQt->text()).value_or(Fixo());
    it.dia = HojeLocal();
    return it;
}

void TFMPConfP::BtnAcrescClick()
{
    if (!pedido_ || ui->EdCodConf->text().trimmed().isEmpty()) {
        GrpBoxProdutoEnter();
        return;
    }
    if (ui->EdCodProd->text().trimmed().isEmpty())
        return (void)falta(ui->EdCodProd, QStringLiteral("produto"));
    if (ui->EdCodCor->text().trimmed().isEmpty())
        return (void)falta(ui->EdCodCor, QStringLiteral("cor"));
    if (ui->EdCodTipo->text().trimmed().isEmpty())
        return (void)falta(ui->EdCodTipo, QStringLiteral("tipo"));
    // Once an item has been stored the confirmation exists, so the next one must not be sent as
    // new.
    if (vx::MostraResultado(confmp::GravaItemParcial(itemDaTela())))
        confNova_ = false;
    // Done after a failed store too, so the grid shows what the database holds.
    ListaItens();
    LimpaItem();
}

void TFMPConfP::BtnEliminarClick()
{
    const int i = ui->DBGrdItemC->currentRow();
    // currentRow gives -1 when no row is current. The row number is used directly as an index into
    // itensConf_, so the grid has to keep the list's order.
    if (!pedido_ || i < 0 || i >= int(itensConf_.size()))
        return;
    const LinhaItem c = itensConf_[size_t(i)];
    if (!MsgSimNao(QStringLiteral("Produto : ") + c.codProd + QStringLiteral(" - ") + c.prod + QStringLiteral("\rCor : ")
                   + ZeroEsquerda(QString::number(c.codCor), 2) + QStringLiteral(" - ") + c.cor
                   + QStringLiteral("\rTipo : ") + QString::number(c.codTipo) + QStringLiteral(" - ") + c.tipo
                   + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    // The screen supplies order, supplier and confirmation, and the key of the chosen row then
    // replaces the product, colour and type being typed. A listed item proves the confirmation
    // exists, hence nova is false.
    confmp::ItemParcial it = itemDaTela();
    it.codProd = c.codProd;
    it.prod = c.prod;
    it.codCor = c.codCor;
    it.codTipo = c.codTipo;
    it.nova = false;
    vx::MostraResultado(confmp::EliminaItemParcial(it));
    ListaItens();
    LimpaItem();
}

void TFMPConfP::BtnListarClick()
{
    if (pedido_)
        imprimeConfirmacaoMP(ui->EdCodConf->text().trimmed(), pedido_->codigo, pedido_->codFornec, this);
    // Comes after the printing because it closes the datasets the report reads from.
    LimpaCampos();
}

// Reads the items back from the database after each change instead of patching the list, then
// brings grid, buttons and totals into line. Pointers obtained from itemDe on itensConf_ end here.
void TFMPConfP::ListaItens()
{
    if (!pedido_)
        return;
    itensConf_ = LeItens(QStringLiteral("MPPedItemC"), pedido_->codigo, pedido_->codFornec,
                         ui->EdCodConf->text().trimmed());
    PreencheGrade(ui->DBGrdItemC, itensConf_, ComGrade, nomes_);
    ui->BtnEliminar->setEnabled(!itensConf_.empty());
    ui->BtnListar->setEnabled(!itensConf_.empty());
    TotalizaPedido();
}

// Totals what is in this confirmation, not the whole order. Each gross amount is rounded to four
// places before it is added: 3,37 times 1,234 is 4,15858 and counts as 4,1586. Rounding to two
// places is left to the display.
void TFMPConfP::TotalizaPedido()
{
    Fixo bruto, liq;
    for (const LinhaItem &it : itensConf_) {
        bruto += (it.vrBruto * it.qtTotal()).arredonda(4);
        liq += it.vrTotal();
    }
    ui->REdTBrPed->setText(Duas(bruto));
    ui->REdTLiqPed->setText(Duas(liq));
}

} // namespace vx
