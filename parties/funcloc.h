#pragma once
// The employee lookup list FFuncLoc, on FModulePA->IBDSFuncion: employees not deleted,
// searched by name, in name order; with the switch SoVendedor only the salespeople (the
// employees whose role is "Vendedor(a)").

#include "core/loc/formloc.h"

namespace Ui {
class TFFuncLoc;
}

namespace vx {

class TFFuncLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFFuncLoc(QWidget *pai = nullptr);
    ~TFFuncLoc() override;

    // True: only salespeople.  Set by the callers; it keeps the last value.
    bool SoVendedor = false;

protected:
    QStringList condicoesExtras() const override;

private:
    Ui::TFFuncLoc *ui;
};

// The run's instance (made at start-up by criaListasFornecFunc); nullptr before.
extern TFFuncLoc *FFuncLoc;
// FFuncLoc, made on first use (as a child of pai) when start-up did not make it.
TFFuncLoc &FuncLoc(QWidget *pai = nullptr);

// The salesperson of a code typed in a form: an active employee whose role is
// "Vendedor(a)".  Not found (or no code): the list of salespeople.  True when a salesperson
// was found or chosen: he is then the current row of FModulePA->IBDSFuncion.  A code that
// is not an integer gives its message and false.
bool BuscaVendedor(const QString &codigo, QWidget *pai = nullptr);

} // namespace vx
