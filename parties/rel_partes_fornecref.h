#pragma once
// The commercial-reference sheet: the dialog TFRelFornecRef in which the user picks
// suppliers one by one (legal and natural persons together) into the in-memory list
// CDSFornec, and prints them with TFRFornecRef under the title "Referências Comerciais".

#include "core/ui/formbase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFRelFornecRef;
}

namespace vx::db {
class TabelaMemoria;
}

namespace vx {

// The list of suppliers picked for the sheet, in name order (index IdxNome), for the whole
// run: Codigo, Nome, Ender, Comp, Bairro, Cidade, UF, CEP, Fone, Fax, Cel, email, HP,
// Fant, CNPJ_CPF, CGF_Ident, Cont1, Cont2, Obs, PJ, Partner.  Made open on first use.
db::TabelaMemoria *CDSFornec();

class TFRelFornecRef : public FormBase {
    Q_OBJECT
public:
    explicit TFRelFornecRef(QWidget *pai = nullptr);
    ~TFRelFornecRef() override;

    // Handlers.
    void FormShow();
    bool EdCodFornecExit();
    void BtnAcrescentarClick();
    void BtnEliminarClick();
    void BtnNovoClick();
    void BtnRelatorioClick();
    // The form afresh; the list is emptied too when esvazia.
    void LimpaCampos(bool esvazia);

    QCheckBox *CkBoxPJ = nullptr;
    QLineEdit *EdCodFornec = nullptr;
    QLineEdit *EdNomeFornec = nullptr;
    QPushButton *BtnAcrescentar = nullptr;
    QPushButton *BtnEliminar = nullptr;
    QPushButton *BtnNovo = nullptr;
    QPushButton *BtnRelatorio = nullptr;
    QPushButton *BtnAbandonar = nullptr;
    QTableView *DBGrid1 = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFRelFornecRef *ui;
};

} // namespace vx
