#pragma once
// The stock deletion forms.
//
// Entries and exits (TFPAEntExc, TFMPEntExc, TFMDEntExc, TFPASaidaExc, TFMPSaidaExc,
// TFMDSaidaExc): the live day rows of the table in a read-only list, ordered by product
// or by launch date, with a search field; "Excluir" deletes the row under the cursor after
// "Confirma Exclusão ?", taking its quantities back out of stock (an entry; refused when a
// slot's stock is too low) or giving them back (an exit), in one transaction
// (stock/movimento_regras.h).
//
// Stock rows (TFPAEstExc, TFMPEstExc, TFMDEstExc): the live stock rows in a list by product
// name, read a page at a time through the name's index as the grid scrolls or the search
// text goes further (as the movement lists); "Excluir"
// asks twice and then marks the row deleted for good, whatever it holds.  Only full-access
// users reach the finished-product and raw-material forms (their menu items check it).
//
// The finished-product and raw-material forms list the rows of one grid kind: the opener
// sets ComGrade before showing.

#include "core/ui/formbase.h"
#include "stock/movimento_regras.h"

#include <QStringList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace Ui {
class TFPAEntExc;
class TFMPEntExc;
class TFMDEntExc;
class TFPASaidaExc;
class TFMPSaidaExc;
class TFMDSaidaExc;
class TFPAEstExc;
class TFMPEstExc;
class TFMDEstExc;
}

namespace vx {

class ExclusaoMovimento : public FormBase {
    Q_OBJECT
public:
    bool ComGrade = false;

    // Handlers (MEdEntExcExit / MEdSaidaExcExit, EdEntExcChange / EdSaidaExcChange).
    void FormShow();
    void RGrpTipoClick();
    bool MEdExcExit();
    void EdExcChange();
    void BtnExcluirClick();

protected:
    // entrada: entry rows (else exit rows).
    ExclusaoMovimento(estoque::Familia f, bool entrada, QWidget *pai);
    void inicia(const char *grade, const char *painel, const char *data, const char *texto);
    void showEvent(QShowEvent *e) override;

private:
    db::DataSet *dataSet() const;
    QLineEdit *buscaEmUso() const;
    void habilita();

    estoque::Familia familia_;
    bool entrada_;
    bool mostrado_ = false;
    QStringList titulosSlots_;
    QTableView *grade_ = nullptr;
    QWidget *painel_ = nullptr;
    QLineEdit *data_ = nullptr, *texto_ = nullptr;
    QRadioButton *porData_ = nullptr, *porProduto_ = nullptr;
    QPushButton *BtnExcluir = nullptr;
};

class ExclusaoEstoque : public FormBase {
    Q_OBJECT
public:
    bool ComGrade = false;

    void FormShow();
    void EdExcChange();
    void BtnExcluirClick();

protected:
    ExclusaoEstoque(estoque::Familia f, QWidget *pai);
    void inicia(const char *grade);
    void showEvent(QShowEvent *e) override;

private:
    db::DataSet *dataSet() const;
    void habilita();

    estoque::Familia familia_;
    bool mostrado_ = false;
    QTableView *grade_ = nullptr;
    QLineEdit *EdExc = nullptr;
    QPushButton *BtnExcluir = nullptr;
};

class TFPAEntExc : public ExclusaoMovimento {
    Q_OBJECT
public:
    explicit TFPAEntExc(QWidget *pai = nullptr);
    ~TFPAEntExc() override;

private:
    Ui::TFPAEntExc *ui;
};

class TFMPEntExc : public ExclusaoMovimento {
    Q_OBJECT
public:
    explicit TFMPEntExc(QWidget *pai = nullptr);
    ~TFMPEntExc() override;

private:
    Ui::TFMPEntExc *ui;
};

class TFMDEntExc : public ExclusaoMovimento {
    Q_OBJECT
public:
    explicit TFMDEntExc(QWidget *pai = nullptr);
    ~TFMDEntExc() override;

private:
    Ui::TFMDEntExc *ui;
};

class TFPASaidaExc : public ExclusaoMovimento {
    Q_OBJECT
public:
    explicit TFPASaidaExc(QWidget *pai = nullptr);
    ~TFPASaidaExc() override;

private:
    Ui::TFPASaidaExc *ui;
};

class TFMPSaidaExc : public ExclusaoMovimento {
    Q_OBJECT
public:
    explicit TFMPSaidaExc(QWidget *pai = nullptr);
    ~TFMPSaidaExc() override;

private:
    Ui::TFMPSaidaExc *ui;
};

class TFMDSaidaExc : public ExclusaoMovimento {
    Q_OBJECT
public:
    explicit TFMDSaidaExc(QWidget *pai = nullptr);
    ~TFMDSaidaExc() override;

private:
    Ui::TFMDSaidaExc *ui;
};

class TFPAEstExc : public ExclusaoEstoque {
    Q_OBJECT
public:
    explicit TFPAEstExc(QWidget *pai = nullptr);
    ~TFPAEstExc() override;

private:
    Ui::TFPAEstExc *ui;
};

class TFMPEstExc : public ExclusaoEstoque {
    Q_OBJECT
public:
    explicit TFMPEstExc(QWidget *pai = nullptr);
    ~TFMPEstExc() override;

private:
    Ui::TFMPEstExc *ui;
};

class TFMDEstExc : public ExclusaoEstoque {
    Q_OBJECT
public:
    explicit TFMDEstExc(QWidget *pai = nullptr);
    ~TFMDEstExc() override;

private:
    Ui::TFMDEstExc *ui;
};

} // namespace vx
