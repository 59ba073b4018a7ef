#pragma once
// The production (PCP) order forms: the entry form TFPAPedPCPInc (with or without the size
// grid) and its lookup list TFPAPedPCPLoc.  The writes are in sales/pcp_regras.h, the
// printed order in sales/pcp_relatorio.h.

#include "core/loc/formloc.h"
#include "core/ui/formbase.h"
#include "sales/pcp_regras.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class TFPAPedPCPInc;
class TFPAPedPCPLoc;
}

namespace vx {

class GradeConjunto;

// The lookup list on FModulePA2->IBDSPAPedPCP: orders of the grid kind whose number holds
// the text typed, in text order of their numbers.
class TFPAPedPCPLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFPAPedPCPLoc(QWidget *pai = nullptr);
    ~TFPAPedPCPLoc() override;

    bool ComGrade = false;

protected:
    QStringList condicoesExtras() const override;

private:
    Ui::TFPAPedPCPLoc *ui;
};

class TFPAPedPCPInc : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedPCPInc(QWidget *pai = nullptr);
    ~TFPAPedPCPInc() override;

    bool ComGrade = false;

    QLineEdit *EdCodPedido = nullptr, *MEdDtPedido = nullptr, *EdNumOrdem = nullptr, *EdObservacao = nullptr;
    QGroupBox *GrpBoxProduto = nullptr;
    QLineEdit *EdCodProd = nullptr, *EdProd = nullptr, *EdCodCor = nullptr, *EdTipoCor = nullptr, *EdCodTipo = nullptr,
              *EdTipo = nullptr, *IEdQt = nullptr;
    QComboBox *CBoxGrade = nullptr, *CBoxUnid = nullptr;
    QWidget *PnlQtVr = nullptr;
    QGroupBox *PnlQuant = nullptr;
    QList<QLineEdit *> EdQt;   // EdQt1..EdQt15
    QTableView *DBGrdItem = nullptr;
    QPushButton *BtnAcresc = nullptr, *BtnEliminar = nullptr, *BtnListar = nullptr, *BtnNovo = nullptr, *BtnAband = nullptr;
    QLabel *PnlItens = nullptr, *PnlUltPed = nullptr;
    TFPAPedPCPLoc *FPAPedPCPLoc = nullptr;

    void FormShow();
    void LimpaPedido(bool foco = true);
    void LimpaItem();
    bool EdCodPedidoExit();
    bool MEdDtPedidoExit();
    bool GrpBoxProdutoEnter();
    bool EdCodProdExit();
    bool CBoxGradeExit();
    // Entering the quantity panel (or, comGradeLista, the grid list): false after a refusal.
    bool PnlQtVrEnter(bool listaGrade = false);
    bool IEdQtExit();
    void PnlQuantEnter();
    bool PnlQuantExit();
    void BtnAcrescClick();
    void BtnEliminarClick();
    void BtnNovoClick();
    void BtnListarClick();
    // Opens the order's items (refusing an order of the other grid kind); false when refused.
    bool AbreItens();
    void AtualizaItens();
    QString numeroAtual() const { return numero_; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void focoMudou(QWidget *antigo, QWidget *novo);
    bool carregaPedido();
    void preencheSlots(qint64 grades);
    void CarregaUnidades(const QString &unidEstoque);
    qint64 gradesAtuais() const;

    Ui::TFPAPedPCPInc *ui;
    GradeConjunto *modeloItens_ = nullptr;
    vendas::GradePCP grade_;
    QString numero_;      // the order shown (empty: a new one)
    bool ocupado_ = false;
};

} // namespace vx
