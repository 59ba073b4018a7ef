#pragma once
// The live report on the layout designer's screen: its bands stacked in design order,
// each with its elements drawn where they stand, and the selected band or element
// highlighted.  The view only reads the report; the highlight is not a change of it.

#include "reporting/relatorio.h"

#include <QPointer>
#include <QWidget>

namespace vx::rel {

class Banda;
class Relatorio;

class VisaoLayout : public QWidget
{
    Q_OBJECT
public:
    // The highlight of the selected item (red DD, green DD, blue 00).
    static QColor corDestaque() { return QColor(0xDD, 0xDD, 0x00); }

    explicit VisaoLayout(QWidget *pai = nullptr);

    // The report shown (not owned), and a band left out of the view (the page footer,
    // which no layout changes).
    void defineRelatorio(Relatorio *r, const Banda *omitida = nullptr);
    Relatorio *relatorio() const { return relatorio_; }
    void defineSelecao(QObject *componente);
    QObject *selecao() const { return selecao_; }
    // The report changed: size and picture made again.
    void atualiza();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QPointer<Relatorio> relatorio_;
    QPointer<const Banda> omitida_;
    QPointer<QObject> selecao_;
};

} // namespace vx::rel
