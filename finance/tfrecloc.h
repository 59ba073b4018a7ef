#pragma once
// The receivable lookup list FRecLoc, on FModuleDoc->IBDSRec: receivables not deleted,
// searched by client name, open ones only unless "Incluir documentos baixados" is ticked,
// by client and latest due date first.  Shared by the entry and the settlement forms.

#include "core/loc/formloc.h"

class QCheckBox;

namespace Ui {
class TFRecLoc;
}

namespace vx {

class TFRecLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFRecLoc(QWidget *pai = nullptr);
    ~TFRecLoc() override;

    QCheckBox *ChBoxBaixa;

protected:
    QStringList condicoesExtras() const override;
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFRecLoc *ui;
};

extern TFRecLoc *FRecLoc;
// FRecLoc, made on first use.
TFRecLoc &RecLoc(QWidget *pai = nullptr);

} // namespace vx
