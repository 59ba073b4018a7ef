#pragma once
// The program's look: Qt's Fusion style, with the control that has the focus always
// marked.
//
// Fusion marks the focus of a combo box, a check box, a radio button, a push button and
// the current cell of a grid only after the focus has moved by Tab; the users move it by
// Enter (core/ui/formbase.h), and the program moves it itself after a lookup or a save, so
// those controls showed nothing.  Here every window draws the focus marks however the
// focus came, and a grid or list with the focus has a frame in the highlight colour (an
// empty grid has no cell to mark).  Sizes and margins are Fusion's own: no control moves.
//
//     vx::InstalaEstiloPrograma();   // once, after the QApplication is made

#include <QProxyStyle>

namespace vx {

class EstiloPrograma : public QProxyStyle {
    Q_OBJECT
public:
    EstiloPrograma();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption *opcao, QPainter *pintor,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement elemento, const QStyleOption *opcao, QPainter *pintor,
                     const QWidget *widget = nullptr) const override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

// Makes EstiloPrograma the application's style (again, if it already is).
void InstalaEstiloPrograma();

} // namespace vx
