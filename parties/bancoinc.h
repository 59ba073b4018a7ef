#pragma once
// The bank register (TFBancoInc, "Banco"): banks named by their three-digit number.  The
// number typed (or a bank chosen in the bank list) loads the bank; a number not registered
// may be added.  "Gravar" adds the bank or renames it (the number itself never changes),
// "Excluir" marks it deleted.  Opened from the menus and, empty, by the cheque forms.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

namespace Ui {
class TFBancoInc;
}

class QLineEdit;
class QPushButton;

namespace vx {

class TFBancoInc : public FormBase {
    Q_OBJECT
public:
    explicit TFBancoInc(QWidget *pai = nullptr);
    ~TFBancoInc() override;

    // Handlers.
    void FormShow();
    void EdCodigoEnter();
    bool EdCodigoExit();
    void EdBancoChange();
    void BtnGravarClick();
    void BtnExcluirClick();
    void LimpaCampos();

    QLineEdit *EdCodigo = nullptr;
    QLineEdit *EdBanco = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnAbandonar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void selecionaCodigo(const QString &codigo);
    // The current row of the bank dataset into the fields.
    void carrega();
    bool escolheNaLista();

    Ui::TFBancoInc *ui;
    LinhaCarregada carregada_;   // the bank as loaded (none: a new bank)
};

} // namespace vx
