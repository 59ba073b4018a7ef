/*
 * Lets the user pick one stored order from a list. The constructor hands the base class the orders
 * dataset with its table, sort and columns, condicoesExtras narrows it to orders with or without
 * grid, and EscolhePedido runs the dialog and tells whether an order was chosen.
 */
#include "sales/pedido_loc.h"

#include "ui_TFPAPedLoc.h"

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"

#include <stdexcept>

namespace vx {

TFPAPedLoc::TFPAPedLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFPAPedLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFPAPedLoc made before the data modules");
    configuraLista(FModulePA->IBDSPAPed,
                   {QStringLiteral("PAPed"), QStringLiteral("Cliente"), QStringLiteral("Cliente, DtPedido desc"),
                    {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("DTPEDIDO")}, {QStringLiteral("CODCLIENTE"), QStringLiteral("Cód.")},
                    {QStringLiteral("CLIENTE")}, {QStringLiteral("PJ")}, {QStringLiteral("CODVEND"), QStringLiteral("Cód.")},
                    {QStringLiteral("VEND"), QStringLiteral("Vendedor")}, {QStringLiteral("VRBRUTO")}, {QStringLiteral("VRLIQ")},
                    {QStringLiteral("DESC1"), QStringLiteral("Desc. (%)")}, {QStringLiteral("DESC2"), QStringLiteral("Desc. (%)")}});
}

TFPAPedLoc::~TFPAPedLoc()
{
    delete ui;
}

QStringList TFPAPedLoc::condicoesExtras() const
{
    // ComGrade is read at the time of the call, so it must be set before the dialog runs, as
    // EscolhePedido does.
    return {ComGrade ? QStringLiteral("Grade = 'Sim'") : QStringLiteral("Grade <> 'Sim'")};
}

bool EscolhePedido(bool comGrade, QWidget *pai)
{
    TFPAPedLoc l(pai);
    l.ComGrade = comGrade;
    // FModulePA can't be null here: the dialog's constructor would have thrown.
    db::DataSet *ds = FModulePA->IBDSPAPed;
    return ExecutaModal(l) == FormLoc::Escolhido && ds->active() && !ds->isEmpty();
}

} // namespace vx
