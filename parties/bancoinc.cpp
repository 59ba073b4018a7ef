/*
 * Shows one bank at a time and writes it back through the shared dataset FModuleDoc->IBDSBanco.
 * Leaving the code field queries that code: a hit fills the fields, a miss offers a new bank or
 * the lookup list, which works on the same dataset. carregada_ keeps the row as it was loaded and
 * goes to InsModDel when saving, after the query has been run again for that single code. Saving
 * and deleting both end by blanking the form.
 */
#include "parties/bancoinc.h"

#include "ui_TFBancoInc.h"

#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/bancoloc.h"
#include "parties/fornecfunc_campos.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

TFBancoInc::TFBancoInc(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFBancoInc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("BANCO")});
    EdCodigo = ui->EdCodigo;
    EdBanco = ui->EdBanco;
    BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir;
    BtnAbandonar = ui->BtnAbandonar;
    fornecfunc::Maiusculas(EdBanco);
    defineBotaoAbandonar(BtnAbandonar);
    // The bank number is made of digits only (a sign would give no bank number), shown
    // with three; leaving it loads the bank.
    regraSaida(EdCodigo, [this] {
        const QString codigo = EdCodigo->text().trimmed();
        // An empty code is let through here, because EdCodigoExit answers it with the bank list.
        if (codigo.isEmpty())
            return true;
        if (!ValidaInteiro(codigo, true) || !SoDigitos(codigo, true))
            return false;
        // 7 becomes 007, the same padding that BtnGravarClick gives to the key it stores.
        EdCodigo->setText(ZeroEsquerda(codigo, 3));
        return true;
    });
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    EdCodigo->installEventFilter(this);
    // textChanged fires for setText too, so a bank filled in by carrega() also enables BtnGravar
    // when its name differs from the one shown before.
    connect(EdBanco, &QLineEdit::textChanged, this, [this] { EdBancoChange(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFBancoInc::~TFBancoInc()
{
    delete ui;
}

void TFBancoInc::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

// Every event still goes on to FormBase, whose answer decides whether the field receives it.
bool TFBancoInc::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdCodigo && fornecfunc::EntradaDoUsuario(evento))
        EdCodigoEnter();
    return FormBase::eventFilter(objeto, evento);
}

void TFBancoInc::FormShow()
{
    LimpaCampos();
}

void TFBancoInc::LimpaCampos()
{
    // The code goes first: clearing the name fires EdBancoChange, which then finds no code and
    // does not enable BtnGravar.
    EdCodigo->clear();
    EdBanco->clear();
    carregada_.limpa();
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    EdCodigo->setFocus();
}

void TFBancoInc::EdCodigoEnter()
{
    if (EdCodigo->text().trimmed().isEmpty()) {
        BtnGravar->setEnabled(false);
        BtnExcluir->setEnabled(false);
    }
}

void TFBancoInc::EdBancoChange()
{
    if (!EdCodigo->text().trimmed().isEmpty())
        BtnGravar->setEnabled(true);
}

// Leaves the dataset open on the rows of this code that are not marked deleted, so an empty result
// means unregistered or deleted. The SQL is set on each call because the lookup list uses the same
// dataset.
void TFBancoInc::selecionaCodigo(const QString &codigo)
{
    db::DataSet *ds = FModuleDoc->IBDSBanco;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Banco"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = :CODIGO")});
    ds->setParametro(QStringLiteral("CODIGO"), codigo);
    ds->open();
}

// Needs a current row, which both callers check first. The code is set before the name so that
// EdBancoChange already sees it.
void TFBancoInc::carrega()
{
    db::DataSet *ds = FModuleDoc->IBDSBanco;
    EdCodigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdBanco->setText(ds->campo(QStringLiteral("BANCO")).asString());
    carregada_ = LinhaCarregada::de(*ds);
    BtnExcluir->setEnabled(true);
}

bool TFBancoInc::escolheNaLista()
{
    db::DataSet *ds = FModuleDoc->IBDSBanco;
    // The list leaves its choice as the current row of IBDSBanco, so a closed or empty dataset
    // counts as no choice. EdCodigoExit returns this result as its own.
    if (ExecutaModal(BancoLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    carrega();
    return true;
}

bool TFBancoInc::EdCodigoExit()
{
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty())
        return escolheNaLista();
    selecionaCodigo(codigo);
    if (!FModuleDoc->IBDSBanco->isEmpty()) {
        carrega();
        return true;
    }
    if (MsgSimNao(QStringLiteral("Deseja incluir novo Banco"))) {
        EdBanco->clear();
        // Marks the bank as new. The typed code stays in its field, and there is nothing to delete
        // yet.
        carregada_ = LinhaCarregada::nenhuma();
        BtnExcluir->setEnabled(false);
        return true;
    }
    // Declining the new bank leads to the list, just as an empty code does.
    return escolheNaLista();
}

void TFBancoInc::BtnGravarClick()
{
    if (EdBanco->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado nome do Banco."));
        EdBanco->setFocus();
        return;
    }
    // Only a bank number that its field's rule accepted (a click does not wait for it).
    const QString digitado = EdCodigo->text().trimmed();
    if (digitado.isEmpty() || !SoDigitos(digitado, false)) {
        EdCodigo->setFocus();
        return;
    }
    // With 33 typed, 033 is both the key searched and the value stored.
    const QString codigo = ZeroEsquerda(digitado, 3);
    db::DataSet *ds = FModuleDoc->IBDSBanco;
    // The row of that number alone: edited when it is there, appended otherwise.
    selecionaCodigo(codigo);
    // On false nothing is posted, yet the form is blanked all the same.
    if (InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("A"), carregada_)) {
        ds->campo(QStringLiteral("CODIGO")).setAsString(codigo);
        ds->campo(QStringLiteral("BANCO")).setAsString(EdBanco->text());
        ds->post();
    }
    LimpaCampos();
}

void TFBancoInc::BtnExcluirClick()
{
    db::DataSet *ds = FModuleDoc->IBDSBanco;
    if (ds->active() && !ds->isEmpty()) {
        // Taken from the dataset row, not from EdCodigo, and copied before selecionaCodigo closes
        // that dataset.
        const QString codigo = ds->campo(QStringLiteral("CODIGO")).asString();
        if (MsgSimNao(QStringLiteral("Banco : ") + ds->campo(QStringLiteral("BANCO")).asString()
                      + QStringLiteral("\r\rConfirma Exclusão ?"))) {
            selecionaCodigo(codigo);
            InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"));
        }
    }
    LimpaCampos();
}

} // namespace vx
