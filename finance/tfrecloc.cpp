/*
 * Keeps one shared lookup window for receivables. RecLoc builds it on first use, and both the
 * destructor and the loss of the IBDSRec dataset reset FRecLoc, so the next call builds a new one.
 */
#include "finance/tfrecloc.h"

#include "ui_TFRecLoc.h"

#include "core/acesso/acesso.h"
#include "core/modulos/modulos.h"

#include <QCheckBox>

namespace vx {

TFRecLoc *FRecLoc = nullptr;

TFRecLoc::TFRecLoc(QWidget *pai) : FormLoc(pai), ui(new Ui::TFRecLoc)
{
    ui->setupUi(this);
    ChBoxBaixa = ui->ChBoxBaixa;
    CaixaAlta(ui->EdLoc);
    const auto c = [](const char *n) { return ColunaGrade{QString::fromLatin1(n)}; };
    configuraLista(FModuleDoc->IBDSRec,
                   {QStringLiteral("Rec"), QStringLiteral("Cliente"), QStringLiteral("Cliente, DtVenc desc"),
                    {QStringLiteral("Flag <> 3")}},
                   {c("CODIGO"), c("CODCLIENTE"), c("CLIENTE"), c("CODVINC"), c("TIPO"), c("DTDOC"), c("CODVEND"),
                    c("VEND"), c("PJ"), c("DTVENC"), c("VALOR"), c("MULTA"), c("VRMULTA"), c("JRMES"), c("VRJURO"),
                    c("VRCONTA"), c("DTPGTO"), c("VRJRPGTO"), c("VRPGTO"), c("BAIXA"), c("DESCONT"), c("VRDESC"),
                    c("VRLIQ")});
    connect(FModuleDoc->IBDSRec, &QObject::destroyed, this, [this] {
        if (FRecLoc == this)
            FRecLoc = nullptr;
        // Destruction waits for the event loop, which is why FRecLoc is cleared first: a RecLoc
        // call in between must not get the dying form.
        deleteLater();
    });
}

TFRecLoc::~TFRecLoc()
{
    if (FRecLoc == this)
        FRecLoc = nullptr;
    delete ui;
}

QStringList TFRecLoc::condicoesExtras() const
{
    if (ChBoxBaixa->isChecked())
        return {};
    return {QStringLiteral("Baixa = 'Não'")};
}

void TFRecLoc::showEvent(QShowEvent *e)
{
    // A tick left from the last use must not carry over into this opening.
    ChBoxBaixa->setChecked(false);
    FormLoc::showEvent(e);
}

TFRecLoc &RecLoc(QWidget *pai)
{
    // pai counts when the form is built; later callers get the existing form with its first
    // parent.
    if (!FRecLoc)
        FRecLoc = new TFRecLoc(pai);
    return *FRecLoc;
}

} // namespace vx
