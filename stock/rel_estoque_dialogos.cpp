/*
 * Puts up the stock dialogs: stock position, entries and exits, creation of an inventory snapshot,
 * its correction, and the inventory books. Each show event runs the dialog's FormShow, which puts
 * the default values back. The report dialogs check what was typed, open a dataset with it, and
 * hand a layout class name to mostraLayout, which previews the rows. The snapshot dialogs work by
 * period: one creates the rows, another edits their quantity and value, and the books total and
 * print them. The correction dialog and the single-kind book both take their dataset from
 * DataSetInventario, so each sets its full SQL and period again before opening it.
 */
#include "stock/rel_estoque_dialogos.h"

#include "ui_TFInventCria.h"
#include "ui_TFInventEst.h"
#include "ui_TFRelEst.h"
#include "ui_TFRelInventario.h"
#include "ui_TFRelMov.h"

#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/db/transacao.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/larguras.h"
#include "core/usecundaria.h"
#include "parties/fornecfunc_campos.h"
#include "stock/form_estoque.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"
#include "stock/rel_estoque.h"

#include <QApplication>
#include <QCheckBox>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTableView>

#include <memory>

namespace vx::estoque {

namespace {

const QString NADA_ENCONTRADO = QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente.");
const QString NADA_NA_COMPETENCIA =
    QStringLiteral("Não foi encontrado registro na competência solicitada.  Tente novamente.");

// The two letters are part of table names and of layout class names, so they must match both: with
// MP, an exit list reads MPSaida and prints TFRMPSaida, and the book is TFRMPInvent.
QString letras(Tipo t)
{
    return t == Tipo::PA ? QStringLiteral("PA") : t == Tipo::MP ? QStringLiteral("MP") : QStringLiteral("MD");
}

QString nomeTipo(Tipo t)
{
    return t == Tipo::PA ? QStringLiteral("Produto Acabado")
           : t == Tipo::MP ? QStringLiteral("Matéria Prima")
                           : QStringLiteral("Material Diverso");
}

// Creates the layout without an owner and destroys it when Preview returns. prepara runs between
// the two, so captions and flags are in place before anything is printed. A class name that
// CriaLayout does not know ends here with no message.
void mostraLayout(const QString &classe, QWidget *pai, const std::function<void(rel::TFRPadraoRel &)> &prepara = {},
                  db::DataSet *linhas = nullptr)
{
    std::unique_ptr<rel::TFRPadraoRel> r(CriaLayout(classe, nullptr, linhas));
    if (!r)
        return;
    if (prepara)
        prepara(*r);
    r->Preview(pai);
}

// The supplier edit of a report: an empty code clears the name; another must name a
// supplier of the person kind the box shows (found or chosen in the list).
void regraFornecedor(FormBase *f, QLineEdit *codigo, QLineEdit *nome, QCheckBox *pj)
{
    f->isentaSaida(pj);
    f->regraSaida(codigo, [codigo] { return InteiroOuVazio(codigo); });
    f->acaoSaida(codigo, [codigo, nome, pj] {
        if (codigo->text().trimmed().isEmpty()) {
            nome->clear();
            return true;
        }
        // Text that is not an integer holds the focus here, so the supplier lookup below is
        // reached with a number.
        if (!ValidaInteiro(codigo->text(), true))
            return false;
        return ConfereFornecedor(codigo, nome, pj->isChecked());
    });
}

// A date typed in a masked edit: empty when the edit holds only its mask.
bool dataVazia(const QLineEdit *ed)
{
    return VazioSeMascara(ed->text()).trimmed().isEmpty();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Stock position

DialogoEstoque::DialogoEstoque(QWidget *pai, Tipo tipo) : FormBase(pai), ui(new Ui::TFRelEst), tipo_(tipo)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Estoque - ") + nomeTipo(tipo));
    // The position in this list is the link to the layout: BtnRelatorioClick uses the index of the
    // checked button to pick the class. A caption that is added or moved here needs the same
    // change in the class lists there.
    QStringList itens;
    if (tipo == Tipo::PA)
        itens = {QStringLiteral("Analítico"), QStringLiteral("Sintético"), QStringLiteral("Tabela"), QStringLiteral("Quantidade"),
                 QStringLiteral("Quant. e Valor"), QStringLiteral("Peso e Valor")};
    else if (tipo == Tipo::MP)
        itens = {QStringLiteral("Analítico"), QStringLiteral("Sintético"), QStringLiteral("Tabela"), QStringLiteral("Quantidade"),
                 QStringLiteral("Quant. e Valor")};
    else
        itens = {QStringLiteral("Analítico"), QStringLiteral("Sintético"), QStringLiteral("Tabela de Preço")};
    // The cast is unchecked: the group box in the form must carry a grid layout. The buttons fill
    // it three to a row, so index 4 lands in the second row, second column. They are children of
    // the group box, which makes them exclude one another and leaves their deletion to Qt.
    auto *grade = static_cast<QGridLayout *>(ui->RGrpTipo2->layout());
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i], ui->RGrpTipo2);
        r->setObjectName(QStringLiteral("RBtnTipo2_%1").arg(i));
        grade->addWidget(r, i / 3, i % 3);
        RGrpTipo2 << r;
    }
    ui->GBoxFornec->setVisible(tipo == Tipo::MD);
    fornecfunc::Maiusculas(ui->EdInicial);
    fornecfunc::Maiusculas(ui->EdFinal);
    // The supplier box is visible for miscellaneous material alone, so the exit rules are attached
    // for that kind alone.
    if (tipo == Tipo::MD)
        regraFornecedor(this, ui->EdCodFornec, ui->EdFornec, ui->ChBoxPJ);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    for (QRadioButton *r : {ui->RBtnCodigo, ui->RBtnDescricao})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
}

DialogoEstoque::~DialogoEstoque()
{
    delete ui;
}

// The defaults are set here rather than in the constructor, so a dialog object that is shown a
// second time does not keep the earlier filters.
void DialogoEstoque::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void DialogoEstoque::FormShow()
{
    ui->RBtnCodigo->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly; without it the title,
    // the length limit and the old range text would stay as they were.
    RGrpTipoClick();
    // The constructor adds at least three buttons for each kind, so there is a first one to check.
    RGrpTipo2.value(0)->setChecked(true);
    ui->ChBoxPJ->setChecked(true);
    ui->EdCodFornec->clear();
    ui->EdFornec->clear();
    (tipo_ == Tipo::MP ? RGrpTipo2.value(0) : ui->RBtnCodigo)->setFocus();
}

// Switching between code and description clears both ends of the range, since text typed for one
// field means nothing for the other. The length limit changes with it: 13 characters for a code,
// 50 for a description.
void DialogoEstoque::RGrpTipoClick()
{
    ui->EdInicial->clear();
    ui->EdFinal->clear();
    const bool codigo = ui->RBtnCodigo->isChecked();
    ui->GrBoxProd->setTitle((codigo ? QStringLiteral("Código") : QStringLiteral("Descrição")) + QStringLiteral(" do Produto"));
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        e->setMaxLength(codigo ? 13 : 50);
}

// Builds the filter, opens the stock dataset with it and prints the chosen layout. Each refusal
// returns early and leaves the fields as typed; a finished preview ends in FormShow, which clears
// them.
void DialogoEstoque::BtnRelatorioClick()
{
    const bool codigo = ui->RBtnCodigo->isChecked();
    const bool md = tipo_ == Tipo::MD;
    // The selects for finished product and raw material name their stock table a, so its columns
    // need the prefix. Miscellaneous material is read from a single table without an alias.
    const QString a = md ? QString() : QStringLiteral("a.");
    const QString campo = a + (codigo ? QStringLiteral("CodProd") : QStringLiteral("Prod"));
    Selecao s;
    s.faixaTexto(campo, ui->EdInicial->text(), ui->EdFinal->text(), QStringLiteral("PROD"));
    if (md && !ui->EdCodFornec->text().trimmed().isEmpty()) {
        // Checked again before the conversion, because toInt gives 0 for text that is not a number
        // and the report would then be filtered on supplier 0.
        if (!ValidaInteiro(ui->EdCodFornec->text(), true)) {
            ui->EdCodFornec->setFocus();
            return;
        }
        s.igual(QStringLiteral("CodFornec"), ui->EdCodFornec->text().trimmed().toInt(), QStringLiteral("CODFORNEC"));
    }
    // Rows with Flag 3 are left out. In SQL a null Flag fails this comparison too, so such rows do
    // not appear either.
    const QStringList sql = md ? QStringList{QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3")}
                               : SelectComNomes(QLatin1String(TabelaEstoque(tipo_)),
                                                tipo_ == Tipo::PA ? Material::ProdutoAcabado : Material::MateriaPrima);
    db::DataSet *ds = DataSetEstoque(tipo_);
    AbreSelecao(ds, sql, s, QStringLiteral("order by ") + campo);
    // With no rows there is nothing to preview: the user is told and goes back to the range with
    // the filters still filled in.
    if (ds->isEmpty()) {
        MsgInformacao(NADA_ENCONTRADO);
        ui->EdInicial->setFocus();
        return;
    }
    // These three lists run parallel to the captions set in the constructor. For finished product
    // the fourth button, Quantidade, has index 3 and gives TFRPAEst3, while Tabela has index 2 and
    // gives TFRTabPreco.
    static const QStringList pa{QStringLiteral("TFRPAEst"),  QStringLiteral("TFRPAEst2"), QStringLiteral("TFRTabPreco"),
                                QStringLiteral("TFRPAEst3"), QStringLiteral("TFRPAEst4"), QStringLiteral("TFRPAEst5")};
    static const QStringList mp{QStringLiteral("TFRMPEst"), QStringLiteral("TFRMPEst2"), QStringLiteral("TFRMPTPreco"),
                                QStringLiteral("TFRMPEst3"), QStringLiteral("TFRMPEst4")};
    static const QStringList mdl{QStringLiteral("TFRMDEst"), QStringLiteral("TFRMDEst2"), QStringLiteral("TFRMDTPreco")};
    int escolhido = 0;
    for (int i = 0; i < RGrpTipo2.size(); ++i)
        if (RGrpTipo2[i]->isChecked())
            escolhido = i;
    const QStringList &classes = tipo_ == Tipo::PA ? pa : tipo_ == Tipo::MP ? mp : mdl;
    mostraLayout(classes.value(escolhido), this);
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Entries and exits

DialogoMovimento::DialogoMovimento(QWidget *pai, Tipo tipo, bool entrada)
    : FormBase(pai), ui(new Ui::TFRelMov), tipo_(tipo), entrada_(entrada),
      fornecedor_(tipo == Tipo::MD || (tipo == Tipo::MP && entrada))
{
    ui->setupUi(this);
    setWindowTitle((entrada ? QStringLiteral("Entrada - ") : QStringLiteral("Saída - ")) + nomeTipo(tipo));
    ui->GrBoxData->setTitle(entrada ? QStringLiteral("Dt. Entrada") : QStringLiteral("Dt. Saída"));
    // fornecedor_ is true for miscellaneous material in both directions and for raw material
    // entries. Raw material exits and both finished product lists have no supplier filter, and
    // BtnRelatorioClick tests the same flag before it reads the code.
    ui->GBoxFornec->setVisible(fornecedor_);
    // Finished product has neither valuation nor a choice of order. BtnRelatorioClick repeats the
    // test on the kind, so the state of these hidden buttons has no effect there.
    ui->RGrpValor->setVisible(tipo != Tipo::PA);
    ui->RGrpOrdem->setVisible(tipo != Tipo::PA);
    fornecfunc::Maiusculas(ui->EdInicial);
    fornecfunc::Maiusculas(ui->EdFinal);
    if (fornecedor_)
        regraFornecedor(this, ui->EdCodFornec, ui->EdFornec, ui->ChBoxPJ);
    // An edit that holds just its mask may be left, which allows a period without a start or an
    // end; anything else must be a valid date. The lambda copies the pointer e, because the loop
    // variable is gone when the rule runs.
    for (QLineEdit *e : {ui->MEdInicial, ui->MEdFinal})
        regraSaida(e, [e] { return dataVazia(e) || ValidaData(e->text(), true); });
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    for (QRadioButton *r : {ui->RBtnCodigo, ui->RBtnDescricao})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
}

DialogoMovimento::~DialogoMovimento()
{
    delete ui;
}

void DialogoMovimento::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// The period starts as today to today and the valuation as off. The setChecked call does not fire
// the click handler, so RGrpTipoClick is called to clear the range and bring the title and order
// into line.
void DialogoMovimento::FormShow()
{
    const QString hoje = TextoData(HojeLocal());
    ui->MEdInicial->setText(hoje);
    ui->MEdFinal->setText(hoje);
    ui->RBtnCodigo->setChecked(true);
    RGrpTipoClick();
    ui->ChBoxPJ->setChecked(true);
    ui->EdCodFornec->clear();
    ui->EdFornec->clear();
    ui->RBtnValorNao->setChecked(true);
    ui->RBtnCodigo->setFocus();
}

// Besides clearing the range, this moves the order to the field just chosen. The user can still
// pick another order afterwards, until the next click on code or description.
void DialogoMovimento::RGrpTipoClick()
{
    ui->EdInicial->clear();
    ui->EdFinal->clear();
    const bool codigo = ui->RBtnCodigo->isChecked();
    ui->GrBoxProd->setTitle((codigo ? QStringLiteral("Código") : QStringLiteral("Descrição")) + QStringLiteral(" do Produto"));
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        e->setMaxLength(codigo ? 5 : 50);
    (codigo ? ui->RBtnOrdemCodigo : ui->RBtnOrdemDescricao)->setChecked(true);
}

void DialogoMovimento::BtnRelatorioClick()
{
    // Both dates are tested again on the click, and the first bad one gets the focus before any
    // SQL is built. Empty dates pass, as they do on leaving the edit.
    for (QLineEdit *e : {ui->MEdInicial, ui->MEdFinal})
        if (!dataVazia(e) && !ValidaData(e->text(), true)) {
            e->setFocus();
            return;
        }
    const bool md = tipo_ == Tipo::MD;
    const bool codigo = ui->RBtnCodigo->isChecked();
    const QString a = md ? QString() : QStringLiteral("a.");
    Selecao s;
    s.faixaTexto(a + (codigo ? QStringLiteral("CodProd") : QStringLiteral("Prod")), ui->EdInicial->text(), ui->EdFinal->text(),
                 QStringLiteral("PROD"));
    if (fornecedor_ && !ui->EdCodFornec->text().trimmed().isEmpty()) {
        if (!ValidaInteiro(ui->EdCodFornec->text(), true)) {
            ui->EdCodFornec->setFocus();
            return;
        }
        s.igual(a + QStringLiteral("CodFornec"), ui->EdCodFornec->text().trimmed().toInt(), QStringLiteral("CODFORNEC"));
    }
    // An empty edit goes in as a null QDate instead of being parsed, which is how the missing end
    // of the period is passed on.
    s.faixaData(a + QStringLiteral("DtLanc"), dataVazia(ui->MEdInicial) ? QDate() : DataDigitadaEm(ui->MEdInicial),
                dataVazia(ui->MEdFinal) ? QDate() : DataDigitadaEm(ui->MEdFinal), QStringLiteral("DT"));

    // Finished product is sorted by the field of the range, the other kinds by the order buttons.
    // When neither code nor description is chosen there, the rows follow Codigo and the date plays
    // no part. The aliases a, b and c must agree with those in the select that SelectComNomes
    // returns.
    QString ordem;
    if (tipo_ == Tipo::PA)
        ordem = codigo ? QStringLiteral("order by a.DtLanc, a.CodProd, b.Tipo, c.Tipo")
                       : QStringLiteral("order by a.DtLanc, a.Prod, b.Tipo, c.Tipo");
    else if (tipo_ == Tipo::MP)
        ordem = ui->RBtnOrdemCodigo->isChecked()      ? QStringLiteral("order by a.DtLanc, a.CodProd, a.Prod, b.Tipo, c.Tipo")
                : ui->RBtnOrdemDescricao->isChecked() ? QStringLiteral("order by a.DtLanc, a.Prod, b.Tipo, c.Tipo")
                                                      : QStringLiteral("order by a.Codigo");
    else
        ordem = ui->RBtnOrdemCodigo->isChecked()      ? QStringLiteral("order by DtLanc, CodProd")
                : ui->RBtnOrdemDescricao->isChecked() ? QStringLiteral("order by DtLanc, Prod")
                                                      : QStringLiteral("order by Codigo");

    // One name serves two purposes: it is the table to read and, with TFR in front, the layout
    // class. Miscellaneous material entries read MDEnt and print TFRMDEnt.
    const QString tabela = letras(tipo_) + (entrada_ ? QStringLiteral("Ent") : QStringLiteral("Saida"));
    const QStringList sql = md ? QStringList{QStringLiteral("select * from ") + tabela, QStringLiteral("where Flag <> 3")}
                               : SelectComNomes(tabela, tipo_ == Tipo::PA ? Material::ProdutoAcabado : Material::MateriaPrima);
    db::DataSet *ds = nullptr;
    // Each kind has one dataset for entries and one for exits. A new kind needs its own case, or
    // ds reaches AbreSelecao as null.
    switch (tipo_) {
    case Tipo::PA: ds = entrada_ ? FModulePA->IBDSPAEnt : FModulePA->IBDSPASaida; break;
    case Tipo::MP: ds = entrada_ ? FModuleMP->IBDSMPEnt : FModuleMP->IBDSMPSaida; break;
    case Tipo::MD: ds = entrada_ ? FModuleMD->IBDSMDEnt : FModuleMD->IBDSMDSaida; break;
    }
    AbreSelecao(ds, sql, s, ordem);
    if (ds->isEmpty()) {
        MsgInformacao(NADA_ENCONTRADO);
        ui->EdInicial->setFocus();
        return;
    }
    const QString periodo = TextoPeriodo(ui->MEdInicial->text(), ui->MEdFinal->text());
    const bool valores = tipo_ != Tipo::PA && ui->RBtnValorSim->isChecked();
    // The cast relies on CriaLayout returning a LayoutMovimento for each of the six names built
    // here. The lambda can capture by reference because mostraLayout calls it before returning.
    mostraLayout(QStringLiteral("TFR") + tabela, this, [&](rel::TFRPadraoRel &r) {
        auto &m = static_cast<LayoutMovimento &>(r);
        m.MostraValores = valores;
        m.QRLblPeriodo->defineCaption(periodo);
    });
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Snapshot creation

DialogoInventCria::DialogoInventCria(QWidget *pai, Tipo tipo) : FormBase(pai), ui(new Ui::TFInventCria), tipo_(tipo)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Cria estoque para inventário de mercadorias - ") + nomeTipo(tipo));
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnCriar, &QPushButton::clicked, this, [this] { BtnCriarClick(); });
}

DialogoInventCria::~DialogoInventCria()
{
    delete ui;
}

void DialogoInventCria::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void DialogoInventCria::FormShow()
{
    ui->MEdPeriodo->setText(PeriodoPadrao(HojeLocal()));
    ui->RBtnTodo->setChecked(true);
    ui->PBarEstoque->setValue(0);
    ui->BtnCriar->setEnabled(true);
    ui->MEdPeriodo->setFocus();
}

// Creates the snapshot of one period. The order matters: the period is confirmed first, then any
// replacement of existing rows, and the creation comes last. Every refusal or failure leaves
// through para, and success through FormShow; both enable the button again.
void DialogoInventCria::BtnCriarClick()
{
    // The disabled button doubles as a running flag. The progress callback below processes events
    // while the creation is still under way, so a second call must end here.
    if (!ui->BtnCriar->isEnabled())
        return;
    ui->BtnCriar->setEnabled(false);
    auto para = [this] {
        ui->MEdPeriodo->setFocus();
        ui->BtnCriar->setEnabled(true);
    };
    const QString digitado = ui->MEdPeriodo->text();
    const ResultadoRegraCom<QString> confirmado = ConfirmaPeriodo(digitado);
    if (!vx::MostraResultado(confirmado))
        return para();
    const QString periodo = confirmado.valor;
    // Rows already stored for this period need two yes answers, the second with a warning that
    // they will be erased. A no to either question returns before CriaInventario is called.
    if (LinhasInventario(tipo_, periodo) > 0) {
        if (!MsgSimNao(QStringLiteral("Já existe estoque referente a competência ") + digitado +
                       QStringLiteral(".\r\rDeseja criar novamente ?")))
            return para();
        if (!MsgSimNao(QStringLiteral("Todo o estoque referente a competência ") + digitado +
                           QStringLiteral(" será apagado.\r\rDeseja continuar ?"),
                       TipoMsg::Cuidado))
            return para();
    }
    // The callback keeps the bar moving during the creation. The maximum is at least 1, because a
    // QProgressBar with both limits at 0 shows a busy indicator instead of progress. User input is
    // held back while events are processed, so clicks and keys cannot act on the dialog halfway
    // through.
    const ResultadoRegraCom<Criacao> criado =
        CriaInventario(tipo_, periodo, ui->RBtnPositivo->isChecked(), [this](int feitos, int total) {
            ui->PBarEstoque->setMaximum(qMax(total, 1));
            ui->PBarEstoque->setValue(feitos);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (!vx::MostraResultado(criado))
        return para();
    const Criacao &r = criado.valor;
    // A successful result can still have read nothing; that is reported as an empty stock rather
    // than as a finished creation.
    if (r.lidos == 0) {
        MsgErro(QStringLiteral("Não existe produto cadastrado no estoque atual"));
        return para();
    }
    MsgInformacao(QStringLiteral("Total de registros no arquivo de origem : %1\rTotal de registros no arquivo criado : %2\r\r"
                                 "Criação do estoque para inventário %3 concluída")
                      .arg(r.lidos)
                      .arg(r.criados)
                      .arg(digitado));
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Snapshot corrections

DialogoInventEst::DialogoInventEst(QWidget *pai, Tipo tipo)
    : FormBase(pai), ui(new Ui::TFInventEst), tipo_(tipo), ds_(DataSetInventario(tipo))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Estoque para inventário de mercadorias - ") + nomeTipo(tipo));
    fornecfunc::Maiusculas(ui->EdLoc);
    fechaComEsc();
    defineBotaoAbandonar(ui->BtnAband);
    // The typed change is dropped before the dialog closes, so leaving by this button does not
    // write it.
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] {
        cancela();
        done(QDialog::Rejected);
    });
    acaoSaida(ui->MEdPeriodo, [this] { return PnlPeriodoExit(); });
    connect(ui->EdLoc, &QLineEdit::textChanged, this, [this] { EdLocChange(); });
    // textEdited comes from typing and not from setText, so loading a row into the boxes does not
    // count as a change.
    for (QLineEdit *e : {ui->DBEdQuant, ui->DBEdValor})
        connect(e, &QLineEdit::textEdited, this, [this] { editou(); });
    connect(ui->BtnNavGravar, &QPushButton::clicked, this, [this] { grava(); });
    connect(ui->BtnNavCancelar, &QPushButton::clicked, this, [this] { cancela(); });
    // Shared by the four navigation buttons. A pending change is saved first, and if grava refuses
    // it the dataset does not move, so the user stays on the row to correct it. Each connection
    // keeps its own copy of the lambda, which therefore outlives the constructor.
    auto navega = [this](void (db::DataSet::*passo)()) {
        if (!ds_->active() || !grava())
            return;
        (ds_->*passo)();
        // There is no grid link until the first snapshot has been opened.
        if (grade_)
            grade_->atualiza();
        mostraLinha();
    };
    connect(ui->BtnNavPrimeiro, &QPushButton::clicked, this, [navega] { navega(&db::DataSet::first); });
    connect(ui->BtnNavAnterior, &QPushButton::clicked, this, [navega] { navega(&db::DataSet::prior); });
    connect(ui->BtnNavProximo, &QPushButton::clicked, this, [navega] { navega(&db::DataSet::next); });
    connect(ui->BtnNavUltimo, &QPushButton::clicked, this, [navega] { navega(&db::DataSet::last); });
    ui->BtnNavPrimeiro->setToolTip(QStringLiteral("Primeiro produto"));
    ui->BtnNavAnterior->setToolTip(QStringLiteral("Produto anterior"));
    ui->BtnNavProximo->setToolTip(QStringLiteral("Próximo produto"));
    ui->BtnNavUltimo->setToolTip(QStringLiteral("Último produto"));
    ui->BtnNavGravar->setToolTip(QStringLiteral("Grava alteração"));
    ui->BtnNavCancelar->setToolTip(QStringLiteral("Cancela alteração"));
    // Every second line light grey, drawn by the lines' own background.
    ui->DBGrdInvent->setAlternatingRowColors(false);
    AjustaLarguraCampo(ui->DBEdCodProd, QStringLiteral("8888888888888"));
    AjustaLarguraCampo(ui->DBEdQuant, QStringLiteral("9.999.999,999"));
    AjustaLarguraCampo(ui->DBEdValor, QStringLiteral("9.999.999,99"));
}

QIcon DialogoInventEst::imagemLinha(bool quantidadeZero)
{
    // Two small round marks: filled for a product with a quantity, hollow for none.
    auto desenha = [](bool cheia) {
        QPixmap p(14, 14);
        p.fill(Qt::transparent);
        QPainter pt(&p);
        pt.setRenderHint(QPainter::Antialiasing);
        pt.setPen(QPen(QColor(0x20, 0x60, 0x20), 1.5));
        pt.setBrush(cheia ? QBrush(QColor(0x30, 0xA0, 0x30)) : QBrush(Qt::NoBrush));
        pt.drawEllipse(QRectF(2, 2, 10, 10));
        return QIcon(p);
    };
    // Both icons are painted on the first call and then reused, because the grid asks for a mark
    // again and again as it draws its rows.
    static const QIcon comQuantidade = desenha(true);
    static const QIcon semQuantidade = desenha(false);
    return quantidadeZero ? semQuantidade : comQuantidade;
}

// Answers the grid for one cell and one role. It reads the quantity by row number instead of
// through the current record, so drawing does not depend on the row being edited. An invalid
// QVariant means that this cell has no mark for the role.
QVariant DialogoInventEst::marcaLinha(int linha, int coluna, int papel) const
{
    if (papel == Qt::DecorationRole && coluna == 0) {
        const int i = ds_->indiceCampo(QStringLiteral("QUANT"));
        const QVariant v = i < 0 ? QVariant() : ds_->valorEm(linha, i);
        // A missing QUANT field or a null quantity counts as zero and gets the hollow mark. Fixo
        // values are tested exactly, and other number types through double.
        const bool zero = v.isNull() || (v.userType() == qMetaTypeId<Fixo>() ? v.value<Fixo>().ehZero() : v.toDouble() == 0);
        return imagemLinha(zero);
    }
    // Even record numbers (the second line, the fourth, ...) light grey.
    if (papel == Qt::BackgroundRole && linha % 2 == 1)
        return QBrush(QColor(0xC0, 0xC0, 0xC0));
    return QVariant();
}

// The dataset is not owned by the dialog and stays after it, so an edit left open is cancelled
// here rather than passed on to the next user of the dataset.
DialogoInventEst::~DialogoInventEst()
{
    if (ds_ && ds_->emEdicao())
        ds_->cancel();
    delete ui;
}

void DialogoInventEst::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void DialogoInventEst::FormShow()
{
    ui->EdLoc->clear();
    ui->MEdPeriodo->setText(PeriodoPadrao(HojeLocal()));
    ui->PnlPeriodo->show();
    // The search, the edit boxes and the grid stay in use while the period is asked for:
    // Enter or Tab from the period, or a click into any of them, leaves the period, which
    // opens its snapshot (or refuses and brings the focus back).
    ui->MEdPeriodo->setFocus();
}

// Runs when the focus leaves the period and returns whether it may go. With the panel already
// hidden a snapshot is open and there is nothing to do. Otherwise it confirms the period, opens
// its rows and binds the grid; a bad period or one without rows returns false and keeps the panel
// up.
bool DialogoInventEst::PnlPeriodoExit()
{
    if (!ui->PnlPeriodo->isVisible())
        return true;
    const ResultadoRegraCom<QString> confirmado = ConfirmaPeriodo(ui->MEdPeriodo->text());
    if (!vx::MostraResultado(confirmado))
        return false;
    const QString periodo = confirmado.valor;
    // The inventory book may have left this dataset with another select, so it is closed and its
    // parameters are cleared before the SQL is replaced. Unlike the book, this select keeps rows
    // with zero quantity or value, so they can be corrected.
    ds_->close();
    ds_->limpaParametros();
    ds_->setSql({QStringLiteral("select * from ") + QLatin1String(TabelaInventario(tipo_)), QStringLiteral("where Flag <> 3"),
                 QStringLiteral("and Periodo = :PERIODO"), QStringLiteral("order by Prod")});
    ds_->setParametro(QStringLiteral("PERIODO"), periodo);
    ds_->open();
    if (ds_->isEmpty()) {
        // Closed again so that navigation and search, which test active(), do nothing until a
        // period with rows is opened.
        ds_->close();
        MsgInformacao(NADA_NA_COMPETENCIA);
        return false;
    }
    QList<ColunaGrade> cols{{QStringLiteral("CODPROD"), QStringLiteral("Código")}, {QStringLiteral("PROD")},
                            {QStringLiteral("QUANT")}, {QStringLiteral("VALOR")}, {QStringLiteral("VrTotal")}, {QStringLiteral("UNID")}};
    if (tipo_ == Tipo::MD)
        cols << ColunaGrade(QStringLiteral("CODFORNEC")) << ColunaGrade(QStringLiteral("FORNEC"));
    else
        cols << ColunaGrade(QStringLiteral("CODCOR"), QStringLiteral("Cor")) << ColunaGrade(QStringLiteral("CODTIPO"), QStringLiteral("Tipo"));
    grade_ = GradeConjunto::liga(ui->DBGrdInvent, ds_, cols);
    grade_->defineMarcas([this](int linha, int coluna, int papel) { return marcaLinha(linha, coluna, papel); });
    // This connection has to follow the binding of the grid: a Qt view receives a new selection
    // model when its model is set, and an earlier connection would watch the old one.
    connect(ui->DBGrdInvent->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraLinha(); });
    ui->PnlPeriodo->hide();
    mostraLinha();
    // Enter and Tab go on to the search; a click stays where the user clicked.
    if (!focoPorClique())
        QMetaObject::invokeMethod(ui->EdLoc, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    return true;
}

// Moves to the first product whose description starts with the typed text, ignoring case. The scan
// starts from the top on every change of the text, and as the rows are sorted by Prod it stops at
// the first match in that order. Empty text goes to the first row and text without a match to the
// last. A refused save leaves the position alone.
void DialogoInventEst::EdLocChange()
{
    if (!ds_->active() || !grava())
        return;
    const QString t = ui->EdLoc->text();
    if (t.isEmpty()) {
        ds_->first();
    } else {
        for (ds_->first(); !ds_->eof(); ds_->next())
            if (ds_->campo(QStringLiteral("PROD")).asString().startsWith(t, Qt::CaseInsensitive))
                break;
        if (ds_->eof())
            ds_->last();
    }
    if (grade_)
        grade_->atualiza();
    mostraLinha();
}

void DialogoInventEst::mostraLinha()
{
    if (!ds_->active() || ds_->isEmpty())
        return;
    if (pendente_)
        grava();
    // editou ignores its calls while this flag is set, so filling the boxes cannot mark the row as
    // changed.
    carregando_ = true;
    ui->DBEdCodProd->setText(ds_->campo(QStringLiteral("CODPROD")).asString());
    ui->DBEdProd->setText(ds_->campo(QStringLiteral("PROD")).asString());
    ui->DBEdQuant->setText(ds_->campo(QStringLiteral("QUANT")).asFixo().paraTexto(2));
    ui->DBEdValor->setText(ds_->campo(QStringLiteral("VALOR")).asFixo().paraTexto(2));
    carregando_ = false;
}

// The first keystroke records the row; later ones return early. linhaEditada_ thus keeps the row
// where typing began, even if the grid moves the dataset before the change is saved.
void DialogoInventEst::editou()
{
    if (carregando_ || pendente_)
        return;
    pendente_ = true;
    linhaEditada_ = ds_->recNo();
}

// Returns true when nothing is pending or the change was posted, and false when a box does not
// hold a valid number. Navigation and search rely on false to stay where they are.
bool DialogoInventEst::grava()
{
    if (!pendente_)
        return true;
    // A blank box counts as invalid, not as zero. Both boxes must be readable before anything is
    // written: with a blank quantity and a good value, nothing is posted and the quantity gets the
    // focus.
    auto le = [](const QLineEdit *e) { return e->text().trimmed().isEmpty() ? std::nullopt : ValorDigitado(e->text()); };
    const std::optional<Fixo> lidaQ = le(ui->DBEdQuant), lidoV = le(ui->DBEdValor);
    const bool okQ = lidaQ.has_value(), okV = lidoV.has_value();
    const Fixo q = lidaQ.value_or(Fixo()), v = lidoV.value_or(Fixo());
    if (!okQ || !okV) {
        MsgErro(QStringLiteral("Valor inválido."));
        (okQ ? ui->DBEdValor : ui->DBEdQuant)->setFocus();
        return false;
    }
    // Cleared before the dataset moves and posts, so that a mostraLinha set off by those steps
    // finds nothing pending and does not enter grava again.
    pendente_ = false;
    // The grid may have moved the dataset to the line chosen next: the change belongs to
    // the line it was typed on.
    const int alvo = ds_->recNo();
    // If the user types on row 3 and then clicks row 7, alvo is 7 and linhaEditada_ is 3: the
    // dataset goes back to 3, posts there, and returns to 7 below.
    if (alvo != linhaEditada_)
        ds_->setRecNo(linhaEditada_);
    ds_->edit();
    ds_->campo(QStringLiteral("QUANT")).setAsFixo(q);
    ds_->campo(QStringLiteral("VALOR")).setAsFixo(v);
    ds_->post();
    if (alvo != linhaEditada_)
        ds_->setRecNo(alvo);
    if (grade_)
        grade_->atualiza();
    return true;
}

// The flag must be cleared first, because mostraLinha saves a pending change, which would write
// the very text being dropped. The boxes are then filled again from the stored row.
void DialogoInventEst::cancela()
{
    pendente_ = false;
    if (ds_->emEdicao())
        ds_->cancel();
    mostraLinha();
}

// ---------------------------------------------------------------------------------------
// Inventory books

DialogoLivro::DialogoLivro(QWidget *pai, Tipo tipo, bool geral)
    : FormBase(pai), ui(new Ui::TFRelInventario), tipo_(tipo), geral_(geral)
{
    ui->setupUi(this);
    setWindowTitle(geral ? QStringLiteral("Inventário de Mercadorias")
                         : QStringLiteral("Inventário de Mercadorias - ") + nomeTipo(tipo));
    ui->GBoxTipos->setVisible(geral);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    regraSaida(ui->MEdDtInvent, [this] { return !DataFutura(ui->MEdDtInvent->text(), true); });
    connect(ui->BtnRel, &QPushButton::clicked, this, [this] { BtnRelClick(); });
    // The combined book reads several kinds in one select, so it has a dataset and transaction of
    // its own; a single-kind book borrows the dataset of its kind. The dataset is given a plain
    // pointer to the transaction, which must exist for as long as the dataset is in use.
    if (geral) {
        trInvent_ = std::make_unique<db::Transacao>(FModule->IBDbMaster, QStringLiteral("IBTrInvent"));
        IBDSInvent = std::make_unique<db::DataSet>(FModule->IBDbMaster, trInvent_.get(), QStringLiteral("IBDSInvent"));
        IBDSInvent->adicionaCalculado(QStringLiteral("VrTotal"), db::TipoCampo::Fixo);
        IBDSInvent->setDisplayFormat(QStringLiteral("VrTotal"), QStringLiteral("###,###,##0.00"));
        // The line value is rounded to two places exactly as in the total loop of BtnRelClick. The
        // two must stay the same, or the printed lines would not add up to the printed total.
        IBDSInvent->onCalcFields = [](db::DataSet &d) {
            d.campo(QStringLiteral("VrTotal"))
                .setAsFixo((d.campo(QStringLiteral("QUANT")).asFixo() * d.campo(QStringLiteral("VALOR")).asFixo()).arredonda(2));
        };
    }
}

DialogoLivro::~DialogoLivro()
{
    // The destructor body runs before the members are destroyed, so the dataset is closed while
    // its transaction still exists.
    if (IBDSInvent)
        IBDSInvent->close();
    delete ui;
}

void DialogoLivro::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void DialogoLivro::FormShow()
{
    const QDate hoje = HojeLocal();
    // One day before the first of the current month is the last day of the previous month,
    // whatever its length: any day in March gives the end of February, leap years included.
    const QDate ultimo = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    ui->MEdDtInvent->setText(TextoData(ultimo));
    ui->MEdPeriodo->setText(PeriodoPadrao(hoje));
    ui->EdCabec->setText(windowTitle());
    ui->EdResp->clear();
    ui->PBarInvent->setValue(0);
    ui->MEdDtInvent->setFocus();
}

// Opens the rows of the period, adds up their value, builds the texts and previews the book. The
// total has to be known before the layout is prepared, since its figures and words are captions
// set in advance.
void DialogoLivro::BtnRelClick()
{
    if (DataFutura(ui->MEdDtInvent->text(), true)) {
        ui->MEdDtInvent->setFocus();
        return;
    }
    const ResultadoRegraCom<QString> confirmado = ConfirmaPeriodo(ui->MEdPeriodo->text());
    if (!vx::MostraResultado(confirmado)) {
        ui->MEdPeriodo->setFocus();
        return;
    }
    const QString periodo = confirmado.valor;
    db::DataSet *ds = nullptr;
    if (geral_) {
        const QStringList sql = SqlInventarioGeral(ui->ChBoxPA->isChecked(), ui->ChBoxMP->isChecked(), ui->ChBoxMD->isChecked());
        // An empty statement means that none of the three kinds was ticked, so there is nothing to
        // select from.
        if (sql.isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado pelo menos um tipo de estoque"));
            ui->ChBoxPA->setFocus();
            return;
        }
        ds = IBDSInvent.get();
        ds->close();
        ds->setSql(sql);
    } else {
        ds = DataSetInventario(tipo_);
        ds->close();
        ds->limpaParametros();
        // The book lists rows with both quantity and value above zero; a product with either at
        // zero stays in the snapshot but is not printed.
        ds->setSql({QStringLiteral("select * from ") + QLatin1String(TabelaInventario(tipo_)), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and Periodo = :PERIODO"), QStringLiteral("and Quant > 0"), QStringLiteral("and Valor > 0"),
                    QStringLiteral("order by Prod")});
    }
    // Set once for both branches, so the combined select must use the same parameter name,
    // PERIODO.
    ds->setParametro(QStringLiteral("PERIODO"), periodo);
    ds->open();
    if (ds->isEmpty()) {
        MsgInformacao(NADA_NA_COMPETENCIA);
        ui->MEdPeriodo->setFocus();
        return;
    }
    ui->PBarInvent->setMaximum(ds->recordCount());
    Fixo total;
    int n = 0;
    for (ds->first(); !ds->eof(); ds->next()) {
        // Each line is rounded before it is added, not the sum at the end. Two lines of 1,2 x 0,33
        // are 0,396 each and print as 0,40, so the total is 0,80; rounding the plain sum of 0,792
        // would give 0,79.
        total += (ds->campo(QStringLiteral("QUANT")).asFixo() * ds->campo(QStringLiteral("VALOR")).asFixo()).arredonda(2);
        ui->PBarInvent->setValue(++n);
    }
    db::DataSet *empresa = FModule->IBDSEmpresa;
    if (!empresa->active())
        empresa->open();
    empresa->first();
    // Without a company row the helper returns empty text, so the book is still printed, with
    // those details blank, instead of reading a field from an empty dataset.
    auto col = [empresa](const char *c) { return empresa->isEmpty() ? QString() : empresa->campo(QLatin1String(c)).asString(); };
    const ResultadoRegraCom<TextosLivro> textos = MontaTextosLivro(ui->EdCabec->text(), ui->MEdDtInvent->text(), total,
                                                              col("CNPJ"), col("CGF"), col("CIDADE"), col("UF"), ui->EdResp->text());
    vx::MostraResultado(textos);   // a total too large for words: told, and the book still shown
    const TextosLivro &t = textos.valor;
    const QString classe = geral_ ? QStringLiteral("TFRInvent") : QStringLiteral("TFR") + letras(tipo_) + QStringLiteral("Invent");
    mostraLayout(
        classe, this,
        [&](rel::TFRPadraoRel &r) {
            // The cast relies on CriaLayout returning a LayoutInventario for TFRInvent and for the
            // three single-kind names built above. The combined book also receives its dataset as
            // linhas, because its rows are in this dialog's own dataset; the others pass null.
            auto &l = static_cast<LayoutInventario &>(r);
            l.defineTitulo(windowTitle());
            l.QRLblCabec->defineCaption(t.cabecalho);
            l.QRLblRazaoSoc->defineCaption(col("RAZAOSOC"));
            l.QRLblCNPJ_CGF->defineCaption(t.cnpjCgf);
            l.QRLblTtlGeral->defineCaption(t.totalGeral);
            l.QRLblDescrTtlGeral->defineCaption(t.descrTotal);
            l.QRLblCidade->defineCaption(t.cidade);
            l.QRLbl_Resp->defineCaption(t.linhaAssinatura);
            l.QRLblResp->defineCaption(t.responsavel);
        },
        geral_ ? ds : nullptr);
    // Only the bar is reset here. Unlike the other report dialogs, this one keeps the date,
    // period, heading and signatory, so the book can be printed again with a small change.
    ui->PBarInvent->setValue(0);
    ui->MEdDtInvent->setFocus();
}

} // namespace vx::estoque
