/*
 * Lets the user tick the size slots in which one component of a composite colour may be used, and
 * stores the ticks in a single CorGradeCorTam row. Showing the form reads the slot names, lays out
 * the slots in use and remembers the stored row. Saving reads that row again, compares it with the
 * remembered one and then deletes, adds or changes it. The component comes from the current row of
 * IBDSCorGradeCor, which must not move while the form is open.
 */
#include "catalogue/corgrade_tam.h"

#include "ui_TFCorGradeCorTam.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/usecundaria_dados.h"

#include <QCheckBox>
#include <QEvent>

namespace vx {

namespace {

// The box with the focus shows white.
class Destaque : public QObject {
public:
    using QObject::QObject;
    // Installed on check boxes alone, which makes the cast valid. Returning false lets the box
    // handle the event as usual.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = static_cast<QWidget *>(o);
        if (e->type() == QEvent::FocusIn)
            w->setStyleSheet(QStringLiteral("background-color: white;"));
        else if (e->type() == QEvent::FocusOut)
            w->setStyleSheet(QString());
        return false;
    }
};

} // namespace

TFCorGradeCorTam::TFCorGradeCorTam(QWidget *pai) : FormBase(pai), ui(new Ui::TFCorGradeCorTam)
{
    ui->setupUi(this);
    PnlTam = ui->PnlTam;
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    auto *destaque = new Destaque(this);
    // Widget names count from 1 and the lists from 0, so CBoxQt1 is CBoxQt[0] and belongs to field
    // TAM1.
    for (int i = 1; i <= catalogo::SLOTS; ++i) {
        CBoxQt << findChild<QCheckBox *>(QStringLiteral("CBoxQt%1").arg(i));
        LblITam << findChild<QLabel *>(QStringLiteral("LblITam%1").arg(i));
        LblATam << findChild<QLabel *>(QStringLiteral("LblATam%1").arg(i));
        CBoxQt.last()->installEventFilter(destaque);
    }
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
}

TFCorGradeCorTam::~TFCorGradeCorTam()
{
    delete ui;
}

void TFCorGradeCorTam::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFCorGradeCorTam::resizeEvent(QResizeEvent *e)
{
    FormBase::resizeEvent(e);
    centraPainel();
}

// The position is worked out across the form and then shifted into the parent's coordinates: form
// 400, panel 200 and parent at x 10 give 90. Called on resize and after FormShow changes the
// panel's width.
void TFCorGradeCorTam::centraPainel()
{
    QWidget *fundo = PnlTam->parentWidget();
    PnlTam->move((width() - PnlTam->width()) / 2 - fundo->x(), 0);
}

int TFCorGradeCorTam::codGrade() const
{
    return FModulePA->IBDSCorGradeCor->campo(QStringLiteral("CODGRADE")).asInteger();
}

QString TFCorGradeCorTam::codCor() const
{
    return FModulePA->IBDSCorGradeCor->campo(QStringLiteral("CODCOR")).asString();
}

void TFCorGradeCorTam::abreRestricao(int codGrade, const QString &codCor)
{
    catalogo::AbreConsulta(FModulePA2->IBDSCorGradeCorTam,
                   {QStringLiteral("select * from CorGradeCorTam"), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and CodGrade = ") + QString::number(codGrade),
                    QStringLiteral("and CodCor = ") + AspasSql(codCor)});
}

void TFCorGradeCorTam::FormShow()
{
    db::DataSet *cg = FModulePA->IBDSCorGrade;
    db::DataSet *comp = FModulePA->IBDSCorGradeCor;
    ui->EdCodCorEsp->setText(cg->campo(QStringLiteral("CODIGO")).asString().mid(1, 2));
    ui->EdCorEsp->setText(cg->campo(QStringLiteral("TIPO")).asString());
    ui->EdCodCor->setText(comp->campo(QStringLiteral("CODCOR")).asString());
    ui->EdCor->setText(comp->campo(QStringLiteral("COR")).asString());

    const catalogo::NomesTamanho nomes = catalogo::LeNomesDosTamanhos();
    db::DataSet *tam = FModulePA2->IBDSCorGradeCorTam;
    abreRestricao(codGrade(), codCor());
    // Kept for BtnGravarClick, which uses it to tell whether the stored row still matches what was
    // shown.
    carregada_ = LinhaCarregada::de(*tam);
    const bool limitado = !tam->isEmpty();
    int visiveis = 0;
    QCheckBox *primeira = nullptr;
    for (int i = 0; i < catalogo::SLOTS; ++i) {
        QCheckBox *b = CBoxQt[i];
        // Cleared before the test for use, so a hidden slot stays unticked and is saved blank.
        b->setChecked(false);
        const bool usado = nomes.usado(i);
        b->setVisible(usado);
        LblITam[i]->setVisible(usado);
        LblATam[i]->setVisible(usado);
        LblITam[i]->setText(nomes.serie1.at(i));
        LblATam[i]->setText(nomes.serie2.at(i));
        if (!usado)
            continue;
        b->setChecked(limitado && !tam->campo(QStringLiteral("TAM%1").arg(i + 1)).asString().trimmed().isEmpty());
        // Slots in use are packed to the left by counting the visible ones: with only slots 1 and
        // 3 in use, slot 3 takes the second place. The panel width below follows the same count.
        const int x = 4 + catalogo::LARGURA_SLOT * visiveis;
        LblITam[i]->move(x, LblITam[i]->y());
        LblATam[i]->move(x, LblATam[i]->y());
        b->move(x + 9, b->y());
        ++visiveis;
        if (!primeira)
            primeira = b;
    }
    PnlTam->resize(catalogo::LarguraPainelSlots(visiveis), PnlTam->height());
    centraPainel();
    if (primeira)
        primeira->setFocus();
}

// Reads the stored row afresh before writing. If it no longer matches the one shown, nothing is
// saved and FormShow loads the present state, dropping the user's ticks.
void TFCorGradeCorTam::BtnGravarClick()
{
    db::DataSet *tam = FModulePA2->IBDSCorGradeCorTam;
    abreRestricao(codGrade(), codCor());
    if (!ConfereLinhaCarregada(tam, carregada_)) {
        FormShow();
        return;
    }
    bool algum = false;
    for (QCheckBox *b : CBoxQt)
        algum = algum || b->isChecked();
    // No tick means no limit, and that is stored as the absence of a row. A blank row would still
    // count as a limit in TFCorGrade::Restrito.
    if (!algum) {
        if (!tam->isEmpty())
            tam->deleteRecord();
        return;
    }
    if (tam->isEmpty())
        tam->append();
    else
        tam->edit();
    // Writes all the slots, not just the ticked ones, so marks from an earlier limit are cleared.
    // FormShow takes any non-blank text as a tick.
    for (int i = 0; i < catalogo::SLOTS; ++i)
        tam->campo(QStringLiteral("TAM%1").arg(i + 1)).setAsString(CBoxQt[i]->isChecked() ? QStringLiteral("X")
                                                                                          : QString());
    // The pair that abreRestricao searches by; without it a new row would not be found again.
    tam->campo(QStringLiteral("CODGRADE")).setAsInteger(codGrade());
    tam->campo(QStringLiteral("CODCOR")).setAsString(codCor());
    tam->post();
}

} // namespace vx
