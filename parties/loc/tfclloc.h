#pragma once
// The client lookup list FClLoc, on FModulePA->IBDSCliente: clients not deleted, of the
// kind the switch PessoaJuridica selects, searched by name, in name order.  "&Incluir"
// opens the insertion form of that kind (TFCLPJInc or TFClPFInc) and closes the list
// without a choice.

#include "core/loc/formloc.h"

namespace Ui {
class TFClLoc;
}

namespace vx {

class TFClLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFClLoc(QWidget *pai = nullptr);
    ~TFClLoc() override;

    // True: legal persons (PJ = "Sim"); false: natural persons (PJ = "Não").
    bool PessoaJuridica = false;

    // The insertion form "&Incluir" opens for the current switch.
    QString classeInclusao() const;

protected:
    QStringList condicoesExtras() const override;
    ClasseLoc classeBusca() const override;
    void incluir() override;
    QString formInclusao() const override { return classeInclusao(); }
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFClLoc *ui;
};

extern TFClLoc *FClLoc;

} // namespace vx
