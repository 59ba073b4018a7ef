#pragma once
// The exchange forms: "Documento de Troca" (TFRecTroca, new receivables), "Cheque de
// Troca" (TFRChTroca, new cheques) and "Documento e Cheque de Troca" (TFRecRChTroca, both),
// and the two pickers of the items taken in ("Documento a ser trocado", "Cheque a ser
// trocado").  The three forms are one core (FormTroca) given their variant: the header, the
// loading of an exchange, the take-in and restore, the totals and the pages of the new
// items; every write is one call of the exchange rules (finance/troca_regras.h).

#include "core/ui/formbase.h"
#include "finance/troca_regras.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace Ui {
class TFTrocaRec;
class TFTrocaRCh;
class TFRecTroca;
class TFRChTroca;
class TFRecRChTroca;
}

namespace vx {

// Picker of a receivable to take in; accepted: codigo() names it.
class TFTrocaRec : public FormBase {
    Q_OBJECT
public:
    explicit TFTrocaRec(QWidget *pai = nullptr);
    ~TFTrocaRec() override;

    QVariant codCliente, codVend;   // the exchange's client and salesperson
    QString cliente, vend;
    QLineEdit *EdCodigo, *EdCodCliente, *EdCliente, *EdCodVend, *EdVend, *REdValor, *REdVrLiq, *MEdDtVenc;
    QPushButton *BtnExportar, *BtnAband;

    QString codigo() const { return localizado_; }
    void Limpa();
    bool EdCodigoExit();
    void BtnExportarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFTrocaRec *ui;
    QString localizado_;
};

// Picker of a received cheque to take in; accepted: chave() names it.
class TFTrocaRCh : public FormBase {
    Q_OBJECT
public:
    explicit TFTrocaRCh(QWidget *pai = nullptr);
    ~TFTrocaRCh() override;

    QVariant codCliente;
    QString cliente;
    QLineEdit *EdCodBanco, *EdBanco, *MEdCheque, *EdConta, *EdValor, *EdTitular, *EdCodCliente, *EdCliente;
    QPushButton *BtnExportar, *BtnAband;

    troca::ChaveCheque chave() const { return localizado_; }
    void Limpa();
    bool PnlChequeExit();
    void BtnExportarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFTrocaRCh *ui;
    troca::ChaveCheque localizado_;
    bool achado_ = false;
};

class PaginaDocTroca;
class PaginaChTroca;

// The one core of the three exchange forms, parameterised by their variant (which new
// items they issue, the kind they record, their caption).  Widgets are found by their
// names after setupUi; the pages of the new items the variant issues are made then.
class FormTroca : public FormBase {
    Q_OBJECT
public:
    QLineEdit *EdCodTroca, *REdVrLanc, *REdVrTroca, *EdCodClienteTr, *EdClienteTr, *EdCodVendTr, *EdVendTr, *MEdDtTroca,
        *REdVrPCTr, *REdVrDescTr, *EdObsTr;
    QCheckBox *ChBoxPJ;
    QTabWidget *PgCtrl;
    QTableWidget *DBGrid1, *DBGrid2;
    QLabel *LblQtDoc, *LblVrDoc, *LblQtRCh, *LblVrRCh;
    QPushButton *BtnRec, *BtnRCh, *BtnListar, *BtnNovo, *BtnAband;
    // The pages of the new receivable and of the new cheque (null when the variant issues
    // none of them).
    PaginaDocTroca *doc = nullptr;
    PaginaChTroca *ch = nullptr;

    int codTroca() const;
    troca::CabecalhoTroca cabecalho() const;
    // Clears the form for a new exchange.
    void LimpaTroca(bool foco = true);
    // Loads the exchange typed in EdCodTroca; false (and cleared) when refused.
    bool EdCodTrocaExit();
    // Rereads the lists of the current exchange and recomputes the totals.
    void Atualiza();
    void BtnRecClick();
    void BtnRChClick();
    // Prints the exchange typed in EdCodTroca ("&Listar").
    void BtnListarClick();
    // Restore of the row selected in the taken-in lists (Delete key in those grids).
    void RestauraDoc();
    void RestauraCh();
    // Entering the pages: the client and the salesperson must be given.
    bool PagCtrlEnter();
    // A date before today is taken only when the user confirms it; refused, the page that
    // holds the field comes to the front.
    bool confirmaDataPassada(QLineEdit *ed);
    void mostraPaginaDe(QWidget *w);
    // True while the focus is going to "&Documento", "&Cheque" or "&Listar": the new
    // item's fields are not checked on the way there.
    bool paraBotoesTroca() const;
    // After a new item was written: the exchange number it drew, the caption and the lists.
    void acrescentou(const QString &codigo);

protected:
    FormTroca(QWidget *pai, const troca::Variante &variante);
    void iniciaTroca();
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool clienteEVendedor();
    void mudouNumero(const QString &codigo);
    // Clears the pages of the new items.
    void limpaNovos();

    const troca::Variante &variante_;
    troca::TotaisTroca totais_;
};

// The page of a new receivable, shared by the receivables-only and the combined form.
class PaginaDocTroca : public QObject {
    Q_OBJECT
public:
    PaginaDocTroca(FormTroca *f);
    QLineEdit *EdCodDoc, *MEdDtDoc, *MEdDtVenc, *REdValor, *REdVrLiq, *REdJrMes, *REdVrJuro, *REdMulta, *REdVrMulta,
        *REdDescont, *REdVrDesc;
    QComboBox *CBoxTipo;
    QPushButton *BtnAcresc, *BtnEliminar;
    QTableWidget *DBGrdTrocaRec;

    void Calcula();
    // A number of a receivable already issued: this exchange's is loaded for alteration,
    // any other is refused with its client, value and due date.
    bool EdCodDocExit();
    void Limpa();
    void Atualiza(int codTroca);
    void BtnAcrescClick();
    void BtnEliminarClick();

private:
    FormTroca *f_;
};

// The page of a new cheque.
class PaginaChTroca : public QObject {
    Q_OBJECT
public:
    PaginaChTroca(FormTroca *f);
    QLineEdit *EdCodBanco, *EdBanco, *MEdCheque, *EdConta, *EdAgencia, *MEdData, *REdValorCh, *EdTitular, *MEdCNPJ_CPF, *EdObs;
    QCheckBox *ChBoxTPJ;
    QPushButton *BtnAcrescCh, *BtnEliminarCh;
    QTableWidget *DBGrdTrocaRCh;

    void Limpa();
    void Atualiza(int codTroca);
    void TitularPJ(bool pj);
    // Leaving bank, cheque and account: a cheque of this exchange is loaded for alteration;
    // another client's, one outside the exchange, or one returned, settled or repassed is
    // refused and the page cleared.
    bool PnlChDadosExit();
    void BtnAcrescClick();
    void BtnEliminarClick();

private:
    FormTroca *f_;
};

// The three forms: each its own layout, the one core.
class TFRecTroca : public FormTroca {
    Q_OBJECT
public:
    explicit TFRecTroca(QWidget *pai = nullptr);
    ~TFRecTroca() override;

private:
    Ui::TFRecTroca *ui;
};

class TFRChTroca : public FormTroca {
    Q_OBJECT
public:
    explicit TFRChTroca(QWidget *pai = nullptr);
    ~TFRChTroca() override;

private:
    Ui::TFRChTroca *ui;
};

class TFRecRChTroca : public FormTroca {
    Q_OBJECT
public:
    explicit TFRecRChTroca(QWidget *pai = nullptr);
    ~TFRecRChTroca() override;

private:
    Ui::TFRecRChTroca *ui;
};

void RegistraFormulariosTroca();

} // namespace vx
