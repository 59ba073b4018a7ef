/*
 * Runs the dialog that pays a sale with documents, one at a time or in instalments. FormShow opens
 * the sale, proposes the instalment figures and fills the grid; leaving the document code runs
 * EntraLancamento, which refuses the code, loads a document of this sale or lets a new one
 * through. The rules on the value and percentage fields call recalcula for the derived amounts.
 * BtnAcrescClick passes the entry to the payment rule, then reloads the grid, tests whether the
 * sale is settled and clears the entry, in that order.
 */
#include "confirmation/tfpaconfrec.h"

#include "ui_TFPAConfRec.h"

#include "confirmation/pagamento_regras.h"
#include "core/acesso/acesso.h"
#include "core/ui/campos.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace vx {

namespace {

QString dataCurta(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

QDate leData(const QString &t)
{
    return LeData(t.trimmed());
}

} // namespace

TFPAConfRec::TFPAConfRec(bool doPedido, const QString &codConf, const QString &codPed, const QString &dataVenda,
                         QWidget *pai)
    : PagamentoVenda(doPedido, codConf, codPed, pai),
      DataVenda(dataVenda), ui(new Ui::TFPAConfRec)
{
    ui->setupUi(this);
    ligaCamposVenda(ui);
    EdCodigo = ui->EdCodigo; MEdDtDoc = ui->MEdDtDoc; EdQtParc = ui->EdQtParc; EdParcP = ui->EdParcP; EdParcR = ui->EdParcR;
    CBoxTipo = ui->CBoxTipo; MEdDtVenc = ui->MEdDtVenc; EdValor = ui->EdValor; EdJrMes = ui->EdJrMes;
    EdVrJuro = ui->EdVrJuro; EdMulta = ui->EdMulta; EdVrMulta = ui->EdVrMulta; EdDescont = ui->EdDescont;
    EdVrDesc = ui->EdVrDesc; EdVrLiq = ui->EdVrLiq;
    CaixaAlta(EdCodigo);
    MEdDtDoc->setInputMask(QStringLiteral("99/99/99;_"));
    MEdDtVenc->setInputMask(QStringLiteral("99/99/99;_"));
    DBGrid1->setColumnCount(11);
    DBGrid1->setHorizontalHeaderLabels({"Nº Doc.", "Tipo", "Dt. Venc.", "Valor", "Jr. Mês (%)", "Vr. Jr Dia", "Multa (%)",
                                        "Vr. Multa", "Desc. (%)", "Vr. Desc.", "Vr. Líq."});
    isentaSaida(DBGrid1);
    isentaSaida(BtnElim);
    // Each of these rules is given recalcula, so the derived amounts follow the figures typed.
    for (QLineEdit *ed : {EdValor, EdJrMes, EdMulta, EdDescont, EdVrPC})
        regraValorVenda(ed, [this] { recalcula(); });
    // ed is captured by value because the loop variable no longer exists when the rule runs.
    for (QLineEdit *ed : {EdQtParc, EdParcP, EdParcR})
        regraSaida(ed, [ed] { return ValidaInteiro(ed->text(), true); });
    for (QLineEdit *ed : {MEdDtDoc, MEdDtVenc})
        regraSaida(ed, [ed] { return ValidaData(ed->text(), true); });
    acaoSaida(EdCodigo, [this] { return EntraLancamento(); });
    // textEdited, and activated on the combo box below, fire only for the operator's own input, so
    // filling the fields from a stored document leaves the button alone.
    for (QLineEdit *ed : {MEdDtVenc, EdValor, EdJrMes, EdMulta, EdDescont})
        connect(ed, &QLineEdit::textEdited, this, [this] { BtnAcresc->setEnabled(true); });
    connect(CBoxTipo, &QComboBox::activated, this, [this] { BtnAcresc->setEnabled(true); });
    connect(BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(BtnElim, &QPushButton::clicked, this, [this] { BtnElimClick(); });
}

TFPAConfRec::~TFPAConfRec()
{
    delete ui;
}

bool TFPAConfRec::FormShow()
{
    db::Conexao &c = *FModule->conexao();
    QVariantList p;
    // The extra column arrives as p[7], behind the ones abreVenda reads by itself.
    if (!abreVenda(QStringLiteral(", CodPgto"), p))
        return false;
    EdJrMes->setText(financeiro::TextoValor(Controle::DecimalDoControle(QStringLiteral("TxPerm"))));
    QVariantList cond;
    if (!p[7].isNull()) {
        const auto l = c.linhas(QStringLiteral("select QtParc, ParcP, ParcR from FPgto where Flag <> 3 and Codigo = ?"), {p[7]});
        if (!l.empty())
            cond = l.front();
    }
    // Reached when the sale has no payment condition, or one that is not found or has Flag 3. The
    // defaults must stand in the same order as the select above, since cond is read by position:
    // with {3, 30, 30} the fields show 3 instalments, then 30 and 30.
    if (cond.isEmpty())
        cond = {Controle::InteiroDoControle(QStringLiteral("QtParc")), Controle::InteiroDoControle(QStringLiteral("ParcP")),
                Controle::InteiroDoControle(QStringLiteral("ParcR"))};
    EdQtParc->setText(QString::number(cond[0].toInt()));
    EdParcP->setText(QString::number(cond[1].toInt()));
    EdParcR->setText(QString::number(cond[2].toInt()));
    CBoxTipo->clear();
    for (const QVariantList &t : c.linhas(QStringLiteral("select Tipo from TipDoc where Flag <> 3 order by Tipo")))
        CBoxTipo->addItem(t[0].toString());
    // The grid has to be loaded before LimpaLancamento, which enables the delete button by its row
    // count.
    carregaGrade();
    ConfereAcerto(false);
    LimpaLancamento();
    return true;
}

void TFPAConfRec::carregaGrade()
{
    // From column 3 on everything is a decimal, which the col tests depend on. BtnElimClick reads
    // the code, due date and value from columns 0, 2 and 3, so a new column in between would shift
    // them.
    carregaLista(
        QStringLiteral("select Codigo, Tipo, DtVenc, Valor, JrMes, VrJuro, Multa, VrMulta, Descont, VrDesc, VrLiq from Rec "
                       "where Flag <> 3 and CodVinc = cast(? as varchar(25)) order by DtVenc, Codigo"),
        [](int col, const QVariant &v) {
            if (col == 2)
                return v.toDate().toString(QStringLiteral("dd/MM/yy"));
            if (col >= 3)
                return financeiro::TextoValor(FixoDe(v));
            return v.toString();
        });
}

void TFPAConfRec::recalcula()
{
    // The four results are for display only: BtnAcrescClick passes on the value and the
    // percentages, not the amounts worked out here.
    const financeiro::ValoresDoc v =
        financeiro::CalculaValoresDoc(valorDe(EdValor), valorDe(EdJrMes), valorDe(EdMulta), valorDe(EdDescont));
    EdVrJuro->setText(financeiro::TextoValor(v.vrJuro));
    EdVrMulta->setText(financeiro::TextoValor(v.vrMulta));
    EdVrDesc->setText(financeiro::TextoValor(v.vrDesc));
    EdVrLiq->setText(financeiro::TextoValor(v.vrLiq));
}

void TFPAConfRec::LimpaLancamento()
{
    // The document date can be typed only when the setting says so; otherwise it keeps the sale's
    // date set below.
    MEdDtDoc->setReadOnly(!Controle::SimDoControle(QStringLiteral("PAConfRecDtDoc")));
    EdCodigo->setText(financeiro::CodigoDocPadrao(CodPed, CodConf));
    MEdDtDoc->setText(DataVenda);
    MEdDtVenc->setText(DataVenda);
    // Adding items to an empty combo box selects the first one. Taking the choice back makes the
    // operator pick a type, which BtnAcrescClick insists on.
    CBoxTipo->setCurrentIndex(-1);
    EdValor->setText(QStringLiteral("0,00"));
    // The monthly interest restarts at the configured rate, not at zero, so it is kept out of the
    // loop below.
    EdJrMes->setText(financeiro::TextoValor(Controle::DecimalDoControle(QStringLiteral("TxPerm"))));
    for (QLineEdit *ed : {EdVrJuro, EdMulta, EdVrMulta, EdDescont, EdVrDesc, EdVrLiq})
        ed->setText(QStringLiteral("0,00"));
    BtnAcresc->setEnabled(false);
    BtnElim->setEnabled(DBGrid1->rowCount() > 0);
    EdCodigo->setFocus();
}

bool TFPAConfRec::ConfereAcerto(bool pergunta)
{
    return confereAcertoCom(pagamento::TotalDocumentos({DoPedido, CodConf, CodPed}), pergunta);
}

bool TFPAConfRec::EntraLancamento()
{
    const QString cod = EdCodigo->text().trimmed();
    // An empty code is let through, so the operator can leave the field without naming a document.
    if (cod.isEmpty())
        return true;
    const pagamento::Venda v{DoPedido, CodConf, CodPed};
    // Tested before the sale's own documents; a hit discards the entry, so nothing can be added
    // under that code by mistake.
    if (const auto r = financeiro::DocumentoVinculado(cod, v.codVinc())) {
        MsgCuidado(financeiro::MsgDocumentoVinculado(*r));
        LimpaLancamento();
        return false;
    }
    // With no document in the grid a new one can be added as it stands; otherwise the button waits
    // for an edit.
    if (DBGrid1->rowCount() == 0)
        BtnAcresc->setEnabled(true);
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select Baixa, VrConta, Tipo, DtVenc, Valor, JrMes, Multa, Descont from Rec where Flag <> 3 "
                       "and upper(Codigo) = upper(cast(? as varchar(20))) and CodVinc = cast(? as varchar(25))"),
        {cod, v.codVinc()});
    // A code this sale does not have yet is a new document, and the fields stay as they are.
    if (l.empty())
        return true;
    const QVariantList &r = l.front();
    const QString motivo = financeiro::MotivoRecBloqueado(r[0].toString(), FixoDe(r[1]));
    if (!motivo.isEmpty()) {
        MsgErro(motivo + QStringLiteral("  Alteração negada."));
        LimpaLancamento();
        return false;
    }
    CBoxTipo->setCurrentText(r[2].toString());
    MEdDtVenc->setText(dataCurta(r[3].toDate()));
    EdValor->setText(financeiro::TextoValor(FixoDe(r[4])));
    EdJrMes->setText(financeiro::TextoValor(FixoDe(r[5])));
    EdMulta->setText(financeiro::TextoValor(FixoDe(r[6])));
    EdDescont->setText(financeiro::TextoValor(FixoDe(r[7])));
    // The derived amounts are not among the columns read, so they are worked out again from the
    // loaded figures.
    recalcula();
    return true;
}

void TFPAConfRec::BtnAcrescClick()
{
    if (CBoxTipo->currentIndex() < 0) {
        MsgErro(QStringLiteral("Tem que ser informado o tipo de documento"));
        CBoxTipo->setFocus();
        return;
    }
    // Blank or unreadable text gives 0, which is handled like 1 below: a single document.
    const int n = EdQtParc->text().trimmed().toInt();
    pagamento::DadosDoc d;
    d.tipo = CBoxTipo->currentText();
    d.dtDoc = leData(MEdDtDoc->text());
    d.codVend = codigoOuNulo(EdCodVend);
    d.vend = EdVend->text();
    d.pj = RBtnJuridica->isChecked();
    d.codCliente = codigoOuNulo(EdCodCliente);
    d.cliente = EdCliente->text();
    d.jrMes = valorDe(EdJrMes);
    d.multa = valorDe(EdMulta);
    d.descont = valorDe(EdDescont);
    // The amount on account is passed on only with instalments. With "100,00" typed, n = 3 sends
    // 100,00, while n = 1 sends zero and leaves the field untouched.
    const Fixo vrPC = n >= 2 ? valorDe(EdVrPC) : Fixo();
    // The rest still open, the amount on account left out when it becomes a document.
    const Fixo restante = valorDe(EdVrRest);
    const ResultadoRegra r = pagamento::AcrescentaDocumentos(
        {DoPedido, CodConf, CodPed}, d, EdCodigo->text(), n, leData(MEdDtVenc->text()), valorDe(EdValor), restante, vrPC,
        EdParcP->text().trimmed().toInt(), EdParcR->text().trimmed().toInt());
    if (!MostraResultado(r)) {
        // Only a single document is sent back to its value field; with instalments the focus stays
        // where it was.
        if (n < 2 && valorDe(EdValor).ehZero())
            EdValor->setFocus();
        return;
    }
    // The amount has just become a document, so it must leave the field before the settled test.
    // For a sale of 300,00 with 100,00 on account and 200,00 in instalments, the documents already
    // make 300,00; keeping the field would count 400,00.
    if (!vrPC.ehZero())
        EdVrPC->setText(QStringLiteral("0,00"));
    carregaGrade();
    ConfereAcerto(true);
    LimpaLancamento();
}

void TFPAConfRec::BtnElimClick()
{
    eliminaDaLista([this](int linha) {
        const QString cod = DBGrid1->item(linha, 0)->text();
        // The value is parsed back from the grid's text only to show it with thousands separators.
        if (MsgSimNao(QStringLiteral("Nº do Documento : ") + cod + QStringLiteral("\rCliente : ") + EdCliente->text()
                      + QStringLiteral("\rValor : ") + financeiro::TextoValorMilhar(Fixo::deTexto(DBGrid1->item(linha, 3)->text()))
                      + QStringLiteral("     Dt. Venc. : ") + DBGrid1->item(linha, 2)->text()
                      + QStringLiteral("\r\rConfirma Exclusão ?"))) {
            MostraResultado(pagamento::ExcluiDocumento({DoPedido, CodConf, CodPed}, cod));
            // Reloaded after a refused deletion too, so the grid keeps matching the stored
            // documents.
            carregaGrade();
        }
    });
}

} // namespace vx
