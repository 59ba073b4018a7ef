/*
 * Declares three independent dialogs on the common FormBase, each keeping its own account fields
 * in a CamposConta member and its generated layout behind a pointer. Each form has a Limpa method
 * and overrides showEvent, and its button handlers and edits are public. Entry and clearing also
 * keep a loaded state between CarregaCheque and the save handler, while the print form keeps none.
 */
#pragma once
// The issued-cheque forms: entry (TFEChInc, "Cheque Emitido": enters, alters, deletes and
// prints one cheque), clearing (TFEChBaixa, "Baixa Cheque Emitido") and the numbered print
// run (TFEChPrint, "Listar Cheques Emitidos").  A cheque is named by the account (its bank
// comes with it) and its number.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"
#include "finance/pag_campos.h"

#include <optional>

namespace Ui {
// Forward declarations are enough here because the forms hold only pointers to the layouts;
// deleting through such a pointer needs the full generated type.
class TFEChInc;
class TFEChBaixa;
class TFEChPrint;
}

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vx {

class TFEChInc : public FormBase {
    Q_OBJECT
public:
    explicit TFEChInc(QWidget *pai = nullptr);
    ~TFEChInc() override;

    void Limpa();
    void CarregaCheque();
    void RGrpRepFornecClick();
    void BtnGravarClick();
    void BtnExcluirClick();

    QLineEdit *EdConta, *EdCodBanco, *EdBanco, *EdAgencia, *EdTitular, *MEdCheque, *MEdData, *EdValor, *EdCodFornec,
        *EdFornec, *EdOutros, *EdObs;
    QRadioButton *RBtnFornec, *RBtnOutros;
    QCheckBox *ChBoxFornecPJ;
    QWidget *PnlCh, *PnlFornec, *PnlOutros;
    QPushButton *BtnGravar, *BtnExcluir, *BtnNovo, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFEChInc *ui;
    financeiro::campos::CamposConta conta_;
    // Empty while no stamp is held. TFPagInc uses the same type, filled from the record read and
    // handed on to its save and delete rules.
    std::optional<CarimboLido> carregado_;
};

class TFEChBaixa : public FormBase {
    Q_OBJECT
public:
    explicit TFEChBaixa(QWidget *pai = nullptr);
    ~TFEChBaixa() override;

    void Limpa();
    void CarregaCheque();
    void BtnGravarClick();

    QLineEdit *EdConta, *EdCodBanco, *EdBanco, *EdAgencia, *EdTitular, *MEdCheque, *MEdData, *EdValor, *EdCodFornec,
        *EdFornec, *EdOutros, *MEdDtComp, *EdObs;
    QRadioButton *RBtnFornec, *RBtnOutros;
    QCheckBox *ChBoxFornecPJ;
    QWidget *PnlChComp, *PnlFornec, *PnlOutros;
    QPushButton *BtnGravar, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFEChBaixa *ui;
    financeiro::campos::CamposConta conta_;
    // A plain flag with no stamp of the record, unlike the member of the same name in TFEChInc.
    bool carregado_ = false;
};

class TFEChPrint : public FormBase {
    Q_OBJECT
public:
    explicit TFEChPrint(QWidget *pai = nullptr);
    ~TFEChPrint() override;

    void Limpa();
    void BtnListarClick();

    QLineEdit *EdConta, *EdCodBanco, *EdBanco, *EdAgencia, *EdTitular, *MEdInicial, *MEdFinal;
    QProgressBar *PrgBarPrint;
    QPushButton *BtnListar, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFEChPrint *ui;
    financeiro::campos::CamposConta conta_;
};

} // namespace vx
