#pragma once
// The production lot forms: the generation run (TFPALotGerar, with its memo printed on F5)
// and the cancellation of a lot (TFPALotCanc).  The work itself is in sales/lote_regras.h.

#include "core/ui/formbase.h"
#include "sales/lote_regras.h"
#include "sales/memo_linhas.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace Ui {
class TFPALotGerar;
class TFPALotCanc;
}

namespace vx {

class TFPALotGerar : public FormBase {
    Q_OBJECT
public:
    explicit TFPALotGerar(QWidget *pai = nullptr);
    ~TFPALotGerar() override;

    bool ComGrade = false;

    QLineEdit *IEdLote = nullptr;
    QComboBox *DBLkupCBoxPAPedTipo = nullptr;
    QPushButton *BtnGerar = nullptr;
    QPushButton *BtnAband = nullptr;
    QProgressBar *PrgBarLote1 = nullptr;
    QProgressBar *PrgBarLote2 = nullptr;
    QProgressBar *PrgBarLote3 = nullptr;
    MemoLinhas *MmAviso = nullptr;

    void FormCreate();
    void FormShow();
    bool IEdLoteExit();
    void BtnGerarClick();
    // F5: the memo to the text printer.
    void ImprimeMemo();
    QStringList linhasMemo() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFPALotGerar *ui;
    // The last run's memo, which the box shows line by line.
    vendas::MemoLote memo_;
};

class TFPALotCanc : public FormBase {
    Q_OBJECT
public:
    explicit TFPALotCanc(QWidget *pai = nullptr);
    ~TFPALotCanc() override;

    QLineEdit *IEdLote = nullptr;
    QPushButton *BtnCanc = nullptr;
    QPushButton *BtnAband = nullptr;
    QProgressBar *PrgBarItem = nullptr;
    QProgressBar *PrgBarPed = nullptr;

    void FormShow();
    bool IEdLoteExit();
    void BtnCancClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The reason, asked again while empty; false when the box was cancelled.
    bool pedeMotivo(QString &motivo);
    Ui::TFPALotCanc *ui;
};

} // namespace vx
