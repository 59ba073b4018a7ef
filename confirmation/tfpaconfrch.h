#pragma once
// Paying a sale by received cheques linked to it: the twin of the receivables dialog,
// with cheques (bank, account and number) in place of documents and no instalments.  The
// amount on account is never turned into a cheque; it is kept in the sale's VRPC.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace Ui {
class TFPAConfRCh;
}

namespace vx {

class TFPAConfRCh : public FormBase {
    Q_OBJECT
public:
    TFPAConfRCh(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai = nullptr);
    ~TFPAConfRCh() override;

    QLineEdit *EdCodVend, *EdVend, *EdCodCliente, *EdCliente;
    QRadioButton *RBtnFisica, *RBtnJuridica;
    QLineEdit *REdTBrPed, *REdTLiqPed, *REdVrFinal;
    QWidget *PnlVrFinal;
    QLineEdit *EdVrPC, *EdVrRest, *EdVrAcert;
    QLineEdit *EdCodBanco, *EdBanco, *MEdCheque, *EdConta, *EdAgencia, *MEdData, *EdValor, *EdTitular, *MEdCNPJ_CPF, *EdObs;
    QCheckBox *ChBoxTPJ;
    QLabel *LblCPF_CNPJ;
    QPushButton *BtnAcresc, *BtnElim;
    QTableWidget *DBGrid1;

    bool DoPedido;
    QString CodConf, CodPed;

    bool FormShow();
    void LimpaLancamento();
    bool ConfereAcerto(bool pergunta);
    // Bank, cheque and account given: refused when the cheque is linked elsewhere or has
    // moved on; one of the sale's cheques is loaded for alteration.
    bool EntraDadosCheque();
    void BtnAcrescClick();
    void BtnElimClick();
    void Fecha();
    // Holder kind: CNPJ (legal person) or CPF, the number cleared.
    void TitularPJ(bool pj);

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void carregaGrade();
    Fixo valorDe(QLineEdit *ed) const;
    Ui::TFPAConfRCh *ui;
    bool mostrado_ = false;
};

} // namespace vx
