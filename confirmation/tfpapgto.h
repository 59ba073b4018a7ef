#pragma once
// The choice of how a sale (an order paid at entry, or a confirmation) is paid: "À Vista",
// "Cheque", "Documento" or "Outros".  "Cheque" and "Documento" open the dialogs of the
// linked cheques and receivables; the chosen text goes to the sale's FORMAPGTO.  A sale
// never has linked receivables and cheques at once: another form is refused while either
// exists.

#include "core/ui/formbase.h"

#include <functional>

class QListWidget;
class QPushButton;

namespace Ui {
class TFPAPgto;
}

namespace vx {

// The item preselected: linked receivables "Documento", else linked cheques "Cheque",
// else the stored form when it names an item, else "Documento" when the payment
// condition has instalments, else "À Vista".  Index 0..3 of the list.
int PreselecaoPgto(bool temRec, bool temRCh, const QString &formaGuardada, int qtParcCondicao);

class TFPAPgto : public FormBase {
    Q_OBJECT
public:
    TFPAPgto(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai = nullptr);
    ~TFPAPgto() override;

    QListWidget *LBoxPgto = nullptr;
    QPushButton *BtnConf = nullptr;

    bool DoPedido = false;
    QString CodConf, CodPed, DataVenda;

    // The payment dialogs, replaceable: true when they ended confirmed.
    std::function<bool(TFPAPgto &)> abreCheques;
    std::function<bool(TFPAPgto &)> abreDocumentos;

    void FormShow();
    void BtnConfClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool temRec() const;
    bool temRCh() const;
    Ui::TFPAPgto *ui;
};

} // namespace vx
