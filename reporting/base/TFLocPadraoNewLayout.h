#pragma once
// The chooser of a report's stored layout, shown by the report base when the report has
// stored layouts and none of them is the default.  It has no cancel: however it is closed
// (the close button, Esc, a double click on the list), the entry selected then is the
// choice.  Enter moves the focus to the next control.

#include "core/ui/formbase.h"

#include <QStringList>

class QListWidget;

namespace Ui {
class TFLocPadraoNewLayout;
}

namespace vx::rel {

class TFLocPadraoNewLayout : public FormBase
{
    Q_OBJECT
public:
    explicit TFLocPadraoNewLayout(QWidget *pai = nullptr);
    ~TFLocPadraoNewLayout() override;

    QListWidget *LBoxLayout() const;
    // Clears the list, adds the entries and selects the first.
    void preenche(const QStringList &entradas);
    // The selected entry (the first when the selection was cleared).
    int indiceEscolhido() const;
    QString escolha() const;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFLocPadraoNewLayout *ui;
};

} // namespace vx::rel
