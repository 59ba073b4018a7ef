#pragma once
// The document-type register (TFTipDoc, "Tipo de Documento"): types are added and deleted,
// never renamed; the three default types (codes 1, 2 and 3) cannot be deleted.  Other forms
// offer the types by name ("select * from TipDoc where Flag <> 3 order by Tipo").

#include "parties/cargo_lista.h"

namespace Ui {
class TFTipDoc;
}

namespace vx {

class TFTipDoc : public CadastroNomes {
    Q_OBJECT
public:
    explicit TFTipDoc(QWidget *pai = nullptr);
    ~TFTipDoc() override;

    QLineEdit *EdTipo = nullptr;

private:
    Ui::TFTipDoc *ui;
};

} // namespace vx
