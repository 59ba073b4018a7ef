#pragma once
// TFPADFPrintConf ("Doc. Fiscal Emitido - Listagem configurada"): for one document, which
// fields of the "PADF" layout print (right list) and which do not (left list), a field
// replaced by another field ("a > b") or by a typed text ("abc"); "&Listar" freezes the
// choice into the document's own layout rows and prints with them.

#include "core/ui/formbase.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace Ui {
class TFPADFPrintConf;
}

namespace vx {

class TFPADFPrintConf : public FormBase {
    Q_OBJECT
public:
    explicit TFPADFPrintConf(QWidget *pai = nullptr);
    ~TFPADFPrintConf() override;

    Ui::TFPADFPrintConf *ui;
    QLineEdit *EdDocFiscal;
    QTabWidget *PagCtrl;
    QPushButton *BtnAnt, *BtnProx, *BtnNovo, *BtnExcluir, *BtnListar, *BtnAbandonar;

    // One page per block, in the layout's print order.
    struct Pagina {
        QString bloco, nome;
        QListWidget *origem, *destino;
        QPushButton *p1, *v1, *pt, *vt, *troca, *str, *exc;
        QLineEdit *texto;
        bool doDocumento = false;
    };
    QList<Pagina> paginas;
    QString numero() const;

    void FormShow();
    bool PnlDocFiscalExit();
    void carrega(Pagina &p, bool todosDireita = false);
    void move(Pagina &p, bool paraDireita, bool todos);
    void SBtnTrocaClick(Pagina &p);
    void SBtnStrClick(Pagina &p);
    void LBoxDblClick(Pagina &p, QListWidget *lista);
    void BtnExcClick(Pagina &p);
    void BtnExcluirClick();
    void BtnListarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString trocaPendente_;   // the left entry waiting for the double click that replaces it
    int paginaTroca_ = -1;
};

} // namespace vx
