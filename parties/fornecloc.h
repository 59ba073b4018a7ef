#pragma once
// The supplier lookup list FFornecLoc, on FModulePA->IBDSFornec: suppliers not deleted, of
// the kind the switch PessoaJuridica selects, searched by name, in name order.  "&Incluir"
// opens the insertion form of that kind (TFFornecInc or TFFornecFInc) and closes the list
// without a choice.

#include "core/loc/formloc.h"

namespace Ui {
class TFFornecLoc;
}

namespace vx {

class TFFornecLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFFornecLoc(QWidget *pai = nullptr);
    ~TFFornecLoc() override;

    // True: legal persons (PJ = "Sim"); false: natural persons (PJ = "Não").  Every caller
    // sets it before showing the list; it keeps the last value.
    bool PessoaJuridica = false;

protected:
    QStringList condicoesExtras() const override;
    void incluir() override;
    QString formInclusao() const override;

private:
    Ui::TFFornecLoc *ui;
};

// The run's instance (made at start-up by criaListasFornecFunc); nullptr before.
extern TFFornecLoc *FFornecLoc;
// FFornecLoc, made on first use (as a child of pai) when start-up did not make it.
TFFornecLoc &FornecLoc(QWidget *pai = nullptr);

} // namespace vx
