#pragma once
// Copies of a group of controls made at run time from a hidden template (the news items),
// and the panel that places its children by alignment the way the template was drawn.
//
// Names: a copy of a control is named by the caller; each child of a copied container is
// copied into the copy under the copy's name followed by the child's own name, so that the
// title label "Lbl_title" of the copy "PnlItem2" is "PnlItem2Lbl_title".

#include <QFrame>

namespace vx::noticias {

enum class Alinhamento {
    Nenhum,     // keeps its own geometry
    Topo,       // full width, stacked from the top in creation order
    Esquerda,   // left side of what the top ones leave, its own width (a label: its text's)
    Direita,    // right side of what is left, its own width (a label: its text's)
    Cliente     // fills what is left
};

void DefineAlinhamento(QWidget *w, Alinhamento a);

// A panel that places its visible children by their alignment whenever it or one of them
// changes size or visibility.
class PainelAlinhado : public QFrame
{
    Q_OBJECT
public:
    explicit PainelAlinhado(QWidget *pai = nullptr);
    void alinhaFilhos();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool alinhando_ = false;
};

// A new control of the source's class (a panel, label or button, with its children),
// with the source's look, texts, visibility, alignment and extra properties, bearing the
// new name, placed in pai or else in the source's parent.  The source's signal connections
// are not copied: the owner of the template connects the copies (see ligaEventos of the
// news column).  A window cannot be copied: std::invalid_argument "CloneControl cannot
// clone forms. Use CloneForm instead".
QWidget *CloneControl(QWidget *fonte, const QString &novoNome, QWidget *pai = nullptr);

// The look and texts of fonte written into destino, which must be of the same class
// (else std::invalid_argument "Source and Dest must be the same class type").
void CopyProperties(const QWidget *fonte, QWidget *destino);

} // namespace vx::noticias
