#pragma once
// TFPADFCC ("Carta de Correção"): the correction letter of the document loaded in the hand
// entry; up to seven corrections, each naming one of 36 especificações (padf_cc.h), and the
// letter's print TFRPADFCC.

#include "core/ui/formbase.h"
#include "fiscal_issued/padf_cc.h"
#include "reporting/relatorio.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui {
class TFPADFCC;
}

namespace vx {

// The letter's print: Letter, portrait, laid out in code (no stored layout, no
// identification footer).  Built on the letter as stored.
class TFRPADFCC : public rel::Relatorio {
    Q_OBJECT
public:
    explicit TFRPADFCC(const QString &numero, QObject *dono = nullptr);
    void Preview(QWidget *pai = nullptr) { preview(pai); }
};

class TFPADFCC : public FormBase {
    Q_OBJECT
public:
    TFPADFCC(const QString &numero, QWidget *pai = nullptr);
    ~TFPADFCC() override;

    Ui::TFPADFCC *ui;
    QLineEdit *EdCodigo, *EdSerie, *MEdSerieDt, *EdObs;
    QComboBox *CBoxEspec;
    QPushButton *BtnGravar, *BtnExcluir, *BtnImprimir, *BtnAbandonar;
    QTableWidget *DBGrdCorrecoes;

    const df::CartaDF &carta() const { return carta_; }

    void FormShow();
    void atualiza();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *livre(int n) const;
    df::CartaDF carta_;
    bool mostrado_ = false;
};

} // namespace vx
