/*
 * Shows the employees not deleted in one shared list and finds salespeople by code. FuncLoc()
 * makes the list on first use; BuscaVendedor() tries the code directly and falls back to the list.
 * Both work on FModulePA->IBDSFuncion, so the employee found or chosen is that dataset's current
 * row.
 */
#include "parties/funcloc.h"

#include "ui_TFFuncLoc.h"

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"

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
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}, {QStringLiteral("REDUZ")},
                    {QStringLiteral("CIDADE")}, {QStringLiteral("UF")}, {QStringLiteral("CEP")},
                    {QStringLiteral("DTADM")}, {QStringLiteral("DTDEM")},
                    {QStringLiteral("OBS"), QStringLiteral("Observação")}});
    // A list lives as long as the dataset it shows: when the data modules go (the
    // database closed, or made anew), the list goes too and the run's pointer is cleared.
    connect(FModulePA->IBDSFuncion, &QObject::destroyed, this, [this] {
        if (FFuncLoc == this)
            FFuncLoc = nullptr;
        // The pointer is cleared at once, so the next FuncLoc() builds a new list, while the
        // deletion waits until this slot has returned.
        deleteLater();
    });
}

TFFuncLoc::~TFFuncLoc()
{
    // A parent widget may delete the list; clearing the pointer keeps FuncLoc() from returning a
    // dead object.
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

TFFuncLoc &FuncLoc(QWidget *pai)
{
    // Only the first call's pai becomes the parent; later calls get the existing list, whatever
    // they pass.
    if (!FFuncLoc)
        FFuncLoc = new TFFuncLoc(pai);
    return *FFuncLoc;
}

bool BuscaVendedor(const QString &codigo, QWidget *pai)
{
    db::DataSet *ds = FModulePA->IBDSFuncion;
    const QString t = codigo.trimmed();
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Funcion"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and Cargo = 'Vendedor(a)'")});
        ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(t));
        ds->open();
        if (!ds->isEmpty())
            return true;
    }
    // Reached with no code or one that matches no salesperson: code 12 held by an employee of
    // another role also opens the list.
    TFFuncLoc &loc = FuncLoc(pai);
    loc.SoVendedor = true;
    return ExecutaModal(loc) == FormLoc::Escolhido && ds->active() && !ds->isEmpty();
}

} // namespace vx
