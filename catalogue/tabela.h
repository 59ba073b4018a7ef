#pragma once
// The sales price tables TFPATabela ("Tabela de Venda"): a table (code given by the
// database, description) with a sale price per finished-product variant (product, colour,
// type) that exists in the stock.  A table comes into being with its first item; adding a
// variant again reprices it; deleting the table deletes its items first.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFPATabela;
}

namespace vx {

class TFPATabela : public FormBase {
    Q_OBJECT
public:
    explicit TFPATabela(QWidget *pai = nullptr);
    ~TFPATabela() override;

    QLineEdit *EdCodigo;
    QLineEdit *EdDescr;
    QGroupBox *PnlTabela_Item;
    QLineEdit *EdCodProd;
    QLineEdit *EdProd;
    QLineEdit *EdCodCor;
    QLineEdit *EdCor;
    QLineEdit *EdCodTipo;
    QLineEdit *EdTipo;
    QLineEdit *REdVrVenda;
    QPushButton *BtnAcresc;
    QPushButton *BtnEliminar;
    QTableView *DBGrid1;
    QPushButton *BtnExcluir;
    QPushButton *BtnList;
    QPushButton *BtnAbandonar;

    // Handlers.
    void FormShow();
    void ReiniciaItem(bool foco);
    bool EdCodigoExit();
    bool PnlTabela_ItemEnter();
    bool EdCodProdExit();
    bool REdVrVendaExit();
    void BtnAcrescClick();
    void BtnEliminarClick();
    void BtnExcluirClick();
    void BtnListClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void carregaItens(const QString &codigo);
    bool focoNaGrade() const;
    void trocaFoco(QWidget *antigo, QWidget *novo);

    Ui::TFPATabela *ui;
    bool entrandoPainel_ = false;
    LinhaCarregada tabelaCarregada_;   // the table row as shown (its stamp guards its writes)
};

} // namespace vx
