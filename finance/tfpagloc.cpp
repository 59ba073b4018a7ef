/*
 * Builds the payable list and keeps its one shared instance. PagLoc makes the dialog when FPagLoc
 * is null and afterwards returns that same one, ignoring pai. The destructor clears FPagLoc, so
 * the next call builds a new list and does not reach a deleted one.
 */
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
    // The list's own captions; an empty one keeps the field's caption.
    QList<ColunaGrade> colunas;
    // Captions pass through fromUtf8 below because some carry accents.
    const char *const cols[][2] = {
        {"CODIGO", ""},          {"CODFORNEC", "Cód.Fornec."}, {"FORNEC", "Fornec."},   {"TIPO", ""},
        {"DTVENC", "Dt.Venc."},  {"DTDOC", "Dt.Doc."},         {"VALOR", ""},           {"MULTA", ""},
        {"VRMULTA", "Vr.Multa"}, {"JRMES", "Jr.Mês"},          {"VRJURO", "Vr.Juro"},   {"VRCONTA", "Vr.Conta"},
        {"DTPGTO", "Dt.Pgto"},   {"VRJRPGTO", "Vr.Jr.Pgto"},   {"VRPGTO", "Vr.Pgto"},   {"BAIXA", ""},
        {"DESCONT", "Descont."}, {"VRDESC", "Vr.Desc."},       {"VRLIQ", "Vr.Líq."},    {"PJ", ""},
        {"CODVINC", "Cód.Vinc."}, {"OBS", ""}};
    for (const auto &c : cols)
        colunas.append(ColunaGrade(QString::fromLatin1(c[0]), QString::fromUtf8(c[1])));
    configuraLista(FModuleDoc->IBDSPag,
                   {QStringLiteral("Pag"), QStringLiteral("Fornec"), QStringLiteral("Fornec"), {QStringLiteral("Flag <> 3")}},
                   colunas);
    // The list works on IBDSPag and cannot outlive it. The global is cleared at once, while
    // deleteLater leaves the dialog's own deletion to the event loop.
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

TFPagLoc &PagLoc(QWidget *pai)
{
    if (!FPagLoc)
        FPagLoc = new TFPagLoc(pai);
    return *FPagLoc;
}

} // namespace vx
