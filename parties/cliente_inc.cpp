/*
 * Inserts clients, with one form for legal persons and one for natural persons over a shared base
 * that does the checking and the saving. The document rule and the save both go through the same
 * duplicate lookup, which warns the user, empties the form and answers true. Lookup, insert and
 * re-read share the single client dataset of FModulePA, so each step replaces the query of the
 * step before and its row must be used first.
 */
#include "parties/cliente_inc.h"

#include "ui_TFCLPJInc.h"
#include "ui_TFClPFInc.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "parties/cliente_campos.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

ClienteInc::ClienteInc(QWidget *pai, bool pj) : ClienteForm(pai, pj)
{
}

bool ClienteInc::documentoValido()
{
    return !Duplicado();
}

bool ClienteInc::Duplicado()
{
    if (!cliente::AbreDuplicado(pessoaJuridica(), campoDocumento()->text()))
        return false;
    // The message reads the row that AbreDuplicado left open in the shared dataset, so nothing may
    // reopen that dataset between the two calls.
    MsgCuidado(cliente::MsgDuplicado(pessoaJuridica(), *FModulePA->IBDSCliente));
    LimpaCampos();
    return true;
}

void ClienteInc::BtnGravarClick()
{
    if (!BtnGravar->isEnabled() || !confereParaGravar())
        return;
    // Asked again at save time, since another station may have stored the number after the field
    // was left.
    if (Duplicado())
        return;

    db::DataSet *ds = FModulePA->IBDSCliente;
    ds->close();
    // Codigo = -1 serves to open an empty result that still has the columns append needs.
    ds->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = -1")});
    ds->open();
    ds->append();
    postaColunas(*ds);

    // The new client as the database holds it, found by the code the insert got back, so
    // that a client of the same name saved meanwhile at another station is not shown in
    // its place.
    const db::Campo &codigo = ds->campo(QStringLiteral("CODIGO"));
    if (!codigo.isNull()) {
        cliente::AbreCliente(codigo.asString(), pessoaJuridica() ? cliente::Tipo::Juridica : cliente::Tipo::Fisica);
    } else {
        // Without a code, the highest one of that name and kind is shown: of 12 and 40, descending
        // order puts 40 first.
        const QString nome = EdNome->text();
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Nome = :NOME"), QStringLiteral("and PJ = :PJ"),
                               QStringLiteral("order by Codigo desc")});
        ds->setParametro(QStringLiteral("NOME"), nome);
        ds->setParametro(QStringLiteral("PJ"), cliente::TextoPJ(pessoaJuridica()));
        ds->open();
    }
    if (!ds->isEmpty())
        MsgInformacao(cliente::MsgIncluido(pessoaJuridica(), *ds));
    LimpaCampos();
}

// ---------------------------------------------------------------------------------------

TFCLPJInc::TFCLPJInc(QWidget *pai) : ClienteInc(pai, true), ui(new Ui::TFCLPJInc)
{
    ui->setupUi(this);
    ligaCampos();
}

TFCLPJInc::~TFCLPJInc()
{
    delete ui;
}

TFClPFInc::TFClPFInc(QWidget *pai) : ClienteInc(pai, false), ui(new Ui::TFClPFInc)
{
    ui->setupUi(this);
    ligaCampos();
}

TFClPFInc::~TFClPFInc()
{
    delete ui;
}

} // namespace vx
