#pragma once
// TFPRNLPT ("Listagem para Configuração"): prints numbered column rulers in the three print
// modes of the layout engine, optionally after raw control strings, so that the line and
// column of a layout row can be read off the printer's own paper.  It has a text printer of
// its own with the default settings.

#include "core/ui/formbase.h"
#include "reporting/texto/tplpt.h"

#include <memory>

namespace Ui {
class TFPRNLPT;
}

namespace vx {

class TFPRNLPT : public FormBase
{
    Q_OBJECT
public:
    explicit TFPRNLPT(QWidget *pai = nullptr);
    ~TFPRNLPT() override;

    Ui::TFPRNLPT *ui;
    // The form's own printer ("PRNLPT" of the form).
    TPLPT PRNLPT;

    // Text trimmed and left-padded with "0" to at least N characters; never cut.
    static QString StrZero(const QString &Texto, int N);
    // The ruler of a mode (0 condensed, 1 normal, 2 expanded), numbered or dotted.
    static QString Regua(int Tipo, bool Numerada);

public slots:
    void FormShow();
    void BtnListarClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    int tipo() const;
};

} // namespace vx
