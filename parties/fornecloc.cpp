/*
 * Shows the suppliers of one kind for choosing and opens the matching insertion form. The switch
 * PessoaJuridica steers the extra condition, the form's name and the form opened, so the three
 * must agree. FornecLoc() hands out one shared instance, whose pointer is cleared when the list or
 * its dataset goes.
 */
#include "parties/fornecloc.h"

#include "ui_TFFornecLoc.h"

#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "parties/fornecinc.h"

#include <stdexcept>

namespace vx {

TFFornecLoc *FFornecLoc = nullptr;

TFFornecLoc::TFFornecLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFFornecLoc)
{
    ui->setupUi(this);
    // Checked first because the lines below dereference FModulePA for the dataset and its signal.
    if (!FModulePA)
        throw std::logic_error("TFFornecLoc made before the data modules");
    configuraLista(FModulePA->IBDSFornec,
                   {QStringLiteral("Fornec"), QStringLiteral("Nome"), QStringLiteral("Nome"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}, {QStringLiteral("ENDER")},
                    {QStringLiteral("COMP")}, {QStringLiteral("BAIRRO")}, {QStringLiteral("CIDADE")},
                    {QStringLiteral("UF")}, {QStringLiteral("CEP")}, {QStringLiteral("FONE")},
                    {QStringLiteral("FAX")}, {QStringLiteral("CEL")}, {QStringLiteral("EMAIL")},
                    {QStringLiteral("HP")}, {QStringLiteral("FANT")}, {QStringLiteral("CNPJ")},
                    {QStringLiteral("CGF")}, {QStringLiteral("CPF")}, {QStringLiteral("IDENT")},
                    {QStringLiteral("CONT1")}, {QStringLiteral("CONT2")},
                    {QStringLiteral("OBS"), QStringLiteral("Observação")}, {QStringLiteral("PJ")}});
    // A list lives as long as the dataset it shows: when the data modules go (the
    // database closed, or made anew), the list goes too and the run's pointer is cleared.
    connect(FModulePA->IBDSFornec, &QObject::destroyed, this, [this] {
        // The pointer is cleared at once, so FornecLoc() cannot hand out a list that is waiting
        // for deletion; deleteLater leaves the deletion to the event loop, outside the signal
        // being delivered.
        if (FFornecLoc == this)
            FFornecLoc = nullptr;
        deleteLater();
    });
}

TFFornecLoc::~TFFornecLoc()
{
    // Covers deletion by the parent too: the next FornecLoc() then makes a new list.
    if (FFornecLoc == this)
        FFornecLoc = nullptr;
    delete ui;
}

QStringList TFFornecLoc::condicoesExtras() const
{
    return {PessoaJuridica ? QStringLiteral("PJ = 'Sim'") : QStringLiteral("PJ = 'Não'")};
}

QString TFFornecLoc::formInclusao() const
{
    return PessoaJuridica ? QStringLiteral("TFFornecInc") : QStringLiteral("TFFornecFInc");
}

void TFFornecLoc::incluir()
{
    if (PessoaJuridica) {
        TFFornecInc f(this);
        ExecutaModal(f);
    } else {
        TFFornecFInc f(this);
        ExecutaModal(f);
    }
}

TFFornecLoc &FornecLoc(QWidget *pai)
{
    // pai counts only for the call that creates the list; later calls get the existing one with
    // its first parent.
    if (!FFornecLoc)
        FFornecLoc = new TFFornecLoc(pai);
    return *FFornecLoc;
}

} // namespace vx
