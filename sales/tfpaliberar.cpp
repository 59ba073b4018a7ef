/*
 * Asks for a user name and password in a modal dialog and accepts only when they match a stored
 * row. The name is looked for first among the VUsuario rows whose Flag is not 3; when none
 * matches, the Senha table is tried, and there the row must also carry the full-access mark.
 * Either path leaves a stored and a typed password in enciphered form, compared once at the end.
 * LiberaVenda is the way in: it warns, passes over the dialog when Administrador is set, and
 * otherwise turns the dialog's outcome into a text.
 */
#include "sales/tfpaliberar.h"

#include "ui_TFPALiberar.h"

#include "core/acesso/acesso.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/ui/modal.h"
#include "core/usecundaria_dados.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

TFPALiberar::TFPALiberar(QWidget *pai, const QString &sufixo)
    : FormBase(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(new Ui::TFPALiberar), sufixo_(sufixo)
{
    ui->setupUi(this);
    EdUsuario = ui->EdUsuario;
    MEdSenha = ui->MEdSenha;
    BtnConfirmar = ui->BtnConfirmar;
    BtnCancelar = ui->BtnCancelar;
    setFixedSize(222, 171);
    CaixaAlta(EdUsuario);
    defineBotaoAbandonar(BtnCancelar);
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

TFPALiberar::~TFPALiberar()
{
    delete ui;
}

// The fields are emptied at each showing, so a dialog shown again does not keep the earlier name
// and password.
void TFPALiberar::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFPALiberar::FormShow()
{
    setWindowTitle(QStringLiteral("Liberar Venda - ") + sufixo_);
    EdUsuario->clear();
    MEdSenha->clear();
    EdUsuario->setFocus();
}

void TFPALiberar::BtnConfirmarClick()
{
    const QString usuario = EdUsuario->text().trimmed();
    if (usuario.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o usuário"));
        EdUsuario->setFocus();
        return;
    }
    // Unlike the name, the password is not trimmed: a space at either end is part of it.
    const QString senha = MEdSenha->text();
    if (senha.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado a senha"));
        MEdSenha->setFocus();
        return;
    }

    // A release user first.
    db::DataSet *vu = FModulePA->IBDSVUsuario;
    // The data set belongs to the module and may still hold an earlier query, so it is closed and
    // its parameters dropped before the new text is set.
    vu->close();
    vu->limpaParametros();
    vu->setSql(QStringList{QStringLiteral("select * from VUsuario"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Usuario = :USUARIO")});
    vu->setParametro(QStringLiteral("USUARIO"), CifraNomeLiberacao(usuario));
    vu->open();
    QString senhaGuardada, senhaDigitada;
    if (!vu->isEmpty()) {
        senhaGuardada = vu->campo(QStringLiteral("Senha")).asString();
        senhaDigitada = CifraSenhaLiberacao(senha, usuario);
    } else {
        // Else a program user with full access.
        db::DataSet &mv = *FModule->IBDSMaiorValor;
        mv.close();
        mv.limpaParametros();
        mv.setSql(QStringList{QStringLiteral("select * from Senha"), QStringLiteral("where Usuario = :USUARIO")});
        mv.setParametro(QStringLiteral("USUARIO"), CifraNomeUsuario(usuario));
        mv.open();
        if (mv.isEmpty()) {
            mv.close();
            MsgErro(QStringLiteral("O Usuário não está cadastrado."));
            EdUsuario->setFocus();
            return;
        }
        // The mark is worked out from the row's own Codigo, so there is no single text to compare
        // with. Both fields are read before the close below, which ends access to the row.
        const bool total = mv.campo(QStringLiteral("Acesso")).asString()
                           == MarcaAcessoTotal(mv.campo(QStringLiteral("Codigo")).asLargeInt());
        senhaGuardada = mv.campo(QStringLiteral("Senha")).asString();
        mv.close();
        if (!total) {
            MsgErro(QStringLiteral("O Usuário não tem permissão para liberar venda."));
            EdUsuario->setFocus();
            return;
        }
        senhaDigitada = CifraSenhaUsuario(senha);
    }
    if (senhaDigitada != senhaGuardada) {
        MsgErro(QStringLiteral("Senha incorreta, tente novamente."));
        MEdSenha->setFocus();
        return;
    }
    accept();
}

QString LiberaVenda()
{
    QString resultado;
    MsgCuidado(QStringLiteral("Valor de venda informado está diferente do valor cadastrado\r\rVenda necessita de liberação !!!"));
    if (Administrador)
        return UsuarioAtual;
    // The dialog lives until the function returns, so the typed name can still be read after it
    // has closed.
    TFPALiberar dialogo(nullptr, QStringLiteral("Item"));
    if (ExecutaModal(dialogo) == QDialog::Accepted)
        resultado = dialogo.EdUsuario->text();
    else
        resultado = QString::fromUtf8(VendaCancelada);
    return resultado;
}

} // namespace vx
