/*
 * Adapts the shared lookup form to clients, with PessoaJuridica as the one switch behind its
 * variable parts. The search class and the insertion form's class name are both worked out from
 * that switch at each call, so nothing has to be refreshed when it changes. Insertion goes through
 * the form registry by class name, which keeps this list independent of the insertion forms'
 * types.
 */
#include "parties/loc/tfclloc.h"

#include "ui_TFClLoc.h"

#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"

#include <QDialog>
#include <QPointer>

#include <stdexcept>

namespace vx {

TFClLoc *FClLoc = nullptr;

TFClLoc::TFClLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFClLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFClLoc made before the data modules");
    configuraLista(FModulePA->IBDSCliente,
                   {QStringLiteral("Cliente"), QStringLiteral("Nome"), QStringLiteral("Nome"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}, {QStringLiteral("ENDER")},
                    {QStringLiteral("COMP")}, {QStringLiteral("BAIRRO")}, {QStringLiteral("CIDADE")},
                    {QStringLiteral("UF")}, {QStringLiteral("CEP")}, {QStringLiteral("FONE")},
                    {QStringLiteral("FAX")}, {QStringLiteral("OBS"), QStringLiteral("Obs")},
                    {QStringLiteral("CODVEND"), QStringLiteral("Cód.Vend.")}, {QStringLiteral("VEND")},
                    {QStringLiteral("LIMITE")}, {QStringLiteral("PJ")}});
}

TFClLoc::~TFClLoc()
{
    if (FClLoc == this)
        FClLoc = nullptr;
    delete ui;
}

QString TFClLoc::classeInclusao() const
{
    return PessoaJuridica ? QStringLiteral("TFCLPJInc") : QStringLiteral("TFClPFInc");
}

QStringList TFClLoc::condicoesExtras() const
{
    // Built from classeBusca() so that filter and search class agree: with PessoaJuridica false
    // this gives PJ = 'Não'.
    return {QStringLiteral("PJ = '%1'").arg(classeBusca().valor)};
}

FormLoc::ClasseLoc TFClLoc::classeBusca() const
{
    return {QStringLiteral("PJ"), PessoaJuridica ? QStringLiteral("Sim") : QStringLiteral("Não")};
}

void TFClLoc::showEvent(QShowEvent *e)
{
    // The insertion forms come with the clients' register; until it is there the button
    // does nothing and says so by being disabled.
    BtnIncluir->setEnabled(FormRegistrado(classeInclusao()));
    FormLoc::showEvent(e);
}

void TFClLoc::incluir()
{
    const QString classe = classeInclusao();
    switch (TipoRegistroDoForm(classe)) {
    case TipoRegistro::Form: {
        // If the dialog is destroyed during its modal run, the QPointer turns null and the guard's
        // delete does nothing; otherwise the guard frees it on every way out.
        QPointer<QDialog> f = FabricaDoForm(classe)(this, AjustesAbertura{});
        if (!f)
            return;
        struct Libera {
            QPointer<QDialog> &f;
            ~Libera() { delete f.data(); }
        } libera{f};
        ExecutaModal(*f);
        break;
    }
    // A single-instance form is only run here, not deleted, unlike the one made by the factory
    // above.
    case TipoRegistro::Unico:
        if (QDialog *f = InstanciaDoForm(classe)())
            ExecutaModal(*f);
        break;
    case TipoRegistro::Execucao:
        ExecucaoDoForm(classe)(this, AjustesAbertura{});
        break;
    case TipoRegistro::Nenhum:
        break;
    }
}

} // namespace vx
