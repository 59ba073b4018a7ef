#include "modal.h"

#include "core/ui/teclado_adiante.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QKeyEvent>
#include <QWindow>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QToolButton>

#include <deque>
#include <memory>

namespace vx {

namespace {

ManipuladorModal *manipuladorAtual = nullptr;

// The chooser's columns as this program writes them, whatever the system's language: the
// file model writes sizes and dates in the system's locale ("Dec" under the C locale) and
// calls a folder "Folder" in any language.
class ColunasEscolhaPt : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) {
            switch (secao) {
            case 0: return QStringLiteral("Nome");
            case 1: return QStringLiteral("Tamanho");
            case 2: return QStringLiteral("Tipo");
            case 3: return QStringLiteral("Modificado em");
            default: break;
            }
        }
        return QSortFilterProxyModel::headerData(secao, orientacao, papel);
    }

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        if (papel == Qt::DisplayRole && indice.column() > 0) {
            if (const QFileSystemModel *arquivos = modeloArquivos()) {
                const QModelIndex origem = mapToSource(indice);
                const QFileInfo info = arquivos->fileInfo(origem);
                const bool pasta = arquivos->isDir(origem);
                switch (indice.column()) {
                case 1: return pasta ? QString() : tamanho(info.size());
                case 2: return tipo(info, pasta);
                case 3: return info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
                default: break;
                }
            }
        }
        return QSortFilterProxyModel::data(indice, papel);
    }

    static QString tipo(const QFileInfo &info, bool pasta)
    {
        if (pasta)
            return info.isRoot() ? QStringLiteral("Unidade") : QStringLiteral("Pasta");
        const QString extensao = info.suffix();
        return extensao.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + extensao.toUpper();
    }

    static QString tamanho(qint64 bytes)
    {
        if (bytes < 1024)
            return QStringLiteral("%1 bytes").arg(bytes);
        const char *const unidades[] = {"KB", "MB", "GB", "TB"};
        double v = double(bytes);
        int u = -1;
        while (v >= 1024 && u < 3) {
            v /= 1024;
            ++u;
        }
        return QString::number(v, 'f', v < 10 ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ')
               + QLatin1String(unidades[u]);
    }

protected:
    // Folders first, then by the column: names as words, sizes and dates as numbers.
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override
    {
        const QFileSystemModel *arquivos = modeloArquivos();
        if (!arquivos)
            return QSortFilterProxyModel::lessThan(a, b);
        const bool pastaA = arquivos->isDir(a), pastaB = arquivos->isDir(b);
        if (pastaA != pastaB)
            return sortOrder() == Qt::AscendingOrder ? pastaA : pastaB;
        const QFileInfo ia = arquivos->fileInfo(a), ib = arquivos->fileInfo(b);
        switch (a.column()) {
        case 1: return ia.size() < ib.size();
        case 2: return tipo(ia, pastaA).localeAwareCompare(tipo(ib, pastaB)) < 0;
        case 3: return ia.lastModified() < ib.lastModified();
        default: return ia.fileName().localeAwareCompare(ib.fileName()) < 0;
        }
    }

private:
    const QFileSystemModel *modeloArquivos() const { return qobject_cast<const QFileSystemModel *>(sourceModel()); }
};

// The keys the user typed ahead while the dialog opened are its own (teclado_adiante.h):
// read now, from the window the user was typing in (none when the program starts).  Right
// after a question closed no window may be active yet: the modal form in front is where the
// user was typing.
std::unique_ptr<TeclasAdiante> teclasAdianteDe(QDialog &dialogo)
{
    QWidget *origem = QApplication::activeWindow();
    if (!origem)
        origem = QApplication::activeModalWidget();
    if (!origem || origem == &dialogo || !origem->windowHandle())
        return nullptr;
    auto adiante = std::make_unique<TeclasAdiante>(&dialogo, origem, TeclasAdiante::Modo::Entrega);
    adiante->recolhe();
    return adiante;
}

// Qt's own chooser (not the desktop's), with every caption in Portuguese: the labels and
// buttons set here, the columns through ColunasEscolhaPt, the rest from Qt's Portuguese
// translations (core/principal/traducoes.h), loaded whatever the system's language.
Escolha escolhaReal(QWidget *pai, const PedidoEscolha &p)
{
    QFileDialog d(pai, p.titulo);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setProxyModel(new ColunasEscolhaPt(&d));
    const QFileInfo inicial(p.inicial);
    switch (p.tipo) {
    case TipoEscolha::AbrirArquivo:
        d.setFileMode(QFileDialog::ExistingFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
        break;
    case TipoEscolha::GravarArquivo:
        d.setFileMode(QFileDialog::AnyFile);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setLabelText(QFileDialog::Accept, QStringLiteral("&Salvar"));
        break;
    case TipoEscolha::Pasta:
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
        d.setLabelText(QFileDialog::Accept, QStringLiteral("&Escolher"));
        break;
    }
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    d.setLabelText(QFileDialog::FileName, p.tipo == TipoEscolha::Pasta ? QStringLiteral("Pasta:") : QStringLiteral("Nome do arquivo:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Arquivos do tipo:"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    const struct {
        const char *nome;
        const char *dica;
    } botoes[] = {{"backButton", "Voltar"},           {"forwardButton", "Avançar"},  {"toParentButton", "Pasta acima"},
                  {"newFolderButton", "Criar nova pasta"}, {"listModeButton", "Lista"}, {"detailModeButton", "Detalhes"}};
    for (const auto &b : botoes)
        if (auto *botao = d.findChild<QToolButton *>(QString::fromLatin1(b.nome)))
            botao->setToolTip(QString::fromUtf8(b.dica));
    if (!p.inicial.isEmpty()) {
        if (p.tipo == TipoEscolha::Pasta || inicial.isDir()) {
            d.setDirectory(p.inicial);
        } else {
            d.setDirectory(inicial.absolutePath());
            d.selectFile(inicial.fileName());
        }
    }
    if (p.tipo != TipoEscolha::Pasta && !p.filtro.isEmpty()) {
        d.setNameFilters(p.filtro.split(QStringLiteral(";;")));
        d.selectNameFilter(FiltroInicialDe(p));
    }
    // Shown as every modal window is: the keys typed ahead of it, and those typed into it
    // (its completion list included), are its own.
    const std::unique_ptr<TeclasAdiante> adiante = teclasAdianteDe(d);
    if (ExecutaComTeclado(d) != QDialog::Accepted)
        return {};
    return {d.selectedFiles().value(0), d.selectedNameFilter()};
}

QString escolhe(QWidget *pai, const PedidoEscolha &pedido)
{
    if (manipuladorAtual)
        return manipuladorAtual->escolhe(pedido);
    return escolhaReal(pai, pedido).caminho;
}

} // namespace

QString FiltroInicialDe(const PedidoEscolha &pedido)
{
    if (!pedido.filtroInicial.isEmpty())
        return pedido.filtroInicial;
    return pedido.filtro.split(QStringLiteral(";;")).value(0);
}

Escolha ManipuladorModal::escolheComFiltro(const PedidoEscolha &pedido)
{
    return {escolhe(pedido), FiltroInicialDe(pedido)};
}

ManipuladorModal *InstalaManipuladorModal(ManipuladorModal *manipulador)
{
    ManipuladorModal *anterior = manipuladorAtual;
    manipuladorAtual = manipulador;
    return anterior;
}

int ExecutaModal(QDialog &dialogo)
{
    const std::unique_ptr<TeclasAdiante> adiante = teclasAdianteDe(dialogo);
    if (!manipuladorAtual)
        return ExecutaComTeclado(dialogo);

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
    return escolhaReal(pai, pedido);
}

} // namespace vx
