#pragma once
// TFPADFConf ("Doc. Fiscal Emitido - Vinculado ao Pedido"): the fiscal document of an order
// confirmation, made in one save (df_conf.h), then listed on the text printer or sent as
// NF-e.  Closed with OK when the document was written; numeroGravado() is its number.

#include "core/ui/formbase.h"
#include "fiscal_issued/df_conf.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace Ui {
class TFPADFConf;
}

namespace vx {

class TFPADFConf : public FormBase {
    Q_OBJECT
public:
    TFPADFConf(const QString &codConf, const QString &codPed, QWidget *pai = nullptr);
    ~TFPADFConf() override;

    QString CodConf, CodPed;
    Ui::TFPADFConf *ui;
    QLineEdit *EdCodigo;
    QTabWidget *PagCtrl;
    QPushButton *BtnAnt, *BtnProx, *BtnGravar, *BtnAbandonar;

    QString numeroGravado() const { return numeroGravado_; }
    // The form's fields as the save reads them.
    df::DadosDFConf dados() const;
    // The Simples credit dialog, replaceable (tests): value and rate.
    df::PedeSimples pedeSimples;

    void FormShow();
    void BtnGravarClick();
    void mudaPagina(int delta);
    // A CFOP typed must be one in use; otherwise (and for an empty first CFOP) the lookup
    // list of the codes in use.
    bool regraCFOP(QLineEdit *e);
    // The transporter's city, only as a municipality of MUNIC (typed keys open the list).
    bool buscaCidade();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    static int indiceRadio(const QGroupBox *g);
    QString numeroGravado_;
};

} // namespace vx
