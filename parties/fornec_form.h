#pragma once
// What the four supplier forms share: the insertion and the alteration forms of legal
// persons (TFFornecInc, TFFornecAlt) and of natural persons (TFFornecFInc, TFFornecFAlt).
// Each derives from FormFornec, builds its Designer form and calls configura(); the widgets
// are found by name, so the four forms differ only in the fields they hold.
//
// Suppliers live in FORNEC through FModulePA->IBDSFornec, a dataset shared with every form
// of the system: each use rebuilds its select and leaves the row it found current.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vx::db {
class DataSet;
}

namespace vx {

namespace fornecfunc {
class RegraCidade;
}

class FormFornec : public FormBase {
    Q_OBJECT
public:
    ~FormFornec() override;

    bool PessoaJuridica() const { return juridica_; }
    bool Alteracao() const { return alteracao_; }

    // Handlers.
    void FormShow();
    void BtnGravarClick();
    void BtnExcluirClick();
    bool MEdCNPJExit();
    bool MEdCPFExit();
    bool EdEmailExit(QLineEdit *campo);
    // Alteration: loads the supplier whose code was typed (the lookup list when there is
    // none); false when nothing was loaded.
    bool PnlDadosEnter();
    void EdCodigoEnter();
    // The form afresh (the reset after showing, saving and deleting).
    void LimpaCampos();

    // Insertion: true when an active supplier of this kind has the CNPJ (CPF) typed, after
    // the user was told and the form reset.
    bool Duplicado();

    // Widgets (nullptr where the form has none).
    QLineEdit *EdCodigo = nullptr;
    QWidget *PnlDados = nullptr;
    QLineEdit *MEdCNPJ = nullptr;
    QLineEdit *EdCGF = nullptr;
    QLineEdit *EdSUFRAMA = nullptr;
    QLineEdit *EdFant = nullptr;
    QLineEdit *MEdCPF = nullptr;
    QLineEdit *EdIdent = nullptr;
    QLineEdit *EdCel = nullptr;
    QLineEdit *EdNome = nullptr;
    QLineEdit *EdEnder = nullptr;
    QLineEdit *EdComp = nullptr;
    QLineEdit *EdBairro = nullptr;
    QLineEdit *EdCidade = nullptr;
    QLineEdit *EdUF = nullptr;
    QLineEdit *MEdCEP = nullptr;
    QCheckBox *CkBoxParceiro = nullptr;
    QLineEdit *EdFone = nullptr;
    QLineEdit *EdFax = nullptr;
    QLineEdit *EdEmail = nullptr;
    QLineEdit *EdHP = nullptr;
    QLineEdit *EdCont1 = nullptr;
    QLineEdit *EdCont2 = nullptr;
    QLineEdit *EdObs = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    fornecfunc::RegraCidade *RegraCidade() const { return regraCidade_; }

protected:
    FormFornec(QWidget *pai, bool juridica, bool alteracao);
    // After setupUi: finds the widgets, sets their behaviour and rules.
    void configura();

    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    db::DataSet *dataSet() const;
    QString textoPJ() const;
    void selecionaCodigo(const QString &codigo, bool doTipo);
    void preencheCampos();
    void gravaCampos();
    QLineEdit *campoDocumento() const { return juridica_ ? MEdCNPJ : MEdCPF; }
    void focoMudou(QWidget *antigo, QWidget *novo);
    QWidget *primeiroCampo() const;

    bool juridica_;
    bool alteracao_;
    bool limpando_ = false;
    fornecfunc::RegraCidade *regraCidade_ = nullptr;
    LinhaCarregada carregada_;   // the supplier as loaded (alteration)
};

} // namespace vx
