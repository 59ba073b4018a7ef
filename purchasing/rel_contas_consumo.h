#pragma once
// The energy, telecom and transport bill reports: one dialog per kind (TFRelElet,
// TFRelTelec, TFRelTransp) selecting the live bills whose period date (booking date for
// energy and telecom, entry date for transport) falls in a range of days, optionally of one
// CFOP, printed as a check list with column totals (TFRElet, TFRTelec, TFRTransp) or as one
// block of details per bill (TFRElet2, TFRTelec2, TFRTransp2).
//
// The layouts print the fiscal data module's bill datasets with their calculated fields
// (contas::InstalaCalculados).  Typed values reach SQL only as parameters.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "purchasing/rel_periodo_cfop.h"
#include "purchasing/contas_consumo_regras.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

namespace relcontas {

extern const char *const MsgNadaEncontrado;

// The period column of a kind: "DtCont" (energy, telecom) or "DtEnt" (transport).
QString ColunaPeriodo(contas::Conta c);

struct Filtro {
    contas::Conta conta = contas::Conta::Energia;
    QDate inicio, fim;   // both required; a start after the end selects nothing
    QString cfop;        // empty: every CFOP; otherwise the masked text ("1.253")
};

// Opens the kind's dataset on the live bills of the filter, in number order; false when
// there are none.
bool Seleciona(const Filtro &f);

struct Totais {
    int qtDoc = 0;
    Fixo valor, base, vrIcms, vrOutros;
};
// Walks the selected bills once (passo after each) summing the check list's four columns;
// the dataset is left on its first row.
Totais Soma(contas::Conta c, const std::function<void()> &passo = {});

} // namespace relcontas

// The check list: one line per bill, the dialog's totals in the summary.
class TFRContasLista : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    QPointer<rel::Rotulo> QRLblQtDoc, QRLblValor, QRLblBaseICMS, QRLblVrICMS, QRLblIsentas, QRLblVrOutros;
    void defineTotais(const relcontas::Totais &t);

protected:
    TFRContasLista(contas::Conta c, QObject *dono, const QString &nome);
};

// One block of details per bill.
class TFRContasAnalitico : public rel::TFRPadraoRel {
    Q_OBJECT
protected:
    TFRContasAnalitico(contas::Conta c, QObject *dono, const QString &nome);
};

class TFRElet : public TFRContasLista {
    Q_OBJECT
public:
    explicit TFRElet(QObject *dono = nullptr);
};
class TFRTelec : public TFRContasLista {
    Q_OBJECT
public:
    explicit TFRTelec(QObject *dono = nullptr);
};
class TFRTransp : public TFRContasLista {
    Q_OBJECT
public:
    explicit TFRTransp(QObject *dono = nullptr);
};
class TFRElet2 : public TFRContasAnalitico {
    Q_OBJECT
public:
    explicit TFRElet2(QObject *dono = nullptr);
};
class TFRTelec2 : public TFRContasAnalitico {
    Q_OBJECT
public:
    explicit TFRTelec2(QObject *dono = nullptr);
};
class TFRTransp2 : public TFRContasAnalitico {
    Q_OBJECT
public:
    explicit TFRTransp2(QObject *dono = nullptr);
};

// The dialogs.
class TFRelContas : public TFRelPeriodoCfop {
    Q_OBJECT
public:
    ~TFRelContas() override;

    QPushButton *BtnAband = nullptr;

    void BtnRelatorioClick() override;

protected:
    TFRelContas(contas::Conta c, QWidget *pai);
    void inicia();

private:
    contas::Conta conta_;
};

class TFRelElet : public TFRelContas {
    Q_OBJECT
public:
    explicit TFRelElet(QWidget *pai = nullptr);
};
class TFRelTelec : public TFRelContas {
    Q_OBJECT
public:
    explicit TFRelTelec(QWidget *pai = nullptr);
};
class TFRelTransp : public TFRelContas {
    Q_OBJECT
public:
    explicit TFRelTransp(QWidget *pai = nullptr);
};

// Registers the three dialogs (their menu items) and the six layouts.
void RegistraRelatoriosContasConsumo();

} // namespace vx
