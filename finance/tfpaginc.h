#pragma once
// The payable entry form TFPagInc ("Pagamento"): enters, alters and deletes open payables
// named by number and supplier.  Entering the document panel names the payable (loaded
// when found, else offered as new); a settled payable or one paid on account is refused.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <optional>

namespace Ui {
class TFPagInc;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vx {

class TFPagInc : public FormBase {
    Q_OBJECT
public:
    explicit TFPagInc(QWidget *pai = nullptr);
    ~TFPagInc() override;

    void FormShow();
    // Full reset, or the reset that keeps the number and the supplier.
    void Limpa(bool mantemChave);
    // Naming the payable on entering the document panel; false when the focus went back.
    bool PnlPagEnter();
    void BtnGravarClick();
    void BtnExcluirClick();

    QLineEdit *EdCodigo, *EdCodFornec, *EdFornec, *MEdDtDoc, *MEdDtVenc, *EdValor, *EdJrMes, *EdVrJuro, *EdMulta,
        *EdVrMulta, *EdDescont, *EdVrDesc, *EdVrLiq, *EdObs;
    QCheckBox *ChBoxPJ;
    QComboBox *CBoxTipo;
    QWidget *PnlPag;
    QPushButton *BtnGravar, *BtnExcluir, *BtnNovo, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void calcula();
    void carrega();
    bool escolheNaLista();

    Ui::TFPagInc *ui;
    bool nomeado_ = false;                 // the document panel has its payable
    std::optional<CarimboLido> carregada_;   // stamp of the payable loaded (none: new)
};

} // namespace vx
