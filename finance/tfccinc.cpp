/*
 * Keeps the company's bank accounts in table CC, with the account number field driving the work.
 * Leaving that field reads a row through FModuleDoc->IBDSCC, accepts the number as a new account
 * or opens the lookup list on the same dataset. Leaving the bank code resolves it against Banco in
 * much the same way. Saving and deleting are handed to the cheques rules and end in a blank form.
 * The key as loaded is held apart from the fields, so that a deletion follows the stored row and
 * not later typing.
 */
#include "finance/tfccinc.h"

#include "ui_TFCCInc.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/resultado_regra.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "finance/ech_regras.h"
#include "finance/pag_campos.h"
#include "finance/rec_campos.h"
#include "finance/tfccloc.h"
#include "parties/bancoloc.h"
#include "parties/fornecfunc_campos.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

TFCCInc::TFCCInc(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFCCInc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("CC")});
    EdConta = ui->EdConta;
    EdCodBanco = ui->EdCodBanco;
    EdBanco = ui->EdBanco;
    EdAgencia = ui->EdAgencia;
    EdTitular = ui->EdTitular;
    BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir;
    BtnNovo = ui->BtnNovo;
    BtnAbandonar = ui->BtnAbandonar;
    for (QLineEdit *e : {EdConta, EdAgencia, EdTitular})
        fornecfunc::Maiusculas(e);
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    acaoSaida(EdConta, [this] { return EdContaExit(); });
    regraSaida(EdCodBanco, [this] { return reccampos::ConfereCodigoBanco(EdCodBanco); });
    acaoSaida(EdCodBanco, [this] { return EdCodBancoExit(); });
    // textEdited fires for typing but not for setText, so carrega can fill these fields without
    // enabling Gravar. EdConta is left out, since its number selects an account rather than
    // changing one.
    for (QLineEdit *e : {EdCodBanco, EdAgencia, EdTitular})
        connect(e, &QLineEdit::textEdited, this, [this] { BtnGravar->setEnabled(true); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { Limpa(false); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFCCInc::~TFCCInc()
{
    delete ui;
}

void TFCCInc::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // Clearing here and not in the constructor gives a blank form also when the same object is
    // shown again.
    Limpa(false);
}

void TFCCInc::Limpa(bool mantemConta)
{
    for (QLineEdit *e : {EdCodBanco, EdBanco, EdAgencia, EdTitular})
        e->clear();
    // With the loaded key empty, BtnExcluirClick has nothing to delete.
    contaCarregada_.clear();
    bancoCarregado_.clear();
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    if (mantemConta) {
        EdCodBanco->setFocus();
    } else {
        EdConta->clear();
        EdConta->setFocus();
    }
}

// Needs IBDSCC open on a row, which both paths of EdContaExit check first. The key is remembered
// here for a later deletion.
void TFCCInc::carrega()
{
    db::DataSet *ds = FModuleDoc->IBDSCC;
    EdConta->setText(ds->campo(QStringLiteral("CONTA")).asString());
    EdCodBanco->setText(ds->campo(QStringLiteral("CODBANCO")).asString());
    EdBanco->setText(ds->campo(QStringLiteral("BANCO")).asString());
    EdAgencia->setText(ds->campo(QStringLiteral("AGENCIA")).asString());
    EdTitular->setText(ds->campo(QStringLiteral("TITULAR")).asString());
    contaCarregada_ = EdConta->text();
    bancoCarregado_ = EdCodBanco->text();
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(true);
}

bool TFCCInc::EdContaExit()
{
    const QString conta = EdConta->text().trimmed();
    if (!conta.isEmpty()) {
        db::DataSet *ds = FModuleDoc->IBDSCC;
        ds->close();
        ds->limpaParametros();
        // Two banks may share an account number: with rows for 001 and 002 the order puts 001
        // first, and that is the row carrega shows.
        ds->setSql(QStringList{QStringLiteral("select * from CC"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Conta = :CONTA"), QStringLiteral("order by CodBanco")});
        ds->setParametro(QStringLiteral("CONTA"), conta);
        ds->open();
        if (!ds->isEmpty()) {
            carrega();
            return true;
        }
        if (MsgSimNao(QStringLiteral("Deseja incluir nova Conta Corrente?"))) {
            // A new account: the number stays and the focus goes on to the bank code.
            for (QLineEdit *e : {EdCodBanco, EdBanco, EdAgencia, EdTitular})
                e->clear();
            contaCarregada_.clear();
            bancoCarregado_.clear();
            BtnExcluir->setEnabled(false);
            return true;
        }
    }
    // Reached with a blank number or after No to a new account. The list works on this same
    // dataset, so the row picked there is the one carrega reads.
    db::DataSet *ds = FModuleDoc->IBDSCC;
    if (ExecutaModal(CcLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    carrega();
    return true;
}

bool TFCCInc::EdCodBancoExit()
{
    QString codigo = EdCodBanco->text().trimmed();
    db::DataSet *ds = FModuleDoc->IBDSBanco;
    if (!codigo.isEmpty()) {
        if (!ValidaInteiro(codigo, true))
            return false;
        // Codes are looked up padded to three digits, so a typed 1 is searched as 001.
        codigo = ZeroEsquerda(codigo, 3);
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Banco"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO")});
        ds->setParametro(QStringLiteral("CODIGO"), codigo);
        ds->open();
    }
    // A blank code goes straight to the list, because no query was run and the dataset may still
    // hold an earlier one. An unknown code opens the list too.
    if (codigo.isEmpty() || ds->isEmpty()) {
        if (ExecutaModal(BancoLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    // The code is written back from the row, which replaces a short entry or fills in the one
    // picked.
    EdCodBanco->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdBanco->setText(ds->campo(QStringLiteral("BANCO")).asString());
    return true;
}

void TFCCInc::BtnGravarClick()
{
    // The account was named when its number was left; the bank code is checked again.
    if (EdConta->text().trimmed().isEmpty() || !confereRegras())
        return;
    MostraResultado(cheques::GravaCC({EdConta->text(), EdCodBanco->text(), EdBanco->text(), EdAgencia->text(), EdTitular->text()}));
    Limpa(false);
}

void TFCCInc::BtnExcluirClick()
{
    // A loaded key exists only after carrega, so an account still being added is not offered for
    // deletion. Declining also clears the form.
    if (!contaCarregada_.isEmpty()
        && MsgSimNao(QStringLiteral("Nº Conta : ") + contaCarregada_ + QStringLiteral("\rNº Banco : ") + bancoCarregado_
                     + QStringLiteral("\rBanco : ") + EdBanco->text() + QStringLiteral("\r\rConfirma Exclusão ?")))
        MostraResultado(cheques::ExcluiCC(contaCarregada_, bancoCarregado_));
    Limpa(false);
}

} // namespace vx
