/*
 * Plays the user in tests of modal windows. While a DialogosTeste exists, the modal hook sends
 * dialogs to executa and choosers to escolhe or escolheComFiltro, and both kinds draw on one queue
 * filled beforehand by espera, fecha and respondeEscolha. An entry is used only when it is at the
 * head and of the kind requested, so the order across dialogs and choosers matters too. The free
 * functions move focus and type keys, and depend on the target's window being active.
 */
#include "dialogos_teste.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace vx::teste {

namespace {

const char *nomeEscolha(TipoEscolha t)
{
    switch (t) {
    case TipoEscolha::AbrirArquivo: return "file to open";
    case TipoEscolha::GravarArquivo: return "file to save";
    case TipoEscolha::Pasta: return "folder";
    }
    return "?";
}

} // namespace

bool AtivaJanela(QWidget *w)
{
    QWidget *janela = w->window();
    if (!janela->isVisible())
        janela->show();
    janela->activateWindow();
    // Not qWaitForWindowActive: it counts a dialog as active while its parent window has
    // the focus, and may return before the activation has been processed.
    return QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, 2000);
}

bool SaiDoCampo(QWidget *campo, QWidget *destino)
{
    if (QApplication::activeWindow() != campo->window() && !AtivaJanela(campo)) {
        ADD_FAILURE() << "the field's window did not become active: " << campo->objectName().toStdString();
        return false;
    }
    // A field on a page not shown: the user turns to its page first.
    for (QWidget *w = campo; w && w != campo->window(); w = w->parentWidget())
        if (auto *paginas = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *abas = qobject_cast<QTabWidget *>(paginas->parentWidget()))
                abas->setCurrentWidget(w);
    campo->setFocus(Qt::TabFocusReason);
    // A compound field may hand the focus to an inner widget, so a focused descendant counts as
    // the field having it.
    if (QApplication::focusWidget() != campo && !campo->isAncestorOf(QApplication::focusWidget())) {
        ADD_FAILURE() << "the field did not take the focus: " << campo->objectName().toStdString();
        return false;
    }
    // Tab goes to whichever widget really holds the focus, which may be a child of campo.
    if (destino)
        destino->setFocus(Qt::MouseFocusReason);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *foco = QApplication::focusWidget();
    return foco != campo && !campo->isAncestorOf(foco);
}

void DigitaNoCampo(QLineEdit *campo, const QString &texto)
{
    if (QApplication::activeWindow() != campo->window())
        AtivaJanela(campo);
    campo->setFocus(Qt::TabFocusReason);
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    // With an input mask the blanks stay after the deletion, so the cursor must return to the
    // start for the first key to land in the first position.
    campo->home(false);
    for (const QChar ch : texto)
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

DialogosTeste::DialogosTeste() : anterior_(InstalaManipuladorModal(this)) {}

DialogosTeste::~DialogosTeste()
{
    // The previous handler is put back, so nested instances must end in the reverse order of their
    // creation.
    InstalaManipuladorModal(anterior_);
    EXPECT_TRUE(script_.isEmpty()) << "expected dialogs or choosers that never opened: "
                                   << script_.size();
}

DialogosTeste &DialogosTeste::espera(Passo passo)
{
    script_.append({true, std::move(passo), QString()});
    return *this;
}

DialogosTeste &DialogosTeste::fecha(int resultado)
{
    return espera([resultado](QDialog &d) { d.done(resultado); });
}

DialogosTeste &DialogosTeste::respondeEscolha(const QString &caminho)
{
    script_.append({false, Passo(), caminho});
    return *this;
}

DialogosTeste &DialogosTeste::respondeEscolha(const QString &caminho, const QString &filtro)
{
    script_.append({false, Passo(), caminho, filtro});
    return *this;
}

int DialogosTeste::executa(QDialog &dialogo)
{
    vistos_ << QString::fromLatin1(dialogo.metaObject()->className());
    // On a mismatch the head entry stays queued, so a later request can still match it; if none
    // does, the destructor reports it as well.
    if (script_.isEmpty() || !script_.first().dialogo) {
        ADD_FAILURE() << "unexpected dialog: " << dialogo.metaObject()->className() << " \""
                      << dialogo.windowTitle().toStdString() << "\"";
        dialogo.reject();
        return QDialog::Rejected;
    }
    // Taken off the queue before the step runs, because the step may itself open a dialog or
    // chooser, which must find the next entry at the head.
    const Esperado e = script_.takeFirst();
    AtivaJanela(&dialogo);
    e.passo(dialogo);
    return dialogo.result();
}

QString DialogosTeste::escolhe(const PedidoEscolha &pedido)
{
    pedidos_ << pedido;
    if (script_.isEmpty() || script_.first().dialogo) {
        ADD_FAILURE() << "unexpected chooser (" << nomeEscolha(pedido.tipo) << "): \""
                      << pedido.titulo.toStdString() << "\"";
        return QString();
    }
    return script_.takeFirst().caminho;
}

Escolha DialogosTeste::escolheComFiltro(const PedidoEscolha &pedido)
{
    // Read before escolhe, which removes the entry from the queue.
    const QString filtro = !script_.isEmpty() && !script_.first().dialogo ? script_.first().filtro : QString();
    const QString caminho = escolhe(pedido);
    return {caminho, filtro.isEmpty() ? FiltroInicialDe(pedido) : filtro};
}

} // namespace vx::teste
