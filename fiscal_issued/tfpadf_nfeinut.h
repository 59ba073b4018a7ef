#pragma once
// TFPADF_NFeInut ("Inutilizar NF-e"): asks the transmitter to inutilise a range of NF-e
// numbers and records the range once the transmitter accepts it.

#include "core/ui/formbase.h"
#include "fiscal_issued/nfe_troca.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TFPADF_NFeInut;
}

namespace vx {

class TFPADF_NFeInut : public FormBase {
    Q_OBJECT
public:
    explicit TFPADF_NFeInut(QWidget *pai = nullptr);
    ~TFPADF_NFeInut() override;

    QLineEdit *EdNFe_Inicial, *EdNFe_Final, *EdInut_Just;
    QPushButton *BtnInut, *BtnAband;
    // The exchange object (tests reach its seams).
    nfe::TQUELTANFe &troca() { return *nfe_; }

    void FormShow();
    void BtnInutClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFPADF_NFeInut *ui;
    std::unique_ptr<nfe::TQUELTANFe> nfe_;
};

} // namespace vx
