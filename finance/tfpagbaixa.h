#pragma once
// The payable settlement form TFPagBaixa ("Baixa de Pagamento"): a payable named by number
// and supplier is settled at once ("Baixar Documento") or by partial payments ("Dar por
// Conta"), whose total settles it when it reaches the value and the user agrees.  While
// partial payments exist "Baixar Documento" cannot be chosen.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

#include <QDate>

namespace Ui {
class TFPagBaixa;
}

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vx {

class TFPagBaixa : public FormBase {
    Q_OBJECT
public:
    explicit TFPagBaixa(QWidget *pai = nullptr);
    ~TFPagBaixa() override;

    void Limpa();
    // Loads the named payable (entering "Baixar Documento"/"Dar por Conta").
    void RGrpBaixaEnter();
    void RGrpBaixaClick();
    void PnVrPCEnter();
    void BtnGravarClick();
    void BtnAcrescentarClick();
    void BtnEliminarClick();

    QLineEdit *EdCodigo, *EdCodFornec, *EdFornec, *EdTipo, *MEdDtDoc, *MEdDtVenc, *EdValor, *EdJrMes, *EdVrJuro,
        *MEdDtPgto, *EdAtraso, *EdVrPgto, *EdJrPgto, *MEdDtVrConta, *EdVrConta, *EdVrPgtoPC, *EdVrRest;
    QCheckBox *ChBoxPJ;
    QRadioButton *RBtnBaixar, *RBtnConta;
    QWidget *PnBaixa, *PnVrPC;
    QTableWidget *DBGrdPagPC;
    QPushButton *BtnGravar, *BtnAcrescentar, *BtnEliminar, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void mostraParciais();
    void painel(bool baixar);

    Ui::TFPagBaixa *ui;
    bool carregado_ = false;
    QString codigo_;
    int codFornec_ = 0;
    QDate dtVenc_;
    Fixo valor_, vrJuro_, total_, vrPgto_;
};

} // namespace vx
