#pragma once
// A read-only box of text lines, one under the other in a fixed-width font, for memos that
// may run to a line per order of the history: the lines are made only when they are shown
// (the box keeps a count and a way to make line i), so a million lines cost what the
// visible ones cost.  Lines can be selected and copied (Ctrl+C).

#include <QListView>
#include <QString>

#include <functional>

namespace vx {

class MemoLinhas : public QListView {
    Q_OBJECT
    Q_PROPERTY(QString text READ toPlainText)
public:
    explicit MemoLinhas(QWidget *pai = nullptr);
    ~MemoLinhas() override;

    // Shows `quantas` lines; line i is linha(i).
    void mostra(int quantas, std::function<QString(int)> linha);
    void clear();

    int quantasLinhas() const;
    QString linha(int i) const;
    // Every line, joined by '\n'.
    QString toPlainText() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    class Modelo;
    Modelo *modelo_;
};

} // namespace vx
