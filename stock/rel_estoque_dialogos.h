#pragma once
// The dialogs of the stock reports and inventories: stock position and price lists, entry
// and exit lists of a period, creation and editing of a month's inventory snapshot, and
// the inventory books.  One design per family, told apart by the kind of stock.

#include "core/ui/formbase.h"
#include "stock/relatorios_estoque_regras.h"

#include <QList>
#include <QIcon>
#include <QPointer>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;

namespace Ui {
class TFRelEst;
class TFRelMov;
class TFInventCria;
class TFInventEst;
class TFRelInventario;
}

namespace vx {
class GradeConjunto;
}

namespace vx::db {
class Transacao;
}

namespace vx::estoque {

// Stock position and price lists (TFRelPAEst, TFRelMPEst, TFRelMDEst).
class DialogoEstoque : public FormBase {
    Q_OBJECT
public:
    DialogoEstoque(QWidget *pai, Tipo tipo);
    ~DialogoEstoque() override;

    Ui::TFRelEst *ui;
    QList<QRadioButton *> RGrpTipo2;   // the layouts, in order

    void FormShow();
    void RGrpTipoClick();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tipo tipo_;
};

class TFRelPAEst : public DialogoEstoque { public: explicit TFRelPAEst(QWidget *pai = nullptr) : DialogoEstoque(pai, Tipo::PA) {} };
class TFRelMPEst : public DialogoEstoque { public: explicit TFRelMPEst(QWidget *pai = nullptr) : DialogoEstoque(pai, Tipo::MP) {} };
class TFRelMDEst : public DialogoEstoque { public: explicit TFRelMDEst(QWidget *pai = nullptr) : DialogoEstoque(pai, Tipo::MD) {} };

// Entry and exit lists of a period (TFRelPAEnt .. TFRelMDSaida).
class DialogoMovimento : public FormBase {
    Q_OBJECT
public:
    DialogoMovimento(QWidget *pai, Tipo tipo, bool entrada);
    ~DialogoMovimento() override;

    Ui::TFRelMov *ui;

    void FormShow();
    void RGrpTipoClick();
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tipo tipo_;
    bool entrada_;
    bool fornecedor_;
};

class TFRelPAEnt : public DialogoMovimento { public: explicit TFRelPAEnt(QWidget *pai = nullptr) : DialogoMovimento(pai, Tipo::PA, true) {} };
class TFRelPASaida : public DialogoMovimento { public: explicit TFRelPASaida(QWidget *pai = nullptr) : DialogoMovimento(pai, Tipo::PA, false) {} };
class TFRelMPEnt : public DialogoMovimento { public: explicit TFRelMPEnt(QWidget *pai = nullptr) : DialogoMovimento(pai, Tipo::MP, true) {} };
class TFRelMPSaida : public DialogoMovimento { public: explicit TFRelMPSaida(QWidget *pai = nullptr) : DialogoMovimento(pai, Tipo::MP, false) {} };
class TFRelMDEnt : public DialogoMovimento { public: explicit TFRelMDEnt(QWidget *pai = nullptr) : DialogoMovimento(pai, Tipo::MD, true) {} };
class TFRelMDSaida : public DialogoMovimento { public: explicit TFRelMDSaida(QWidget *pai = nullptr) : DialogoMovimento(pai, Tipo::MD, false) {} };

// Creation of a month's snapshot (TFPAInventCria, TFMPInventCria, TFMDInventCria).
class DialogoInventCria : public FormBase {
    Q_OBJECT
public:
    DialogoInventCria(QWidget *pai, Tipo tipo);
    ~DialogoInventCria() override;

    Ui::TFInventCria *ui;

    void FormShow();
    void BtnCriarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tipo tipo_;
};

class TFPAInventCria : public DialogoInventCria { public: explicit TFPAInventCria(QWidget *pai = nullptr) : DialogoInventCria(pai, Tipo::PA) {} };
class TFMPInventCria : public DialogoInventCria { public: explicit TFMPInventCria(QWidget *pai = nullptr) : DialogoInventCria(pai, Tipo::MP) {} };
class TFMDInventCria : public DialogoInventCria { public: explicit TFMDInventCria(QWidget *pai = nullptr) : DialogoInventCria(pai, Tipo::MD) {} };

// Corrections of a month's snapshot, line by line (TFPAInventEst, TFMPInventEst, TFMDInventEst).
class DialogoInventEst : public FormBase {
    Q_OBJECT
public:
    DialogoInventEst(QWidget *pai, Tipo tipo);
    ~DialogoInventEst() override;

    Ui::TFInventEst *ui;

    void FormShow();
    bool PnlPeriodoExit();
    void EdLocChange();
    // Posts the pending change of the current line; false when it was refused.
    bool grava();
    void cancela();

    // The image at the head of a grid line: one for a product with a quantity, another for
    // a quantity of 0.
    static QIcon imagemLinha(bool quantidadeZero);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void mostraLinha();
    QVariant marcaLinha(int linha, int coluna, int papel) const;
    void editou();

    Tipo tipo_;
    db::DataSet *ds_;
    QPointer<GradeConjunto> grade_;
    bool carregando_ = false;
    bool pendente_ = false;
    int linhaEditada_ = 0;
};

class TFPAInventEst : public DialogoInventEst { public: explicit TFPAInventEst(QWidget *pai = nullptr) : DialogoInventEst(pai, Tipo::PA) {} };
class TFMPInventEst : public DialogoInventEst { public: explicit TFMPInventEst(QWidget *pai = nullptr) : DialogoInventEst(pai, Tipo::MP) {} };
class TFMDInventEst : public DialogoInventEst { public: explicit TFMDInventEst(QWidget *pai = nullptr) : DialogoInventEst(pai, Tipo::MD) {} };

// The inventory books: one kind (TFRelPAInvent, TFRelMPInvent, TFRelMDInvent) or the
// combined one over the ticked kinds (TFRelInvent).
class DialogoLivro : public FormBase {
    Q_OBJECT
public:
    // geral: the combined book (tipo is not used).
    DialogoLivro(QWidget *pai, Tipo tipo, bool geral);
    ~DialogoLivro() override;

    Ui::TFRelInventario *ui;

    void FormShow();
    void BtnRelClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tipo tipo_;
    bool geral_;
    std::unique_ptr<db::Transacao> trInvent_;
    std::unique_ptr<db::DataSet> IBDSInvent;
};

class TFRelPAInvent : public DialogoLivro { public: explicit TFRelPAInvent(QWidget *pai = nullptr) : DialogoLivro(pai, Tipo::PA, false) {} };
class TFRelMPInvent : public DialogoLivro { public: explicit TFRelMPInvent(QWidget *pai = nullptr) : DialogoLivro(pai, Tipo::MP, false) {} };
class TFRelMDInvent : public DialogoLivro { public: explicit TFRelMDInvent(QWidget *pai = nullptr) : DialogoLivro(pai, Tipo::MD, false) {} };
class TFRelInvent : public DialogoLivro { public: explicit TFRelInvent(QWidget *pai = nullptr) : DialogoLivro(pai, Tipo::PA, true) {} };

} // namespace vx::estoque
