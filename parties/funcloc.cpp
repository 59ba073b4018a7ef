#include "parties/funcloc.h"

#include "ui_TFFuncLoc.h"

#include "core/modulos/modulos.h"

#include <stdexcept>

namespace vx {

TFFuncLoc *FFuncLoc = nullptr;

TFFuncLoc::TFFuncLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFFuncLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFFuncLoc made before the data modules");
    configuraLista(FModulePA->IBDSFuncion,
                   {QStringLiteral("Funcion"), QStringLiteral("Nome"), QStringLiteral("Nome"), {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}, {QStringLiteral("REDUZ")}, {QStringLiteral("CIDADE")}, {QStringLiteral("UF")}, {QStringLiteral("CEP")}, {QStringLiteral("DTADM")}, {QStringLiteral("DTDEM")}, {QStringLiteral("OBS"), QStringLiteral("Observação")}});
}

TFFuncLoc::~TFFuncLoc()
{
    if (FFuncLoc == this)
        FFuncLoc = nullptr;
    delete ui;
}

QStringList TFFuncLoc::condicoesExtras() const
{
    if (SoVendedor)
        return {QStringLiteral("Cargo = 'Vendedor(a)'")};
    return {};
}

TFFuncLoc &funcLoc(QWidget *pai)
{
    if (!FFuncLoc)
        FFuncLoc = new TFFuncLoc(pai);
    return *FFuncLoc;
}

} // namespace vx
