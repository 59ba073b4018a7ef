/*
 * Loads a registered client by code, then saves its changes or deletes it, for companies and
 * persons alike. Leaving the code field loads the row; nomeCarregado_ and carregada_ keep what was
 * read, for the delete question and for InsModDel. Going back to the code, saving or answering the
 * delete question blanks the form.
 */
#include "parties/cliente_alt.h"

#include "ui_TFCLPJAlt.h"
#include "ui_TFClPFAlt.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/cliente_campos.h"
#include "parties/loc/tfclloc.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace vx {

ClienteAlt::ClienteAlt(QWidget *pai, bool pj) : ClienteForm(pai, pj)
{
}

ClienteAlt::~ClienteAlt()
{
    // Qt would drop this connection only in ~QObject. Until then, a focus change raised while the
    // widgets are torn down could call focoMudou on a partly destroyed form.
    disconnect(qApp, nullptr, this, nullptr);
}

void ClienteAlt::ligaAlteracao()
{
    EdCodigo = findChild<QLineEdit *>(QStringLiteral("EdCodigo"));
    PnlDados = findChild<QWidget *>(QStringLiteral("PnlDados"));
    BtnExcluir = findChild<QPushButton *>(QStringLiteral("BtnExcluir"));
    if (!EdCodigo || !PnlDados || !BtnExcluir)
        throw std::logic_error("client alteration form without EdCodigo, PnlDados or BtnExcluir");
    // The code only picks the client: typing it is no change to save.
    ignoraMudanca(EdCodigo);
    // The client is loaded as the focus goes on from the code into the data panel.
    acaoSaida(EdCodigo, [this] { return PnlDadosEnter(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(qApp, &QApplication::focusChanged, this, &ClienteAlt::focoMudou);
}

QWidget *ClienteAlt::campoInicial() const
{
    return EdCodigo;
}

void ClienteAlt::FormShow()
{
    // The client list may not exist yet; when it does, it is switched to this form's kind of
    // client before the form is shown.
    if (FClLoc)
        FClLoc->PessoaJuridica = pessoaJuridica();
    ClienteForm::FormShow();
}

void ClienteAlt::LimpaCampos()
{
    // A focus change raised while the fields are cleared would reach focoMudou, which could call
    // LimpaCampos again; this flag stops that.
    limpando_ = true;
    nomeCarregado_.clear();
    carregada_.limpa();
    BtnExcluir->setEnabled(false);
    ClienteForm::LimpaCampos();
    limpando_ = false;
}

void ClienteAlt::focoMudou(QWidget *antigo, QWidget *novo)
{
    // A null widget means the focus entered or left the application, so coming back from another
    // program does not discard the loaded client.
    if (limpando_ || !isVisible() || !antigo || !novo)
        return;
    // Moves to or from another window, such as a message, are ignored, and so is a signal already
    // overtaken by a later focus change.
    if (antigo->window() != this || novo->window() != this || QApplication::focusWidget() != novo)
        return;
    if (novo == EdCodigo) {
        // Back at the code: the loaded client and every unsaved change are discarded.
        LimpaCampos();
        return;
    }
    QLineEdit *doc = campoDocumento();
    if (antigo == doc && novo == BtnAbandonar && !SoMascara(doc)) {
        // Here the check digits are verified even on the way to "&Abandonar" (Esc still
        // leaves the form).
        const bool valido = pessoaJuridica() ? ValidaCNPJ(doc->text(), true) : ValidaCPF(doc->text(), true);
        if (!valido)
            doc->setFocus(Qt::TabFocusReason);
    }
}

bool ClienteAlt::PnlDadosEnter()
{
    const bool pj = pessoaJuridica();
    const QString codigo = EdCodigo->text().trimmed();
    bool achou = false;
    if (!codigo.isEmpty()) {
        // Text that is not a number blanks the form without opening the list; an empty or unknown
        // code goes on to the list.
        if (!ValidaInteiro(codigo, true)) {
            LimpaCampos();
            return false;
        }
        achou = cliente::AbreCliente(codigo, pj ? cliente::Tipo::Juridica : cliente::Tipo::Fisica);
    }
    if (!achou && !cliente::EscolheCliente(pj, this)) {
        LimpaCampos();
        return false;
    }
    db::DataSet *ds = FModulePA->IBDSCliente;
    // Written back because the client picked in the list may have another code than the one typed.
    EdCodigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nomeCarregado_ = ds->campo(QStringLiteral("NOME")).asString();
    carregada_ = LinhaCarregada::de(*ds);
    carregaColunas(*ds);
    marcaMudanca();
    BtnExcluir->setEnabled(true);
    return true;
}

// Only sets the query and its parameters, without calling open. PJ is part of the condition, so a
// person's code finds nothing in the company form.
void ClienteAlt::reabreCliente()
{
    db::DataSet *ds = FModulePA->IBDSCliente;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and PJ = :PJ"), QStringLiteral("and Codigo = :CODIGO")});
    ds->setParametro(QStringLiteral("PJ"), cliente::TextoPJ(pessoaJuridica()));
    ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(EdCodigo->text().trimmed()));
}

void ClienteAlt::BtnGravarClick()
{
    const QString codigo = EdCodigo->text().trimmed();
    // confereParaGravar comes last, so the fields are checked only when saving is possible and a
    // code is present.
    if (!BtnGravar->isEnabled() || codigo.isEmpty() || !confereParaGravar())
        return;
    db::DataSet *ds = FModulePA->IBDSCliente;
    reabreCliente();
    // On false nothing is posted and the typed changes are cleared with the form.
    if (!InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("M"), carregada_)) {
        LimpaCampos();
        return;
    }
    // Must precede LimpaCampos, which empties the fields that supply the new values.
    postaColunas(*ds);
    LimpaCampos();
}

void ClienteAlt::BtnExcluirClick()
{
    const QString codigo = EdCodigo->text().trimmed();
    if (!BtnExcluir->isEnabled() || codigo.isEmpty())
        return;
    // Uses the name as loaded, so an unsaved edit of the name does not change which client the
    // question mentions. Answering no also blanks the form.
    if (MsgSimNao(QStringLiteral("Cliente : ") + nomeCarregado_ + QStringLiteral("\r\rConfirma Exclusão ?"))) {
        reabreCliente();
        InsModDel(FModulePA->IBDSCliente, QStringLiteral("Codigo"), codigo, QStringLiteral("D"), carregada_);
    }
    LimpaCampos();
}

// ---------------------------------------------------------------------------------------

TFCLPJAlt::TFCLPJAlt(QWidget *pai) : ClienteAlt(pai, true), ui(new Ui::TFCLPJAlt)
{
    ui->setupUi(this);
    ligaCampos();
    // Needs the widgets made by setupUi and throws when the code field, data panel or delete
    // button is missing.
    ligaAlteracao();
}

TFCLPJAlt::~TFCLPJAlt()
{
    delete ui;
}

TFClPFAlt::TFClPFAlt(QWidget *pai) : ClienteAlt(pai, false), ui(new Ui::TFClPFAlt)
{
    ui->setupUi(this);
    ligaCampos();
    ligaAlteracao();
}

TFClPFAlt::~TFClPFAlt()
{
    // Frees only the struct of pointers; the widgets are children of the form and go with it.
    delete ui;
}

} // namespace vx
