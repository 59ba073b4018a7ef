#pragma once
// The trim registers: trim colours TFEnfCorInc ("Cor do Enfeite", ENFCOR) and trim types
// TFEnfTipo ("Tipo do Enfeite", ENFTIPO), the twins of the colour and type registers.  The
// trim colour code may not be left empty.

#include "catalogue/cor.h"
#include "catalogue/tipcalc.h"

namespace Ui {
class TFEnfCorInc;
class TFEnfTipo;
}

namespace vx {

class TFEnfCorInc : public CadastroCor {
    Q_OBJECT
public:
    explicit TFEnfCorInc(QWidget *pai = nullptr);
    ~TFEnfCorInc() override;

private:
    Ui::TFEnfCorInc *ui;
};

class TFEnfTipo : public CadastroTipo {
    Q_OBJECT
public:
    explicit TFEnfTipo(QWidget *pai = nullptr);
    ~TFEnfTipo() override;

private:
    Ui::TFEnfTipo *ui;
};

} // namespace vx
