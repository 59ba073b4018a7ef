#pragma once
// The colour lookup list FCorLoc, on FModulePA->IBDSCor: colours not deleted, searched by
// name.  With ComGrade (set by the caller to its own grid mode, kept until set again) and
// production lots in use (CONTROLE.Lote "Sim"), the composite colours are listed among the
// colours, in name order; otherwise the colours alone, by name.  "&Incluir" opens the
// colour register and leaves the list open.

#include "catalogue/catalogo_loc.h"

namespace Ui {
class TFCorLoc;
}

namespace vx {

class TFCorLoc : public ListaCatalogo {
    Q_OBJECT
public:
    explicit TFCorLoc(QWidget *pai = nullptr);
    ~TFCorLoc() override;

    bool ComGrade = false;

    QStringList sqlPesquisa() const override;

private:
    Ui::TFCorLoc *ui;
};

extern TFCorLoc *FCorLoc;

} // namespace vx
