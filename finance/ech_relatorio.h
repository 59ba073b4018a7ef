#pragma once
// The issued-cheque report (TFRelECh, "Cheque Emitido": analytic TFRECh, synthetic
// TFRECh2) and the bank account report (TFRelCC, "Conta Corrente": TFRCC).

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QStringList>

namespace Ui {
class TFRelECh;
class TFRelCC;
}

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

namespace db {
class DataSet;
}

namespace financeiro::relech {

struct Filtro {
    QString dtInicial, dtFinal;
    int posicao = 1;   // Todos, Em aberto, Pagos
    int tipo = 1;      // Nº do Banco ... Dt. do Cadastro
    QString inicial, final_;
};
QStringList Sql(const Filtro &f);

struct Totais {
    Fixo aberto, pago;
    Fixo geral() const { return aberto + pago; }
};
Totais Soma(db::DataSet *ech);

// The account report's order by its "Relatório por..." item.
QStringList SqlCC(int tipo);

} // namespace financeiro::relech

class TFRECh : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRECh(QObject *dono = nullptr, bool sintetico = false);
};

class TFRECh2 : public TFRECh {
    Q_OBJECT
public:
    explicit TFRECh2(QObject *dono = nullptr) : TFRECh(dono, true) {}
};

class TFRCC : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRCC(QObject *dono = nullptr);
};

class TFRelECh : public FormBase {
    Q_OBJECT
public:
    explicit TFRelECh(QWidget *pai = nullptr);
    ~TFRelECh() override;

    void FormShow();
    void RGrpTipoClick();
    void BtnPesquisarClick();

    QLineEdit *MEdInicial, *MEdFinal, *EdInicial, *EdFinal, *MEdChInicial, *MEdChFinal;
    QGroupBox *GrpBoxCh;
    QList<QRadioButton *> RGrpPosition, RGrpTipo, RGrpDescr;
    QProgressBar *PrgBarRun;
    QPushButton *BtnPesquisar, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    int tipo() const;
    Ui::TFRelECh *ui;
};

class TFRelCC : public FormBase {
    Q_OBJECT
public:
    explicit TFRelCC(QWidget *pai = nullptr);
    ~TFRelCC() override;

    void BtnPesquisarClick();

    QList<QRadioButton *> RGrpTipo;
    QPushButton *BtnPesquisar, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFRelCC *ui;
};

void RegistraRelatoriosECh();

} // namespace vx
