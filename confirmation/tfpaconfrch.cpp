#include "confirmation/tfpaconfrch.h"

#include "ui_TFPAConfRCh.h"

#include "confirmation/pagamento_regras.h"
#include "core/acesso/acesso.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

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
    return d.isEmpty() ? QString() : ed->text();
}

} // namespace

TFPAConfRCh::TFPAConfRCh(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai)
    : PagamentoVenda(doPedido, codConf, codPed, pai),
      ui(new Ui::TFPAConfRCh)
{
    ui->setupUi(this);
    EdCodVend = ui->EdCodVend; EdVend = ui->EdVend; EdCodCliente = ui->EdCodCliente; EdCliente = ui->EdCliente;
    RBtnFisica = ui->RBtnFisica; RBtnJuridica = ui->RBtnJuridica;
    REdTBrPed = ui->REdTBrPed; REdTLiqPed = ui->REdTLiqPed; REdVrFinal = ui->REdVrFinal; PnlVrFinal = ui->PnlVrFinal;
    EdVrPC = ui->EdVrPC; EdVrRest = ui->EdVrRest; EdVrAcert = ui->EdVrAcert;
    EdCodBanco = ui->EdCodBanco; EdBanco = ui->EdBanco; MEdCheque = ui->MEdCheque; EdConta = ui->EdConta;
    EdAgencia = ui->EdAgencia; MEdData = ui->MEdData; EdValor = ui->EdValor; EdTitular = ui->EdTitular;
    MEdCNPJ_CPF = ui->MEdCNPJ_CPF; EdObs = ui->EdObs; ChBoxTPJ = ui->ChBoxTPJ; LblCPF_CNPJ = ui->LblCPF_CNPJ;
    BtnAcresc = ui->BtnAcresc; BtnElim = ui->BtnElim; DBGrid1 = ui->DBGrid1;
    caixaAlta(EdConta);
    caixaAlta(EdObs);
    MEdCheque->setInputMask(QStringLiteral("999.999;_"));
    MEdData->setInputMask(QStringLiteral("99/99/99;_"));
    DBGrid1->setColumnCount(10);
    DBGrid1->setHorizontalHeaderLabels({"Banco", "Nome", "Cheque", "Conta", "Valor", "Agência", "Data", "Títular",
                                        "CNPJ/CPF", "Obs."});
    isentaSaida(DBGrid1);
    isentaSaida(BtnElim);
    isentaSaida(EdVrPC);
    regraSaida(EdCodBanco, [this] {
        if (EdCodBanco->text().trimmed().isEmpty())
            return true;
        if (!ValidaInteiro(EdCodBanco->text(), true))
            return false;
        EdCodBanco->setText(financeiro::FormataBanco(EdCodBanco->text()));
        const QVariant nome = FModule->conexao()->valor(
            QStringLiteral("select Banco from Banco where Flag <> 3 and Codigo = cast(? as varchar(3))"), {EdCodBanco->text()});
        if (!nome.isValid()) {
            MsgCuidado(QStringLiteral("Banco não localizado."));
            return false;
        }
        EdBanco->setText(nome.toString());
        return true;
    });
    regraSaida(MEdCheque, [this] {
        const QString c = financeiro::FormataCheque(MEdCheque->text());
        MEdCheque->setText(c);
        return true;
    });
    regraSaida(EdConta, [this] { return EntraDadosCheque(); });
    regraSaida(MEdData, [this] { return ValidaData(MEdData->text(), true); });
    for (QLineEdit *ed : {EdValor, EdVrPC})
        regraSaida(ed, [this, ed] {
            if (!ValidaReal(ed->text(), true))
                return false;
            ed->setText(financeiro::TextoValor(valorDe(ed)));
            if (ed == EdVrPC)
                ConfereAcerto(true);
            return true;
        });
    regraSaida(MEdCNPJ_CPF, [this] {
        const QString n = semMascaraVazio(MEdCNPJ_CPF);
        return ChBoxTPJ->isChecked() ? ValidaCNPJ(n, true) : ValidaCPF(n, true);
    });
    for (QLineEdit *ed : {EdAgencia, MEdData, EdValor, EdTitular, MEdCNPJ_CPF, EdObs})
        connect(ed, &QLineEdit::textEdited, this, [this] { BtnAcresc->setEnabled(true); });
    connect(ChBoxTPJ, &QCheckBox::clicked, this, [this](bool pj) { TitularPJ(pj); });
    connect(BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(BtnElim, &QPushButton::clicked, this, [this] { BtnElimClick(); });
}

TFPAConfRCh::~TFPAConfRCh()
{
    delete ui;
}

void TFPAConfRCh::TitularPJ(bool pj)
{
    ChBoxTPJ->setChecked(pj);
    MEdCNPJ_CPF->clear();
    LblCPF_CNPJ->setText(pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    MEdCNPJ_CPF->setInputMask(pj ? QStringLiteral("99.999.999/9999-99;_") : QStringLiteral("999.999.999-99;_"));
    MEdCNPJ_CPF->setFixedWidth(pj ? 107 : 87);
}

bool TFPAConfRCh::FormShow()
{
    db::Conexao &c = *FModule->conexao();
    const auto ped = c.linhas(QStringLiteral("select CodVend, Vend, CodCliente, Cliente, PJ, VrBruto, VrLiq "
                                             "from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"),
                              {CodPed});
    if (ped.empty()) {
        MsgErro(QStringLiteral("Número do Pedido : ") + CodPed + QStringLiteral("\rFalha na localização do pedido.  Tente novamente!"));
        return false;
    }
    const QVariantList &p = ped.front();
    if (!mostraVenda(p))
        return false;
    EdVrPC->setText(QStringLiteral("0,00"));
    EdVrRest->setText(REdVrFinal->text());
    EdVrAcert->setText(QStringLiteral("0,00"));
    carregaGrade();
    ConfereAcerto(false);
    LimpaLancamento();
    return true;
}

void TFPAConfRCh::carregaGrade()
{
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select CodBanco, Banco, Cheque, Conta, Valor, Agencia, Data, Titular, CNPJ_CPF, Obs from RCh "
                       "where Flag <> 3 and CodVinc = cast(? as varchar(25)) order by CodBanco, Cheque, Conta"),
        {pagamento::Venda{DoPedido, CodConf, CodPed}.codVinc()});
    DBGrid1->setRowCount(int(l.size()));
    for (int r = 0; r < int(l.size()); ++r)
        for (int col = 0; col < 10; ++col) {
            const QVariant &v = l[size_t(r)][col];
            QString t = v.toString();
            if (col == 4)
                t = financeiro::TextoValor(financeiro::FixoDe(v));
            else if (col == 6)
                t = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            DBGrid1->setItem(r, col, new QTableWidgetItem(t));
        }
    if (!l.empty())
        DBGrid1->selectRow(0);
}

void TFPAConfRCh::LimpaLancamento()
{
    for (QLineEdit *ed : {EdCodBanco, EdBanco, MEdCheque, EdConta, EdAgencia, EdTitular, EdObs})
        ed->clear();
    MEdData->setText(hojeLocal().toString(QStringLiteral("dd/MM/yy")));
    EdValor->setText(QStringLiteral("0,00"));
    TitularPJ(true);
    BtnAcresc->setEnabled(false);
    BtnElim->setEnabled(DBGrid1->rowCount() > 0);
    EdCodBanco->setFocus();
}

bool TFPAConfRCh::ConfereAcerto(bool pergunta)
{
    const Fixo acertado = valorDe(EdVrPC) + pagamento::TotalCheques({DoPedido, CodConf, CodPed});
    EdVrAcert->setText(financeiro::TextoValor(acertado));
    EdVrRest->setText(financeiro::TextoValor(valorDe(REdVrFinal) - acertado));
    const bool acertou = REdVrFinal->text() == EdVrAcert->text();
    if (acertou && pergunta
        && MsgSimNao(QStringLiteral("Valor da compra : ") + REdVrFinal->text() + QStringLiteral("\rValor acertado : ")
                     + EdVrAcert->text() + QStringLiteral("\rPagamento acertado !\r\rDeseja fechar a venda ?")))
        QTimer::singleShot(0, this, [this] { Fecha(); });
    return acertou;
}

bool TFPAConfRCh::EntraDadosCheque()
{
    const QString banco = EdCodBanco->text().trimmed();
    const QString cheque = financeiro::FormataCheque(MEdCheque->text());
    const QString conta = EdConta->text().trimmed();
    if (banco.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o banco"));
        EdCodBanco->setFocus();
        return false;
    }
    if (cheque.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o número do cheque"));
        MEdCheque->setFocus();
        return false;
    }
    if (conta.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o número da conta"));
        return false;
    }
    const pagamento::Venda v{DoPedido, CodConf, CodPed};
    if (const auto c = financeiro::ChequeVinculado(banco, cheque, conta, v.codVinc())) {
        MsgCuidado(financeiro::MsgChequeVinculado(*c));
        LimpaLancamento();
        return false;
    }
    if (DBGrid1->rowCount() == 0)
        BtnAcresc->setEnabled(true);
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select Devol, Baixa, Rep, Agencia, Data, Valor, TPJ, Titular, CNPJ_CPF, Obs from RCh where Flag <> 3 "
                       "and CodBanco = cast(? as varchar(3)) and Cheque = cast(? as varchar(7)) "
                       "and upper(Conta) = upper(cast(? as varchar(15))) and CodVinc = cast(? as varchar(25))"),
        {banco, cheque, conta, v.codVinc()});
    if (l.empty())
        return true;
    const QVariantList &r = l.front();
    const QString motivo = financeiro::MotivoChequeBloqueado(r[0].toString(), r[1].toString(), r[2].toString());
    if (!motivo.isEmpty()) {
        MsgErro(motivo + QStringLiteral("  Alteração negada."));
        EdCodBanco->setFocus();
        return false;
    }
    EdAgencia->setText(r[3].toString());
    MEdData->setText(r[4].toDate().toString(QStringLiteral("dd/MM/yy")));
    EdValor->setText(financeiro::TextoValor(financeiro::FixoDe(r[5])));
    TitularPJ(r[6].toString().trimmed() == QLatin1String("Sim"));
    EdTitular->setText(r[7].toString());
    MEdCNPJ_CPF->setText(r[8].toString());
    EdObs->setText(r[9].toString());
    return true;
}

void TFPAConfRCh::BtnAcrescClick()
{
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
    c.codVend = EdCodVend->text().trimmed().isEmpty() ? QVariant() : QVariant(EdCodVend->text().trimmed().toInt());
    c.vend = EdVend->text();
    c.tpj = ChBoxTPJ->isChecked();
    c.titular = EdTitular->text();
    c.cnpjCpf = semMascaraVazio(MEdCNPJ_CPF);
    c.obs = EdObs->text();
    c.pj = RBtnJuridica->isChecked();
    c.codCliente = EdCodCliente->text().trimmed().isEmpty() ? QVariant() : QVariant(EdCodCliente->text().trimmed().toInt());
    c.cliente = EdCliente->text();
    if (pagamento::AcrescentaCheque({DoPedido, CodConf, CodPed}, c) != pagamento::Resultado::Gravado)
        return;
    carregaGrade();
    ConfereAcerto(true);
    LimpaLancamento();
}

void TFPAConfRCh::BtnElimClick()
{
    const int linha = DBGrid1->currentRow();
    if (linha >= 0 && DBGrid1->item(linha, 0)) {
        const QString banco = DBGrid1->item(linha, 0)->text(), cheque = DBGrid1->item(linha, 2)->text(),
                      conta = DBGrid1->item(linha, 3)->text();
        if (MsgSimNao(QStringLiteral("Nº do Cheque : ") + cheque + QStringLiteral("\rTítular : ") + DBGrid1->item(linha, 7)->text()
                      + QStringLiteral("\rCliente : ") + EdCliente->text() + QStringLiteral("\r\rConfirma Exclusão ?"))) {
            pagamento::ExcluiCheque({DoPedido, CodConf, CodPed}, banco, cheque, conta);
            carregaGrade();
        }
    }
    BtnElim->setEnabled(DBGrid1->rowCount() > 0);
    ConfereAcerto(true);
}

} // namespace vx
