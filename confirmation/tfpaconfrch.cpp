/*
 * Runs the dialog that pays a sale with cheques. FormShow opens the sale and fills the grid; the
 * operator then types bank, cheque and account, which together identify a cheque, and moving on to
 * the remaining data runs EntraDadosCheque, which loads that cheque if the sale already has it.
 * BtnAcrescClick and BtnElimClick hand the work to the payment rules and reload the grid
 * afterwards. The sale is named by DoPedido, CodConf and CodPed, from which codVinc derives the
 * link stored in the cheque rows.
 */
#include "confirmation/tfpaconfrch.h"

#include "ui_TFPAConfRCh.h"

#include "confirmation/pagamento_regras.h"
#include "core/acesso/acesso.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace vx {

namespace {

// The number typed in a masked field, "" when only the mask is left.
QString semMascaraVazio(QLineEdit *ed)
{
    QString d;
    for (QChar c : ed->text())
        if (c.isDigit())
            d += c;
    // The digits only decide whether anything was typed; the text goes back with its punctuation.
    // An untouched CPF field reads "..-", has no digit and so counts as empty.
    return d.isEmpty() ? QString() : ed->text();
}

} // namespace

TFPAConfRCh::TFPAConfRCh(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai)
    : PagamentoVenda(doPedido, codConf, codPed, pai),
      ui(new Ui::TFPAConfRCh)
{
    // The widgets exist only after setupUi, so the pointers are taken from the form here, before
    // any rule is attached to them.
    ui->setupUi(this);
    ligaCamposVenda(ui);
    EdCodBanco = ui->EdCodBanco; EdBanco = ui->EdBanco; MEdCheque = ui->MEdCheque; EdConta = ui->EdConta;
    EdAgencia = ui->EdAgencia; MEdData = ui->MEdData; EdValor = ui->EdValor; EdTitular = ui->EdTitular;
    MEdCNPJ_CPF = ui->MEdCNPJ_CPF; EdObs = ui->EdObs; ChBoxTPJ = ui->ChBoxTPJ; LblCPF_CNPJ = ui->LblCPF_CNPJ;
    CaixaAlta(EdConta);
    CaixaAlta(EdObs);
    // A full entry is seven characters, dot included, the width to which EntraDadosCheque casts
    // the number.
    MEdCheque->setInputMask(QStringLiteral("999.999;_"));
    MEdData->setInputMask(QStringLiteral("99/99/99;_"));
    DBGrid1->setColumnCount(10);
    DBGrid1->setHorizontalHeaderLabels({"Banco", "Nome", "Cheque", "Conta", "Valor", "Agência", "Data", "Títular",
                                        "CNPJ/CPF", "Obs."});
    isentaSaida(DBGrid1);
    isentaSaida(BtnElim);
    isentaSaida(EdVrPC);
    // The bank code is checked; leaving it names the bank: an empty code opens the bank
    // list, an unknown one offers to register the bank first.
    regraSaida(EdCodBanco, [this] { return reccampos::ConfereCodigoBanco(EdCodBanco); });
    acaoSaida(EdCodBanco, [this] { return reccampos::InformaBanco(EdCodBanco, EdBanco, this, true); });
    // This rule only rewrites the number in its standard form and never refuses; an empty number
    // is caught by chequeInformado.
    regraSaida(MEdCheque, [this] {
        const QString c = financeiro::FormataCheque(MEdCheque->text());
        MEdCheque->setText(c);
        return true;
    });
    // The account completes the cheque's identity.  Entering the cheque's data (by keyboard or
    // a click into any of them) checks it and shows a cheque of this sale for alteration.
    regraSaida(EdConta, [this] { return chequeInformado(); });
    regraEntrada({EdAgencia, MEdData, EdValor, ChBoxTPJ, EdTitular, MEdCNPJ_CPF, EdObs, BtnAcresc},
                 [this] { return EntraDadosCheque(); });
    regraSaida(MEdData, [this] { return ValidaData(MEdData->text(), true); });
    for (QLineEdit *ed : {EdValor, EdVrPC})
        regraValorVenda(ed);
    // The box is read when the field is left, not now, so the number is checked as the holder kind
    // shown at that moment.
    regraSaida(MEdCNPJ_CPF, [this] {
        const QString n = semMascaraVazio(MEdCNPJ_CPF);
        return ChBoxTPJ->isChecked() ? ValidaCNPJ(n, true) : ValidaCPF(n, true);
    });
    // textEdited fires for typing but not for setText, so loading a cheque or clearing the entry
    // does not enable the button by itself.
    for (QLineEdit *ed : {EdAgencia, MEdData, EdValor, EdTitular, MEdCNPJ_CPF, EdObs})
        connect(ed, &QLineEdit::textEdited, this, [this] { BtnAcresc->setEnabled(true); });
    // clicked, unlike toggled, is not emitted by setChecked, so TitularPJ can set the box without
    // calling itself again.
    connect(ChBoxTPJ, &QCheckBox::clicked, this, [this](bool pj) { TitularPJ(pj); });
    connect(BtnAcresc, &QPushButton::clicked, this, [this] {
        // BtnAcrescClick itself tests only the value for zero; the other fields rely on this check
        // coming first.
        if (confereRegras())
            BtnAcrescClick();
    });
    connect(BtnElim, &QPushButton::clicked, this, [this] { BtnElimClick(); });
}

TFPAConfRCh::~TFPAConfRCh()
{
    delete ui;
}

void TFPAConfRCh::TitularPJ(bool pj)
{
    ChBoxTPJ->setChecked(pj);
    // Emptied before the mask changes, so that digits typed as one kind of number are not carried
    // into the other.
    MEdCNPJ_CPF->clear();
    LblCPF_CNPJ->setText(pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    MEdCNPJ_CPF->setInputMask(pj ? MascaraCNPJ() : QStringLiteral("999.999.999-99;_"));
    MEdCNPJ_CPF->setFixedWidth(pj ? 107 : 87);
    AjustaLarguraCampo(MEdCNPJ_CPF);   // wide enough for a CNPJ with letters
}

bool TFPAConfRCh::FormShow()
{
    QVariantList p;
    if (!abreVenda(QString(), p))
        return false;
    // The grid comes first because LimpaLancamento enables the delete button by its row count. The
    // settled test runs without its question, so opening a sale that is already paid does not ask
    // to close it.
    carregaGrade();
    ConfereAcerto(false);
    LimpaLancamento();
    return true;
}

void TFPAConfRCh::carregaGrade()
{
    // The column order is relied on by the headers, by the col tests below and by BtnElimClick,
    // which reads bank, cheque, account and holder from columns 0, 2, 3 and 7.
    carregaLista(
        QStringLiteral("select CodBanco, Banco, Cheque, Conta, Valor, Agencia, Data, Titular, CNPJ_CPF, Obs from RCh "
                       "where Flag <> 3 and CodVinc = cast(? as varchar(25)) order by CodBanco, Cheque, Conta"),
        [](int col, const QVariant &v) {
            if (col == 4)
                return financeiro::TextoValor(FixoDe(v));
            if (col == 6)
                return v.toDate().toString(QStringLiteral("dd/MM/yy"));
            return v.toString();
        });
}

void TFPAConfRCh::LimpaLancamento()
{
    for (QLineEdit *ed : {EdCodBanco, EdBanco, MEdCheque, EdConta, EdAgencia, EdTitular, EdObs})
        ed->clear();
    MEdData->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    EdValor->setText(QStringLiteral("0,00"));
    // This also empties the number, which is why MEdCNPJ_CPF is not in the loop above.
    TitularPJ(true);
    BtnAcresc->setEnabled(false);
    BtnElim->setEnabled(DBGrid1->rowCount() > 0);
    EdCodBanco->setFocus();
}

bool TFPAConfRCh::ConfereAcerto(bool pergunta)
{
    return confereAcertoCom(pagamento::TotalCheques({DoPedido, CodConf, CodPed}), pergunta);
}

bool TFPAConfRCh::chequeInformado()
{
    if (EdCodBanco->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o banco"));
        EdCodBanco->setFocus();
        return false;
    }
    // An empty masked field still holds the dot in its raw text, so the formatted number is tested
    // instead.
    if (financeiro::FormataCheque(MEdCheque->text()).isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o número do cheque"));
        MEdCheque->setFocus();
        return false;
    }
    if (EdConta->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o número da conta"));
        EdConta->setFocus();
        return false;
    }
    return true;
}

bool TFPAConfRCh::EntraDadosCheque()
{
    const QString banco = EdCodBanco->text().trimmed();
    const QString cheque = financeiro::FormataCheque(MEdCheque->text());
    const QString conta = EdConta->text().trimmed();
    if (!chequeInformado())
        return false;
    const pagamento::Venda v{DoPedido, CodConf, CodPed};
    // A cheque linked elsewhere clears the whole entry, whereas one of this sale's that is
    // blocked, further down, keeps what was typed and only sends the focus back to the bank.
    if (const auto c = financeiro::ChequeVinculado(banco, cheque, conta, v.codVinc())) {
        MsgCuidado(financeiro::MsgChequeVinculado(*c));
        LimpaLancamento();
        return false;
    }
    // With an empty grid there is nothing to alter, so the entry can be added at once; otherwise
    // the button waits for an edit.
    if (DBGrid1->rowCount() == 0)
        BtnAcresc->setEnabled(true);
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select Devol, Baixa, Rep, Agencia, Data, Valor, TPJ, Titular, CNPJ_CPF, Obs from RCh where Flag <> 3 "
                       "and CodBanco = cast(? as varchar(3)) and Cheque = cast(? as varchar(7)) "
                       "and upper(Conta) = upper(cast(? as varchar(15))) and CodVinc = cast(? as varchar(25))"),
        {banco, cheque, conta, v.codVinc()});
    // Not one of this sale's cheques: what was typed stands as a new one.
    if (l.empty())
        return true;
    // The indexes follow the select: 0 to 2 are the state that may block the cheque, 3 to 9 the
    // values shown.
    const QVariantList &r = l.front();
    const QString motivo = financeiro::MotivoChequeBloqueado(r[0].toString(), r[1].toString(), r[2].toString());
    if (!motivo.isEmpty()) {
        MsgErro(motivo + QStringLiteral("  Alteração negada."));
        EdCodBanco->setFocus();
        return false;
    }
    EdAgencia->setText(r[3].toString());
    MEdData->setText(r[4].toDate().toString(QStringLiteral("dd/MM/yy")));
    EdValor->setText(financeiro::TextoValor(FixoDe(r[5])));
    // Must run before the number is filled in, since it clears the field and sets the mask the
    // number has to fit.
    TitularPJ(r[6].toString().trimmed() == QLatin1String("Sim"));
    EdTitular->setText(r[7].toString());
    MEdCNPJ_CPF->setText(r[8].toString());
    EdObs->setText(r[9].toString());
    return true;
}

void TFPAConfRCh::BtnAcrescClick()
{
    // Only zero is stopped here; a negative value goes on to the payment rule.
    if (valorDe(EdValor).ehZero()) {
        MsgErro(QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""));
        EdValor->setFocus();
        return;
    }
    pagamento::DadosCheque c;
    c.codBanco = EdCodBanco->text().trimmed();
    c.banco = EdBanco->text();
    c.agencia = EdAgencia->text();
    c.conta = EdConta->text();
    c.cheque = financeiro::FormataCheque(MEdCheque->text());
    c.data = LeData(MEdData->text());
    c.valor = valorDe(EdValor);
    c.codVend = codigoOuNulo(EdCodVend);
    c.vend = EdVend->text();
    c.tpj = ChBoxTPJ->isChecked();
    c.titular = EdTitular->text();
    c.cnpjCpf = semMascaraVazio(MEdCNPJ_CPF);
    c.obs = EdObs->text();
    c.pj = RBtnJuridica->isChecked();
    c.codCliente = codigoOuNulo(EdCodCliente);
    c.cliente = EdCliente->text();
    // After a refusal the fields stay as typed, so the operator can correct them and try again.
    if (!MostraResultado(pagamento::AcrescentaCheque({DoPedido, CodConf, CodPed}, c)))
        return;
    carregaGrade();
    ConfereAcerto(true);
    LimpaLancamento();
}

void TFPAConfRCh::BtnElimClick()
{
    eliminaDaLista([this](int linha) {
        // The key is taken from the chosen row, not from the entry fields, which may hold another
        // cheque.
        const QString banco = DBGrid1->item(linha, 0)->text(), cheque = DBGrid1->item(linha, 2)->text(),
                      conta = DBGrid1->item(linha, 3)->text();
        if (MsgSimNao(QStringLiteral("Nº do Cheque : ") + cheque + QStringLiteral("\rTítular : ") + DBGrid1->item(linha, 7)->text()
                      + QStringLiteral("\rCliente : ") + EdCliente->text() + QStringLiteral("\r\rConfirma Exclusão ?"))) {
            MostraResultado(pagamento::ExcluiCheque({DoPedido, CodConf, CodPed}, banco, cheque, conta));
            // Reloaded whatever the result was, so the list shows what is recorded even when the
            // deletion was refused.
            carregaGrade();
        }
    });
}

} // namespace vx
