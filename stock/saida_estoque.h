#pragma once
// The stock exit forms: finished product (TFPASaidaInc, "Saída - Produto Acabado"), raw
// material (TFMPSaidaInc, "Saída - Matéria Prima") and miscellaneous material
// (TFMDSaidaInc, "Saída - Material Diverso").
//
// One exit names the date and the item; entering the quantities shows the item's stock
// row (read only); "Gravar" checks the stock slot by slot and writes the exit to the day's
// exit row and the stock row in one step (stock/movimento_regras.h), warns when the stock
// reached its minimum, and clears the form for the next exit.  The opener sets ComGrade
// (finished product and raw material) before showing.

#include "core/ui/formbase.h"
#include "stock/movimento_regras.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFPASaidaInc;
class TFMPSaidaInc;
class TFMDSaidaInc;
}

namespace vx {

class SaidaEstoque : public FormBase {
    Q_OBJECT
public:
    bool ComGrade = false;

    // Handlers.
    void FormShow();
    bool MEdDtLancExit();
    bool EdCodProdExit();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    bool EdCodFornecExit();
    void PnlQuantEnter();
    bool EdQt1Exit(QLineEdit *campo);
    bool IEdQtExit();
    void BtnGravarClick();
    void LimpaCampos();

protected:
    SaidaEstoque(estoque::Familia f, QWidget *pai);
    void inicia();
    void showEvent(QShowEvent *e) override;

private:
    template <class W = QLineEdit>
    W *w(const char *nome) const;
    db::DataSet *estoque() const;
    estoque::ItemEstoque itemDigitado() const;
    bool noItem(db::DataSet *ds) const;
    bool escolheNaLista();
    void mostraNomes();
    void mostraDados(db::DataSet *ds);
    QLineEdit *primeiraQuantidade() const;

    estoque::Familia familia_;
    QStringList nomesSlots_;
    QList<QLineEdit *> slots_;
    QLineEdit *EdCodProd = nullptr, *EdProd = nullptr, *EdCodCor = nullptr, *EdNomeCor = nullptr,
              *EdCodTipo = nullptr, *EdNomeTipo = nullptr, *EdCodFornec = nullptr, *EdFornec = nullptr,
              *MEdDtLanc = nullptr, *IEdQt = nullptr;
    QCheckBox *ChBoxPJ = nullptr;
    QPushButton *BtnGravar = nullptr;
};

class TFPASaidaInc : public SaidaEstoque {
    Q_OBJECT
public:
    explicit TFPASaidaInc(QWidget *pai = nullptr);
    ~TFPASaidaInc() override;

private:
    Ui::TFPASaidaInc *ui;
};

class TFMPSaidaInc : public SaidaEstoque {
    Q_OBJECT
public:
    explicit TFMPSaidaInc(QWidget *pai = nullptr);
    ~TFMPSaidaInc() override;

private:
    Ui::TFMPSaidaInc *ui;
};

class TFMDSaidaInc : public SaidaEstoque {
    Q_OBJECT
public:
    explicit TFMDSaidaInc(QWidget *pai = nullptr);
    ~TFMDSaidaInc() override;

private:
    Ui::TFMDSaidaInc *ui;
};

} // namespace vx
