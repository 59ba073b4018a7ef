#pragma once
// The bank account form TFCCInc ("Conta Corrente"): the company's accounts, named by their
// number; the bank is looked up by its code.  "Gravar" alters the live account of that
// number or adds one; "Excluir" deletes it by number and bank.

#include "core/ui/formbase.h"

namespace Ui {
class TFCCInc;
}

class QLineEdit;
class QPushButton;

namespace vx {

class TFCCInc : public FormBase {
    Q_OBJECT
public:
    explicit TFCCInc(QWidget *pai = nullptr);
    ~TFCCInc() override;

    void Limpa(bool mantemConta);
    bool EdContaExit();
    bool EdCodBancoExit();
    void BtnGravarClick();
    void BtnExcluirClick();

    QLineEdit *EdConta, *EdCodBanco, *EdBanco, *EdAgencia, *EdTitular;
    QPushButton *BtnGravar, *BtnExcluir, *BtnNovo, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void carrega();

    Ui::TFCCInc *ui;
    QString contaCarregada_, bancoCarregado_;
};

} // namespace vx
