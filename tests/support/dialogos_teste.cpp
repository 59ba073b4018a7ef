#include "dialogos_teste.h"

#include <QApplication>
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

bool ativaJanela(QWidget *w)
{
    QWidget *janela = w->window();
    if (!janela->isVisible())
        janela->show();
    janela->activateWindow();
    // Not qWaitForWindowActive: it counts a dialog as active while its parent window has
    // the focus, and may return before the activation has been processed.
    return QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, 2000);
}

DialogosTeste::DialogosTeste() : anterior_(instalaManipuladorModal(this)) {}

DialogosTeste::~DialogosTeste()
{
    instalaManipuladorModal(anterior_);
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
    if (script_.isEmpty() || !script_.first().dialogo) {
        ADD_FAILURE() << "unexpected dialog: " << dialogo.metaObject()->className() << " \""
                      << dialogo.windowTitle().toStdString() << "\"";
        dialogo.reject();
        return QDialog::Rejected;
    }
    const Esperado e = script_.takeFirst();
    ativaJanela(&dialogo);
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
    const QString filtro = !script_.isEmpty() && !script_.first().dialogo ? script_.first().filtro : QString();
    const QString caminho = escolhe(pedido);
    return {caminho, filtro.isEmpty() ? filtroInicialDe(pedido) : filtro};
}

} // namespace vx::teste
