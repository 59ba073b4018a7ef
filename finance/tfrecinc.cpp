/*
 * Handles two forms over the receivables table: one to enter, alter and delete a document, the
 * other to print a range of open ones. In the entry form, leaving the number field either loads a
 * row through the shared dataset IBDSRec or starts a new record, and carregado_ remembers which of
 * the two it was. Leaving an amount recomputes the values that follow from it, and saving or
 * deleting passes the fields and carregado_ to the recebimento rules before the form is cleared.
 * The print form runs its own query and prints the rows one by one.
 */
#include "finance/tfrecinc.h"

#include "ui_TFRecInc.h"
#include "ui_TFRecPrint.h"

#include "core/acesso/acesso.h"
#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"
#include "finance/tfrecloc.h"
#include "parties/cliente_campos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

using namespace reccampos;

TFRecInc::TFRecInc(QWidget *pai) : FormBase(pai), ui(new Ui::TFRecInc)
{
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo; MEdDtDoc = ui->MEdDtDoc; EdCodCliente = ui->EdCodCliente; EdCliente = ui->EdCliente;
    MEdDtVenc = ui->MEdDtVenc; EdValor = ui->EdValor; EdJrMes = ui->EdJrMes; EdVrJuro = ui->EdVrJuro;
    EdCodVend = ui->EdCodVend; EdVend = ui->EdVend; EdMulta = ui->EdMulta; EdVrMulta = ui->EdVrMulta;
    EdDescont = ui->EdDescont; EdVrDesc = ui->EdVrDesc; EdVrLiq = ui->EdVrLiq; CBoxTipo = ui->CBoxTipo;
    RBtnJuridica = ui->RBtnJuridica; RBtnFisica = ui->RBtnFisica; BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir; BtnNovo = ui->BtnNovo; BtnAbandonar = ui->BtnAbandonar;
    CaixaAlta(EdCodigo);
    MascaraData(MEdDtDoc);
    MascaraData(MEdDtVenc);
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    // A rule passes on true, so the answer of DataFutura is negated: a future document date is
    // refused. The due date below has no such limit and only has to be valid.
    regraSaida(MEdDtDoc, [this] { return !DataFutura(MEdDtDoc->text(), true); });
    regraSaida(MEdDtVenc, [this] { return ValidaData(MEdDtVenc->text(), true); });
    regraSaida(EdCodCliente, [this] { return InteiroOuVazio(EdCodCliente); });
    acaoSaida(EdCodCliente, [this] { return cliente::InformaCliente(RBtnJuridica->isChecked(), EdCodCliente, EdCliente, this); });
    regraSaida(EdCodVend, [this] { return InteiroOuVazio(EdCodVend); });
    acaoSaida(EdCodVend, [this] { return InformaVendedor(EdCodVend, EdVend, this); });
    // An amount is checked, and so is that the values following from it fit their columns
    // (a check writes nothing); leaving it recomputes those values.
    for (QLineEdit *ed : {EdValor, EdJrMes, EdMulta, EdDescont}) {
        defineFaixa(ed);
        regraSaida(ed, [this, ed] {
            if (!SaidaValor(ed))
                return false;
            financeiro::CalculaValoresDoc(ValorDoCampo(EdValor), ValorDoCampo(EdJrMes), ValorDoCampo(EdMulta), ValorDoCampo(EdDescont));
            return true;
        });
        acaoSaida(ed, [this, ed] {
            calculaValores(ed);
            return true;
        });
    }
    defineTabelas({QStringLiteral("REC")});
    // Qt emits textEdited for typing only, not for setText, so loading or clearing the form does
    // not switch BtnGravar on. EdCodigo is left out, as a number alone is nothing to save, and
    // BtnExcluir needs a loaded row.
    for (QLineEdit *ed : {MEdDtDoc, EdCodCliente, MEdDtVenc, EdValor, EdJrMes, EdCodVend, EdMulta, EdDescont})
        connect(ed, &QLineEdit::textEdited, this, [this] {
            BtnGravar->setEnabled(true);
            BtnExcluir->setEnabled(carregado_.has_value());
        });
    connect(CBoxTipo, &QComboBox::activated, this, [this] { BtnGravar->setEnabled(true); });
    // Saving goes on only when confereRegras returns true; BtnGravarClick itself tests just the
    // type and a zero amount.
    connect(BtnGravar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnGravarClick();
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { LimpaCampos(true); });
}

TFRecInc::~TFRecInc()
{
    delete ui;
}

// The set-up runs on the first showing only. Qt sends this event again when a hidden form is shown
// once more, and clearing then would lose what the user had typed.
void TFRecInc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        // The types come before LimpaCampos, which takes the selection off; filling an empty combo
        // box may select its first item.
        CarregaTipos(CBoxTipo);
        LimpaCampos(true);
    }
}

// With novoNumero the number is emptied too and gets the focus. Without it the number just typed
// is kept for the new record and the focus goes to the type.
void TFRecInc::LimpaCampos(bool novoNumero)
{
    // From here on the form holds a new record, because BtnGravarClick passes this empty value on
    // to GravaRec.
    carregado_.reset();
    CBoxTipo->setCurrentIndex(-1);
    RBtnJuridica->setChecked(true);
    EdCodCliente->clear();
    EdCliente->clear();
    PoeValorNoCampo(EdValor, Fixo());
    // The monthly rate starts from the control value TXPERM, rounded to two decimals, while the
    // other amounts start at zero.
    PoeValorNoCampo(EdJrMes, Controle::DecimalDoControle(QStringLiteral("TXPERM")).arredonda(2));
    for (QLineEdit *ed : {EdVrJuro, EdMulta, EdVrMulta, EdDescont, EdVrDesc, EdVrLiq})
        PoeValorNoCampo(ed, Fixo());
    EdCodVend->clear();
    EdVend->clear();
    PoeDataNoCampo(MEdDtDoc, HojeLocal());
    PoeDataNoCampo(MEdDtVenc, HojeLocal());
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    if (novoNumero) {
        EdCodigo->clear();
        EdCodigo->setFocus();
    } else {
        CBoxTipo->setFocus();
    }
}

// A number that is found is loaded. One that is not found may start a new record if the user
// agrees. An empty number, or a "no" to that question, opens the search, and giving up there
// returns false, so the field is not left.
bool TFRecInc::EdCodigoExit()
{
    db::DataSet *ds = FModuleDoc->IBDSRec;
    const QString codigo = EdCodigo->text().trimmed();
    if (!codigo.isEmpty()) {
        // The dataset is shared, so the previous query and its parameters are dropped before the
        // new text is set.
        ds->close();
        ds->limpaParametros();
        // Rows with Flag 3 are passed over, so a number held only by such a row counts as not
        // found and leads to the question about a new record.
        ds->setSql(QStringList{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO")});
        ds->setParametro(QStringLiteral("CODIGO"), codigo);
        ds->open();
        if (!ds->isEmpty())
            return carrega();
        if (MsgSimNao(QStringLiteral("Deseja incluir novo Recebimento?"))) {
            LimpaCampos(false);
            return true;
        }
    }
    // The row picked in the search is read from this same dataset, hence the test that it is open
    // and has rows before carrega uses it.
    if (ExecutaModal(RecLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    return carrega();
}

// Fills the form from the current row of IBDSRec, which must be open and not empty. It returns
// true even when the row is refused, since the form has by then been cleared and the focus put
// back on the number.
bool TFRecInc::carrega()
{
    db::DataSet *ds = FModuleDoc->IBDSRec;
    auto t = [ds](const char *n) { return ds->campo(QLatin1String(n)).asString(); };
    auto f = [ds](const char *n) { return ds->campo(QLatin1String(n)).asFixo(); };
    // An empty text means the row may be altered. Otherwise the text is the reason, drawn from the
    // settlement mark, the amount paid on account and the linked code.
    const QString motivo = recebimento::MotivoEntradaNegada(t("BAIXA"), f("VRCONTA"), t("CODVINC"));
    if (!motivo.isEmpty()) {
        MsgErro(motivo + QStringLiteral("  Alteração negada."));
        LimpaCampos(true);
        return true;
    }
    // Keeps the number, document date and version as they were loaded. The user may change the
    // date on the form afterwards, and the rules still receive the original values to work on the
    // row with.
    carregado_ = recebimento::RecCarregado{t("CODIGO"), ds->campo(QStringLiteral("DTDOC")).asDate(), t("UDHUM"),
                                                 VersaoDaLinha(*ds)};
    EdCodigo->setText(t("CODIGO"));
    // A stored type that is not in the list gives -1, which leaves nothing selected; saving is
    // then refused until a type is chosen.
    CBoxTipo->setCurrentIndex(CBoxTipo->findText(t("TIPO"), Qt::MatchExactly));
    PoeDataNoCampo(MEdDtDoc, ds->campo(QStringLiteral("DTDOC")).asDate());
    (t("PJ").trimmed() == QLatin1String("Sim") ? RBtnJuridica : RBtnFisica)->setChecked(true);
    EdCodCliente->setText(t("CODCLIENTE"));
    EdCliente->setText(t("CLIENTE"));
    PoeDataNoCampo(MEdDtVenc, ds->campo(QStringLiteral("DTVENC")).asDate());
    // The stored results are shown as they are, not computed again; they change only when the user
    // leaves one of the amount fields.
    PoeValorNoCampo(EdValor, f("VALOR"));
    PoeValorNoCampo(EdJrMes, f("JRMES"));
    PoeValorNoCampo(EdVrJuro, f("VRJURO"));
    EdCodVend->setText(t("CODVEND"));
    EdVend->setText(t("VEND"));
    PoeValorNoCampo(EdMulta, f("MULTA"));
    PoeValorNoCampo(EdVrMulta, f("VRMULTA"));
    PoeValorNoCampo(EdDescont, f("DESCONT"));
    PoeValorNoCampo(EdVrDesc, f("VRDESC"));
    PoeValorNoCampo(EdVrLiq, f("VRLIQ"));
    BtnExcluir->setEnabled(true);
    return true;
}

// Rewrites only the results that depend on the field just left. Leaving EdMulta renews the fine
// alone, so stored interest and discount stay as loaded, while EdValor renews them all. The net
// value takes off the discount only: 1000,00 with a discount of 50,00 gives 950,00, whatever the
// interest and fine.
void TFRecInc::calculaValores(QLineEdit *deixado)
{
    const financeiro::ValoresDoc v =
        financeiro::CalculaValoresDoc(ValorDoCampo(EdValor), ValorDoCampo(EdJrMes), ValorDoCampo(EdMulta), ValorDoCampo(EdDescont));
    if (deixado == EdValor || deixado == EdJrMes)
        PoeValorNoCampo(EdVrJuro, v.vrJuro);
    if (deixado == EdValor || deixado == EdMulta)
        PoeValorNoCampo(EdVrMulta, v.vrMulta);
    if (deixado == EdValor || deixado == EdDescont) {
        PoeValorNoCampo(EdVrDesc, v.vrDesc);
        PoeValorNoCampo(EdVrLiq, ValorDoCampo(EdValor) - v.vrDesc);
    }
}

void TFRecInc::BtnGravarClick()
{
    if (CBoxTipo->currentIndex() < 0) {
        MsgErro(QStringLiteral("Tem que ser informado o tipo de documento"));
        CBoxTipo->setFocus();
        return;
    }
    if (ValorDoCampo(EdValor).ehZero()) {
        MsgErro(QStringLiteral("Valor do documento tem que ser diferente de \"0,00\""));
        EdValor->setFocus();
        return;
    }
    recebimento::DadosRec d;
    d.codigo = EdCodigo->text().trimmed();
    d.tipo = CBoxTipo->currentText();
    d.dtDoc = DataDoCampo(MEdDtDoc);
    d.dtVenc = DataDoCampo(MEdDtVenc);
    // An empty code goes as a null QVariant, so that "no seller" is not mistaken for code 0; the
    // client code below is treated alike.
    d.codVend = EdCodVend->text().trimmed().isEmpty() ? QVariant() : QVariant(LeInteiro(EdCodVend->text()));
    d.vend = EdVend->text();
    d.pj = RBtnJuridica->isChecked();
    d.codCliente = EdCodCliente->text().trimmed().isEmpty() ? QVariant() : QVariant(LeInteiro(EdCodCliente->text()));
    d.cliente = EdCliente->text();
    d.valor = ValorDoCampo(EdValor);
    d.jrMes = ValorDoCampo(EdJrMes);
    d.vrJuro = ValorDoCampo(EdVrJuro);
    d.multa = ValorDoCampo(EdMulta);
    d.vrMulta = ValorDoCampo(EdVrMulta);
    d.descont = ValorDoCampo(EdDescont);
    d.vrDesc = ValorDoCampo(EdVrDesc);
    d.vrLiq = ValorDoCampo(EdVrLiq);
    // When the write is refused the form stays filled, so the user can correct it and save again.
    if (!MostraResultado(recebimento::GravaRec(d, carregado_)))
        return;
    // Printing is offered only after the write has succeeded and when the type has a layout. A
    // failed print is reported, but the record stays saved and the form is cleared all the same.
    if (recebimento::ExisteLayoutRec(d.tipo) && MsgSimNao(QStringLiteral("Deseja imprimir ") + d.tipo + QStringLiteral(" ?")))
        MostraResultado(recebimento::ImprimeRec(d.codigo.toUpper(), d.dtDoc, d.tipo));
    LimpaCampos(true);
}

// Deletes by the identity kept at loading, not by what the fields hold now. The form is cleared
// after any answer, also when the user says no or the rule refuses.
void TFRecInc::BtnExcluirClick()
{
    if (!carregado_)
        return;
    if (MsgSimNao(QStringLiteral("Nº do Documento : ") + carregado_->codigo + QStringLiteral("\rCliente : ") + EdCliente->text()
                  + QStringLiteral("\rValor : ") + financeiro::TextoValorMilhar(ValorDoCampo(EdValor))
                  + QStringLiteral("     Dt. Venc. : ") + MEdDtVenc->text() + QStringLiteral("\r\rConfirma Exclusão ?")))
        MostraResultado(recebimento::ExcluiRec(*carregado_));
    LimpaCampos(true);
}

// --- Listing of document prints ---------------------------------------------------------------

TFRecPrint::TFRecPrint(QWidget *pai) : FormBase(pai), ui(new Ui::TFRecPrint)
{
    ui->setupUi(this);
    CBoxTipo = ui->CBoxTipo; EdCodInicial = ui->EdCodInicial; EdCodFinal = ui->EdCodFinal; PBar = ui->PBar;
    BtnListar = ui->BtnListar; BtnAbandonar = ui->BtnAbandonar;
    CaixaAlta(EdCodInicial);
    CaixaAlta(EdCodFinal);
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    // The list has to be filled before LimpaCampos, which leaves the combo box with no type
    // selected.
    CarregaTipos(CBoxTipo);
    LimpaCampos();
}

TFRecPrint::~TFRecPrint()
{
    delete ui;
}

void TFRecPrint::LimpaCampos()
{
    PBar->setValue(0);
    CBoxTipo->setCurrentIndex(-1);
    EdCodInicial->clear();
    EdCodFinal->clear();
    CBoxTipo->setFocus();
}

// Both ends of the range are required. Only documents not yet settled and without Flag 3 are
// taken, in order of number.
void TFRecPrint::BtnListarClick()
{
    if (EdCodInicial->text().trimmed().isEmpty() || EdCodFinal->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o nº do documento inicial e final"));
        return;
    }
    // Codes compare as text, and the "zzz" added to the upper end lets in longer codes that begin
    // with it: a final code of 200 becomes 200zzz, so 200A is listed too. The cast to 23
    // characters leaves room for those three on top of a 20-character code.
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select Codigo, DtDoc from Rec where Flag <> 3 and Baixa = 'Não' "
                       "and Codigo between cast(? as varchar(20)) and cast(? as varchar(23)) order by Codigo"),
        {EdCodInicial->text().trimmed(), EdCodFinal->text().trimmed() + QStringLiteral("zzz")});
    PBar->setMaximum(int(l.size()));
    if (l.empty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        LimpaCampos();
        return;
    }
    const QString tipo = CBoxTipo->currentText();
    for (const QVariantList &r : l) {
        // The type does not change inside the loop, so one without a layout stops the listing at
        // its first row, before anything is printed.
        if (!recebimento::ExisteLayoutRec(tipo)) {
            MsgErro(QStringLiteral("Não foi possível encontrar um modo de impressão solicitado."));
            LimpaCampos();
            return;
        }
        // A document that fails to print is reported and the loop goes on, so the bar counts the
        // documents tried, not those printed.
        MostraResultado(recebimento::ImprimeRec(r[0].toString(), r[1].toDate(), tipo));
        PBar->setValue(PBar->value() + 1);
    }
    LimpaCampos();
}

} // namespace vx
