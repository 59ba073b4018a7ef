#pragma once
// What the employee forms share: the insertion form TFFuncInc and the alteration form
// TFFuncAlt ("Funcionário").  Each derives from FormFunc, builds its Designer form and calls
// configura(); the widgets are found by name.
//
// Employees live in FUNCION through FModulePA->IBDSFuncion.  An employee whose role is the
// one named "Vendedor(a)" is a salesperson: clients, orders and documents name him by his
// code.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vx {

namespace fornecfunc {
class RegraCidade;
}

class FormFunc : public FormBase {
    Q_OBJECT
public:
    ~FormFunc() override;

    bool Alteracao() const { return alteracao_; }

    // Handlers.
    void FormShow();
    void BtnGravarClick();
    void BtnExcluirClick();
    // Alteration: loads the employee whose code was typed (the lookup list when there is
    // none); false when nothing was loaded.
    bool PagCtrlEnter();
    void EdCodigoEnter();
    void RGrpBaseClick();
    void RGrpPericClick();
    void RGrpINSSClick();
    void CBoxEstCivilChange();
    bool EdSalarioExit(QLineEdit *campo);   // the five real-number fields
    bool EdQtFilhoExit(QLineEdit *campo);   // the three integer fields
    bool MEdDtNascExit(QLineEdit *campo);   // both dates
    bool MEdCPFExit();
    bool EdPaiExit();
    // The form afresh (after showing, saving and deleting).
    void LimpaCampos();
    // The role list from the roles not deleted, in name order.
    void CarregaCargos();

    // The second commission rate is kept under the commission schemes "000" and "002".
    static bool SegundaComissao(const QString &tipoComiss);

    // Widgets (EdCodigo and BtnExcluir only in the alteration form).
    QLineEdit *EdCodigo = nullptr;
    QTabWidget *PagCtrl = nullptr;
    QLineEdit *EdNome = nullptr;
    QComboBox *CBoxEstCivil = nullptr;
    QLineEdit *EdConjuge = nullptr;
    QLineEdit *EdEnder = nullptr;
    QLineEdit *EdComp = nullptr;
    QLineEdit *EdBairro = nullptr;
    QLineEdit *EdCidade = nullptr;
    QLineEdit *EdUF = nullptr;
    QLineEdit *MEdCEP = nullptr;
    QLineEdit *EdFone = nullptr;
    QLineEdit *EdCel = nullptr;
    QLineEdit *MEdDtNasc = nullptr;
    QLineEdit *EdNCidade = nullptr;
    QLineEdit *EdNUF = nullptr;
    QLineEdit *MEdCPF = nullptr;
    QLineEdit *EdIdent = nullptr;
    QLineEdit *EdEmissor = nullptr;
    QLineEdit *EdMae = nullptr;
    QLineEdit *EdPai = nullptr;
    QLineEdit *EdReduz = nullptr;
    QComboBox *CBoxCargo = nullptr;
    QLineEdit *EdCTPSNum = nullptr;
    QLineEdit *EdCTPSSerie = nullptr;
    QComboBox *CBoxCTPSUF = nullptr;
    QLineEdit *MEdPIS = nullptr;
    QLineEdit *EdSalario = nullptr;
    QLineEdit *EdComiss1 = nullptr;
    QLineEdit *EdComiss2 = nullptr;
    QRadioButton *RBtnHora = nullptr;
    QRadioButton *RBtnDiaria = nullptr;
    QRadioButton *RBtnSemanal = nullptr;
    QRadioButton *RBtnQuinzenal = nullptr;
    QRadioButton *RBtnMensal = nullptr;
    QLabel *LblHsMes = nullptr;
    QLineEdit *EdHsMes = nullptr;
    QLineEdit *MEdCBO = nullptr;
    QRadioButton *RBtnSindicSim = nullptr;
    QRadioButton *RBtnSindicNao = nullptr;
    QRadioButton *RBtnINSSSim = nullptr;
    QRadioButton *RBtnINSSNao = nullptr;
    QLineEdit *EdVrINSS = nullptr;
    QRadioButton *RBtnPericSim = nullptr;
    QRadioButton *RBtnPericNao = nullptr;
    QLineEdit *EdInsalub = nullptr;
    QLineEdit *MEdDtAdm = nullptr;
    QLineEdit *EdQtFilho = nullptr;
    QLineEdit *EdDepend = nullptr;
    QLineEdit *EdObs = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnAbandonar = nullptr;

protected:
    FormFunc(QWidget *pai, bool alteracao);
    void configura();

    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QRadioButton *radioBase() const;
    void aplicaBase(QRadioButton *base);
    void preencheCampos();
    void gravaCampos();
    QList<QLineEdit *> reais() const;
    QList<QLineEdit *> inteiros() const;
    void selecionaCargoPadrao();

    bool alteracao_;
    bool limpando_ = false;
    bool segundaComissao_ = true;
    LinhaCarregada carregada_;   // the employee as loaded (alteration)
    QString cargoPadrao_;         // the name of the default role (code 1)
};

} // namespace vx
