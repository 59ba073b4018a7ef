#include "finance/tfpagloc.h"

#include "ui_TFPagLoc.h"

#include "core/modulos/modulos.h"

#include <stdexcept>

namespace vx {

TFPagLoc *FPagLoc = nullptr;

TFPagLoc::TFPagLoc(QWidget *pai)
    : FormLoc(pai), ui(new Ui::TFPagLoc)
{
    ui->setupUi(this);
    if (!FModuleDoc)
        throw std::logic_error("TFPagLoc made before the data modules");
    QList<ColunaGrade> colunas;
    for (const char *c : {"CODIGO", "CODFORNEC", "FORNEC", "TIPO", "DTVENC", "DTDOC", "VALOR", "MULTA", "VRMULTA", "JRMES",
                          "VRJURO", "VRCONTA", "DTPGTO", "VRJRPGTO", "VRPGTO", "BAIXA", "DESCONT", "VRDESC", "VRLIQ", "PJ",
                          "CODVINC", "OBS"})
        colunas.append(ColunaGrade(QString::fromLatin1(c)));
    configuraLista(FModuleDoc->IBDSPag,
                   {QStringLiteral("Pag"), QStringLiteral("Fornec"), QStringLiteral("Fornec"), {QStringLiteral("Flag <> 3")}},
                   colunas);
    connect(FModuleDoc->IBDSPag, &QObject::destroyed, this, [this] {
        if (FPagLoc == this)
            FPagLoc = nullptr;
        deleteLater();
    });
}

TFPagLoc::~TFPagLoc()
{
    if (FPagLoc == this)
        FPagLoc = nullptr;
    delete ui;
}

TFPagLoc &pagLoc(QWidget *pai)
{
    if (!FPagLoc)
        FPagLoc = new TFPagLoc(pai);
    return *FPagLoc;
}

} // namespace vx
