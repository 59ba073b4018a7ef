#include "core/ui/busca_combo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace vx {

namespace {

// The combo searched by keys reaching o (the combo itself, or the list it opened), or none:
// an editable combo takes its letters as text.
QComboBox *comboBuscado(QObject *o)
{
    if (auto *c = qobject_cast<QComboBox *>(o))
        return c->isEditable() ? nullptr : c;
    auto *vista = qobject_cast<QAbstractItemView *>(o);
    if (!vista)
        return nullptr;
    for (QObject *p = vista->parent(); p; p = p->parent())
        if (auto *c = qobject_cast<QComboBox *>(p))
            return c->view() == vista && !c->isEditable() ? c : nullptr;
    return nullptr;
}

class BuscaNosCombos : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        QComboBox *combo = comboBuscado(objeto);
        auto *k = static_cast<QKeyEvent *>(evento);
        const QString t = k->text();
        if (!combo || !combo->isEnabled() || t.isEmpty() || !t.at(0).isPrint() || t.at(0).isSpace()
            || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const bool lista = objeto != combo;
        texto_ = continua(combo, *k) ? texto_ + t : t;
        combo_ = combo;
        escolhe(combo, lista);
        k->accept();
        return true;
    }

private:
    // Whether the key goes on the text typed before it: struck soon enough after the last
    // one, on the same combo.
    bool continua(QComboBox *combo, const QKeyEvent &k)
    {
        const quint64 tempo = k.timestamp();
        qint64 intervalo = lido_.isValid() ? lido_.elapsed() : -1;
        if (tempo != 0 && ultimoTempo_ != 0)
            intervalo = qint64(tempo) - qint64(ultimoTempo_);
        ultimoTempo_ = tempo;
        lido_.start();
        return combo == combo_ && intervalo >= 0 && intervalo <= QApplication::keyboardInputInterval();
    }

    // The first line from the current one that begins with the text typed (the same letter
    // struck again goes to the next line beginning with it); none: nothing changes.
    void escolhe(QComboBox *combo, bool lista)
    {
        QAbstractItemModel *m = combo->model();
        const QModelIndex raiz = combo->rootModelIndex();
        const int linhas = m->rowCount(raiz);
        const bool mesmaLetra = texto_.count(texto_.at(0)) == texto_.size();
        const QString procura = mesmaLetra ? texto_.left(1) : texto_;
        const int atual = lista ? combo->view()->currentIndex().row() : combo->currentIndex();
        const int inicio = std::max(0, mesmaLetra ? atual + 1 : atual);
        for (int i = 0; i < linhas; ++i) {
            const QModelIndex indice = m->index((inicio + i) % linhas, combo->modelColumn(), raiz);
            if (!(m->flags(indice) & Qt::ItemIsEnabled)
                || !m->data(indice, Qt::DisplayRole).toString().startsWith(procura, Qt::CaseInsensitive))
                continue;
            if (lista) {
                combo->view()->setCurrentIndex(indice);
            } else if (indice.row() != combo->currentIndex()) {
                combo->setCurrentIndex(indice.row());
                emit combo->activated(indice.row());
                emit combo->textActivated(combo->itemText(indice.row()));
            }
            return;
        }
    }

    QPointer<QComboBox> combo_;
    QString texto_;
    quint64 ultimoTempo_ = 0;
    QElapsedTimer lido_;
};

} // namespace

void InstalaBuscaNosCombos()
{
    static BuscaNosCombos *busca = nullptr;
    if (busca || !qApp)
        return;
    busca = new BuscaNosCombos(qApp);
    qApp->installEventFilter(busca);
}

} // namespace vx
