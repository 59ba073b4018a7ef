#pragma once
// The production-line dialogs: TFRelPALP takes the items of one lot (installations that
// work with lots), TFRelPALP2 those of the sales or PCP orders of an order-number and
// order-date range.  Both run the computation with the progress bars, preview the layout
// the settings choose (TFRPALP, or the tickets of TFRPALPGroupTipo2) and are then ready
// for another run.

#include "core/ui/formbase.h"
#include "sales/linha_producao_regras.h"

class QProgressBar;

namespace Ui {
class TFRelPALP;
class TFRelPALP2;
}

namespace vx {

// Runs the computation over the items and previews the layout; false when the
// computation refused (the user has been told).  The lot caption is printed at the right
// of the page header.
bool ExecutaLinhaProducao(QWidget *pai, const std::vector<vendas::ItemLP> &itens, bool comGrade, const QString &lote,
                          QProgressBar *p1, QProgressBar *p2, QProgressBar *p3);
// The same over items read as the computation goes (`quantos` of them, for the progress;
// 0 when the reading gives the bars their maximum itself).
bool ExecutaLinhaProducao(QWidget *pai, const vendas::ItensLP &itens, int quantos, bool comGrade, const QString &lote,
                          QProgressBar *p1, QProgressBar *p2, QProgressBar *p3);

class TFRelPALP : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPALP(QWidget *pai = nullptr);
    ~TFRelPALP() override;
    Ui::TFRelPALP *ui;
    bool ComGrade = false;

    void FormShow();
    void BtnRelClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool exitTipo();
};

class TFRelPALP2 : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPALP2(QWidget *pai = nullptr);
    ~TFRelPALP2() override;
    Ui::TFRelPALP2 *ui;
    bool ComGrade = false;

    void FormShow();
    void BtnRelClick();

protected:
    void showEvent(QShowEvent *e) override;
};

void RegistraDialogosLP();

} // namespace vx
