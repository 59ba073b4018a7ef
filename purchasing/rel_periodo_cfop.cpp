/*
 * Wires a report dialog of dates, CFOP and report kind whose widgets the subclass has already
 * built. iniciaPeriodoCfop looks them up by object name, so it must run after they exist, and ties
 * the exit checks and the buttons to the methods here. Showing the dialog runs FormShow, which
 * sets the starting choices, and the report button calls the subclass's BtnRelatorioClick.
 */
#include "purchasing/rel_periodo_cfop.h"

#include "core/usecundaria.h"
#include "purchasing/rel_compras_comum.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

TFRelPeriodoCfop::TFRelPeriodoCfop(QWidget *pai) : FormBase(pai) {}

QPushButton *TFRelPeriodoCfop::iniciaPeriodoCfop(const QString &abandonar)
{
    MEdInicial = findChild<QLineEdit *>(QStringLiteral("MEdInicial"));
    MEdFinal = findChild<QLineEdit *>(QStringLiteral("MEdFinal"));
    MEdCFOP = findChild<QLineEdit *>(QStringLiteral("MEdCFOP"));
    RGrpTipo0 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo0"));
    RGrpTipo1 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo1"));
    Gauge1 = findChild<QProgressBar *>(QStringLiteral("Gauge1"));
    BtnRelatorio = findChild<QPushButton *>(QStringLiteral("BtnRelatorio"));
    auto *aband = findChild<QPushButton *>(abandonar);
    defineBotaoAbandonar(aband);
    regraSaida(MEdInicial, [this] { return MEdInicialExit(MEdInicial); });
    regraSaida(MEdFinal, [this] { return MEdInicialExit(MEdFinal); });
    acaoSaida(MEdCFOP, [this] { return MEdCFOPExit(); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    connect(aband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    return aband;
}

void TFRelPeriodoCfop::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// MEdCFOP is not touched here, while the dates, the report kind and the progress bar go back to
// their starting values.
void TFRelPeriodoCfop::FormShow()
{
    Gauge1->setValue(0);
    relcompras::DatasDeHoje(MEdInicial, MEdFinal);
    RGrpTipo0->setChecked(true);
    MEdInicial->setFocus();
}

bool TFRelPeriodoCfop::MEdInicialExit(QLineEdit *campo)
{
    return !DataFutura(campo->text(), true);
}

bool TFRelPeriodoCfop::MEdCFOPExit()
{
    return relcompras::ConfereCfop(this, MEdCFOP);
}

} // namespace vx
