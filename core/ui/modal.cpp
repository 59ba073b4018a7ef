#include "modal.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>

namespace vx {

namespace {

ManipuladorModal *manipuladorAtual = nullptr;

QString escolhaReal(QWidget *pai, const PedidoEscolha &p)
{
    switch (p.tipo) {
    case TipoEscolha::AbrirArquivo:
        return QFileDialog::getOpenFileName(pai, p.titulo, p.inicial, p.filtro);
    case TipoEscolha::GravarArquivo:
        return QFileDialog::getSaveFileName(pai, p.titulo, p.inicial, p.filtro);
    case TipoEscolha::Pasta:
        return QFileDialog::getExistingDirectory(pai, p.titulo, p.inicial);
    }
    return QString();
}

QString escolhe(QWidget *pai, const PedidoEscolha &pedido)
{
    if (manipuladorAtual)
        return manipuladorAtual->escolhe(pedido);
    return escolhaReal(pai, pedido);
}

} // namespace

QString filtroInicialDe(const PedidoEscolha &pedido)
{
    if (!pedido.filtroInicial.isEmpty())
        return pedido.filtroInicial;
    return pedido.filtro.split(QStringLiteral(";;")).value(0);
}

Escolha ManipuladorModal::escolheComFiltro(const PedidoEscolha &pedido)
{
    return {escolhe(pedido), filtroInicialDe(pedido)};
}

ManipuladorModal *instalaManipuladorModal(ManipuladorModal *manipulador)
{
    ManipuladorModal *anterior = manipuladorAtual;
    manipuladorAtual = manipulador;
    return anterior;
}

int ExecutaModal(QDialog &dialogo)
{
    if (!manipuladorAtual)
        return dialogo.exec();

    // Shown as exec() shows it, so that what a form does when it is shown runs, focus
    // works and the dialogs it opens in turn stack on top of it.
    const QPointer<QWidget> anterior = QApplication::activeWindow();
    const bool eraModal = dialogo.testAttribute(Qt::WA_ShowModal);
    dialogo.setAttribute(Qt::WA_ShowModal, true);
    dialogo.setResult(0);
    dialogo.show();
    dialogo.activateWindow();
    QPointer<QDialog> vivo(&dialogo);
    const int resultado = manipuladorAtual->executa(dialogo);
    if (vivo) {
        if (dialogo.isVisible())
            dialogo.done(resultado);
        dialogo.setAttribute(Qt::WA_ShowModal, eraModal);
    }
    // The window system gives the focus back to the window below; here it is done by hand.
    if (anterior && anterior->isVisible())
        anterior->activateWindow();
    return resultado;
}

QString EscolheArquivo(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)
{
    return escolhe(pai, {TipoEscolha::AbrirArquivo, titulo, pasta, filtro});
}

QString EscolheArquivoGravar(QWidget *pai, const QString &titulo, const QString &arquivo,
                             const QString &filtro)
{
    return escolhe(pai, {TipoEscolha::GravarArquivo, titulo, arquivo, filtro});
}

QString EscolhePasta(QWidget *pai, const QString &titulo, const QString &pasta)
{
    return escolhe(pai, {TipoEscolha::Pasta, titulo, pasta, QString()});
}

Escolha EscolheArquivoGravarComFiltro(QWidget *pai, const QString &titulo, const QString &arquivo,
                                      const QString &filtro, const QString &filtroInicial)
{
    const PedidoEscolha pedido{TipoEscolha::GravarArquivo, titulo, arquivo, filtro, filtroInicial};
    if (manipuladorAtual)
        return manipuladorAtual->escolheComFiltro(pedido);
    // The dialog starts on the entry given and tells which one the user left selected.
    QString selecionado = filtroInicialDe(pedido);
    const QString caminho = QFileDialog::getSaveFileName(pai, titulo, arquivo, filtro, &selecionado);
    return {caminho, selecionado};
}

} // namespace vx
