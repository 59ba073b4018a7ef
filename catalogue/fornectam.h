#pragma once
// A supplier's own size names, TFFornecTam ("Fornecedor - Tamanho"): one row of FORNECTAM
// per supplier with the names of both series, which replace the general size names where
// raw material is listed under that supplier.  Within a series the names stay consecutive.
// Saving and deleting need a supplier loaded: until then "Gravar" stays off.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFFornecTam;
}

namespace vx {

class TFFornecTam : public FormBase {
    Q_OBJECT
public:
    explicit TFFornecTam(QWidget *pai = nullptr);
    ~TFFornecTam() override;

    QCheckBox *ChBoxFornec;
    QLineEdit *EdCodFornec;
    QLineEdit *EdFornec;
    QList<QLineEdit *> EdITam;
    QList<QLineEdit *> EdATam;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QPushButton *BtnAbandonar;

    // Handlers.
    void FormShow();
    bool EdCodFornecExit();
    bool EdITam1Exit(QLineEdit *campo);
    bool EdATam1Exit(QLineEdit *campo);
    void EdITam1Change();
    void BtnGravarClick();
    void BtnExcluirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abreNomes(const QString &codigo);

    Ui::TFFornecTam *ui;
    QString carregado_;   // the supplier whose names are shown
    LinhaCarregada carregada_;   // and its names as shown
};

} // namespace vx
