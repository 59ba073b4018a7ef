#pragma once
// The order-item lookup of the partial confirmation ("Confirmação de Produto"): the
// order's items in a read-only grid; typing a description moves to the first item whose
// description begins with it; "&Exportar" chooses the current line.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"

#include <vector>

namespace Ui {
class TFPAPedItemLoc;
}

namespace vx {

struct LinhaItemLoc {
    QString codProd, codCor, codTipo, grade, prod;
    Fixo qtGrade, qtTotal, vrBruto, vrLiq, vrTotal;
};

class TFPAPedItemLoc : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedItemLoc(const std::vector<LinhaItemLoc> &linhas, QWidget *pai = nullptr);
    ~TFPAPedItemLoc() override;

    Ui::TFPAPedItemLoc *ui;
    // The line chosen (valid after Accepted).
    int escolhido() const;
    void EdLocChange(const QString &texto);

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::vector<LinhaItemLoc> linhas_;
};

} // namespace vx
