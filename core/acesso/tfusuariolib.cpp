/*
 * Keeps the list of release users: saving adds a name or changes its password, and deleting takes
 * it out. Both buttons first check the typed fields, then call localiza, which reopens one shared
 * dataset on the row of the name; the edit, append or delete that follows acts on what that search
 * left open, so nothing may reopen the dataset in between. FormShow blanks the fields when the
 * form appears and again after each completed operation.
 */
#include "core/acesso/tfusuariolib.h"

#include "ui_TFUsuarioLib.h"

#include "core/acesso/acesso.h"
#include "core/acesso/campos_senha.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/usecundaria.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace vx {

namespace {

// The dataset belongs to FModulePA, which must exist before this form searches or saves; the form
// only borrows the pointer.
db::DataSet *liberadores()
{
    return FModulePA->IBDSVUsuario;
}

} // namespace

TFUsuarioLib::TFUsuarioLib(QWidget *pai) : FormBase(pai), ui(new Ui::TFUsuarioLib)
{
    ui->setupUi(this);
    CaixaAlta(ui->Edit1);
    defineBotaoAbandonar(ui->BotaoAbandonar);
    connect(ui->BotaoAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BotaoGravar, &QPushButton::clicked, this, &TFUsuarioLib::BotaoGravarClick);
    connect(ui->BotaoExcluir, &QPushButton::clicked, this, &TFUsuarioLib::BotaoExcluirClick);
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TFUsuarioLib::Edit1Change);
    // This signal reports focus changes of the whole application, so focoMudou also runs for
    // widgets outside this form.
    connect(qApp, &QApplication::focusChanged, this, &TFUsuarioLib::focoMudou);
    acaoSaida(ui->Edit1, [this] { return Edit1Exit(); });
}

TFUsuarioLib::~TFUsuarioLib()
{
    // Must come before ui is deleted: destroying the widgets can move the focus, and focoMudou
    // would then read ui after it is gone.
    disconnect(qApp, nullptr, this, nullptr);
    delete ui;
}

QLineEdit *TFUsuarioLib::Edit1() const { return ui->Edit1; }
QLineEdit *TFUsuarioLib::MaskEdit1() const { return ui->MaskEdit1; }
QLineEdit *TFUsuarioLib::MaskEdit2() const { return ui->MaskEdit2; }
QPushButton *TFUsuarioLib::BotaoGravar() const { return ui->BotaoGravar; }
QPushButton *TFUsuarioLib::BotaoAbandonar() const { return ui->BotaoAbandonar; }
QPushButton *TFUsuarioLib::BotaoExcluir() const { return ui->BotaoExcluir; }

void TFUsuarioLib::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFUsuarioLib::FormShow()
{
    ui->Edit1->clear();
    ui->MaskEdit1->clear();
    ui->MaskEdit2->clear();
    ui->Edit1->setFocus();
}

void TFUsuarioLib::Edit1Change()
{
    // setText emits textChanged again and re-enters this slot; the second pass finds the text
    // already trimmed and stops there.
    const QString t = ui->Edit1->text();
    if (t.trimmed() != t)
        ui->Edit1->setText(t.trimmed());
}

bool TFUsuarioLib::localiza(const QString &nome)
{
    // The search compares enciphered names, so the name is brought to the same form that saving
    // uses: " ana " and "ANA" look for the same row.
    const QString maiusculo = nome.trimmed().toUpper();
    db::DataSet *ds = liberadores();
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from VUsuario"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Usuario = :USUARIO")});
    ds->setParametro(QStringLiteral("USUARIO"), CifraNomeLiberacao(maiusculo));
    ds->open();
    return !ds->isEmpty();
}

bool TFUsuarioLib::Edit1Exit()
{
    // Leaving the name empty closes the form instead of asking about a new user.
    if (ui->Edit1->text().trimmed().isEmpty()) {
        reject();
        return true;
    }
    ui->Edit1->setText(ui->Edit1->text().trimmed());
    if (localiza(ui->Edit1->text()))
        return true;
    // False is returned only when the question about an unknown name is answered no; the row
    // itself is not created here but on saving.
    return MsgSimNao(QStringLiteral("O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?"));
}

void TFUsuarioLib::focoMudou(QWidget *antigo, QWidget *novo)
{
    acesso::FocoMudou(this, {ui->Edit1, ui->MaskEdit1, ui->MaskEdit2, ui->BotaoAbandonar}, antigo, novo);
}

void TFUsuarioLib::BotaoGravarClick()
{
    // Blanks around the password are dropped with those around the name.
    const QString nome = ui->Edit1->text().trimmed().toUpper();
    // Password and confirmation are compared with regard to case, after trimming.
    const QString senha = ui->MaskEdit1->text().trimmed();
    const QString confirmacao = ui->MaskEdit2->text().trimmed();
    if (nome.isEmpty()) {
        MsgErro(QStringLiteral("Usuário não informado."));
        ui->Edit1->setFocus();
        return;
    }
    if (senha.isEmpty()) {
        MsgErro(QStringLiteral("Senha não informado."));
        ui->MaskEdit1->setFocus();
        return;
    }
    if (senha != confirmacao) {
        MsgErro(QStringLiteral("Confirmação da senha incorreta."));
        ui->MaskEdit1->setFocus();
        return;
    }

    db::DataSet *ds = liberadores();
    try {
        if (localiza(nome)) {
            ds->edit();
        } else {
            ds->append();
            // Only a new row receives the name; an existing one was found by it and needs just the
            // new password.
            ds->campo(QStringLiteral("USUARIO")).setAsString(CifraNomeLiberacao(nome));
        }
        ds->campo(QStringLiteral("SENHA")).setAsString(CifraSenhaLiberacao(senha, nome));
        ds->post();
    } catch (...) {
        // A failure inside localiza comes before edit or append, so there may be no edit to
        // cancel. The exception goes on to the caller, and the typed fields stay as they were
        // because FormShow is skipped.
        if (ds->emEdicao())
            ds->cancel();
        throw;
    }
    FormShow();
}

void TFUsuarioLib::BotaoExcluirClick()
{
    const QString nome = ui->Edit1->text().trimmed().toUpper();
    if (nome.isEmpty()) {
        MsgErro(QStringLiteral("Usuário não informado."));
        ui->Edit1->setFocus();
        return;
    }
    if (!localiza(nome)) {
        MsgErro(QStringLiteral("Usuário não cadastrado.  Exclusão cancelada."));
        ui->Edit1->setFocus();
        return;
    }
    if (MsgSimNao(QStringLiteral("Confirma Exclusão do usuário \"") + nome + QStringLiteral("\" ?")))
        liberadores()->deleteRecord();
    // Reached after a no as well, so declining the deletion also clears the form.
    FormShow();
}

} // namespace vx
