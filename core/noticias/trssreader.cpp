/*
 * Fetches a news feed over the network, keeps the last good copy on disk and shows its items in a
 * column of the main form. The constructor runs LoadIfNeeded, which leads to LoadFeed: the column
 * is made first, DownloadFile replaces the local file only after LeFeed has accepted the bytes,
 * and ShowItems reads that file back through LeFeed. The display therefore comes from the disk
 * whether or not the download worked. ErroFeed carries parse and read failures: DownloadFile turns
 * them into false, the constructor reports them, and direct callers of LoadFeed or ShowItems
 * receive them.
 */
#include "core/noticias/trssreader.h"

#include "core/gravacao_arquivo.h"
#include "core/mensagens.h"
#include "core/principal/aplicacao.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QXmlStreamReader>

namespace vx {

using noticias::ItemRSS;

int TRSSReader::TempoLimiteMs = 5000;
// 8388608 bytes, applied to the download and to the local file alike.
qint64 TRSSReader::TamanhoMaximo = 8 * 1024 * 1024;

namespace {

// Keeps the column on the left side of a main form that has no layout to put it in.
class ColunaEsquerda : public QObject
{
public:
    // The column is the QObject parent, so Qt deletes this filter together with it and coluna_
    // needs no guard.
    ColunaEsquerda(QWidget *principal, QWidget *coluna) : QObject(coluna), principal_(principal), coluna_(coluna)
    {
        principal->installEventFilter(this);
        ajusta();
    }
    ~ColunaEsquerda() override
    {
        if (principal_)
            principal_->removeEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == principal_ && e->type() == QEvent::Resize)
            ajusta();
        // False lets the form go on to handle its own resize.
        return false;
    }

private:
    void ajusta() { coluna_->setGeometry(0, 0, coluna_->width(), principal_->height()); }
    QPointer<QWidget> principal_;
    QWidget *coluna_;
};

// A QMainWindow's own layout is not a QBoxLayout, so the first cast fails for it and the central
// widget's layout is tried. Null tells colocaColuna to place the column by hand.
QBoxLayout *layoutDe(QWidget *w)
{
    if (!w)
        return nullptr;
    if (auto *b = qobject_cast<QBoxLayout *>(w->layout()))
        return b;
    if (auto *j = qobject_cast<QMainWindow *>(w))
        return j->centralWidget() ? qobject_cast<QBoxLayout *>(j->centralWidget()->layout()) : nullptr;
    return nullptr;
}

// Collects the children first and picks the fields afterwards, so their order in the feed does not
// matter. On return the reader stands at the element's end tag, where the loop in leCanal has to
// resume.
ItemRSS leItem(QXmlStreamReader &r)
{
    TRSSReader::Filhos filhos;
    while (r.readNextStartElement()) {
        const QString nome = r.name().toString();
        // Without IncludeChildElements, markup nested in a field would raise a parse error and the
        // whole feed would be refused.
        filhos.append({nome, r.readElementText(QXmlStreamReader::IncludeChildElements)});
    }
    ItemRSS item;
    item.expDate = TRSSReader::GetNodeText(QStringLiteral("expDate"), filhos);
    item.type_id = TRSSReader::GetNodeText(QStringLiteral("type_id"), filhos);
    item.title = TRSSReader::GetNodeText(QStringLiteral("title"), filhos);
    item.pubDate = TRSSReader::GetNodeText(QStringLiteral("pubDate"), filhos);
    item.type = TRSSReader::GetNodeText(QStringLiteral("type"), filhos);
    item.description = TRSSReader::GetNodeText(QStringLiteral("description"), filhos);
    item.link = TRSSReader::GetNodeText(QStringLiteral("link"), filhos);
    return item;
}

void leCanal(QXmlStreamReader &r, QList<ItemRSS> &itens)
{
    bool emItens = false;
    while (r.readNextStartElement()) {
        // Once true it stays true: children title, item, item, image give three entries, the last
        // filled from the children of image.
        emItens = emItens || r.name() == QLatin1String("item");
        if (emItens)
            itens.append(leItem(r));
        else
            r.skipCurrentElement();
    }
}

} // namespace

ErroFeed::ErroFeed(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}

TRSSReader::TRSSReader(const QString &LocalFile_, const QString &FeedURL_, QWidget *principal, const QString &pastaPrograma)
    : LocalFile(LocalFile_), FeedURL(FeedURL_), Principal(principal), PastaPrograma(pastaPrograma)
{
    if (PastaPrograma.isEmpty())
        PastaPrograma = QCoreApplication::applicationDirPath();
    try {
        LoadIfNeeded();
    } catch (const ErroFeed &e) {
        // The reader must live on (a logoff never makes another): the column stays empty.
        relataErro(e);
    }
}

void TRSSReader::relataErro(const ErroFeed &erro)
{
    // A damaged feed file goes to the application's error handler, which writes it to the
    // error log and shows it.
    TrataExcecao(erro.mensagem());
}

TRSSReader::~TRSSReader() = default;

void TRSSReader::LoadIfNeeded()
{
    if (Downloaded)
        return;
    // A failed download leaves Downloaded false, so a later call gets here with the old column
    // still on the form. LoadFeed overwrites the pointer, so that column must go first; deleting
    // null does nothing.
    delete ShowForm.data();
    LoadFeed();
}

void TRSSReader::colocaColuna()
{
    if (!Principal)
        return;
    if (QBoxLayout *l = layoutDe(Principal)) {
        l->insertWidget(0, ShowForm);
        return;
    }
    // Not kept in a variable, since the column owns it.
    new ColunaEsquerda(Principal, ShowForm);
}

void TRSSReader::LoadFeed()
{
    ShowForm = new TFRSSShow(Principal);
    colocaColuna();
    ShowForm->show();
    // Made a full name once only, so that loading again does not repeat the folder.
    if (QFileInfo(LocalFile).isRelative())
        LocalFile = QDir::cleanPath(PastaPrograma + QLatin1Char('/') + LocalFile);
    // A false result does not stop the loading: the file of an earlier run may still be there to
    // show.
    Downloaded = DownloadFile(FeedURL, LocalFile);
    if (QFileInfo::exists(LocalFile))
        ShowItems(LocalFile);
}

bool TRSSReader::DownloadFile(const QString &url, const QString &arquivo)
{
    const QUrl endereco(url);
    if (!endereco.isValid() || endereco.scheme().isEmpty())
        return false;

    QNetworkAccessManager rede;
    QNetworkRequest pedido(endereco);
    // This limit restarts whenever bytes arrive, so a server sending a little every second would
    // never reach it; the timer below bounds the whole transfer.
    pedido.setTransferTimeout(TempoLimiteMs);
    QNetworkReply *resposta = rede.get(pedido);
    bool grandeDemais = false;
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, resposta, &QNetworkReply::abort);
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // The total is -1 when the server does not announce a size, hence the test on the bytes
    // received as well. The abort makes the reply emit finished, which ends the wait.
    QObject::connect(resposta, &QNetworkReply::downloadProgress, resposta, [&](qint64 recebidos, qint64 total) {
        if (recebidos > TamanhoMaximo || total > TamanhoMaximo) {
            grandeDemais = true;
            resposta->abort();
        }
    });
    limite.start(TempoLimiteMs);
    // If the reply had already finished, its signal would not come again and the loop would have
    // nothing to end it.
    if (!resposta->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();

    const bool ok = !grandeDemais && resposta->error() == QNetworkReply::NoError;
    const QByteArray dados = ok ? resposta->readAll() : QByteArray();
    delete resposta;
    if (!ok || dados.isEmpty() || dados.size() > TamanhoMaximo)
        return false;
    // Whatever the server sent in place of a feed (an error page, a cut file) must not
    // replace the last good one.
    try {
        // Parsed only as a check; the items are discarded and ShowItems reads them again from the
        // file.
        LeFeed(dados);
    } catch (const ErroFeed &) {
        return false;
    }
    return GravaArquivo(arquivo, dados).feito();
}

// The first match wins and case counts. Line breaks are dropped without a space in their place, so
// "um\r\ndois" becomes "umdois".
QString TRSSReader::GetNodeText(const QString &nome, const Filhos &filhos)
{
    for (const auto &f : filhos) {
        if (f.first == nome) {
            QString texto = f.second;
            texto.remove(QLatin1Char('\r'));
            texto.remove(QLatin1Char('\n'));
            return texto;
        }
    }
    return QString();
}

// The name of the document element is not checked, and a second channel is skipped. Empty input is
// an error too, as the reader reports a premature end of document.
QList<ItemRSS> TRSSReader::LeFeed(const QByteArray &xml)
{
    QList<ItemRSS> itens;
    QXmlStreamReader r(xml);
    if (r.readNextStartElement()) {
        bool achouCanal = false;
        while (r.readNextStartElement()) {
            if (!achouCanal && r.name() == QLatin1String("channel")) {
                achouCanal = true;
                leCanal(r, itens);
            } else {
                r.skipCurrentElement();
            }
        }
    }
    // The rest of the text, so that a document damaged after its items is refused whole.
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError())
        throw ErroFeed(QStringLiteral("Arquivo de notícias inválido: %1 (linha %2, coluna %3)")
                           .arg(r.errorString())
                           .arg(r.lineNumber())
                           .arg(r.columnNumber()));
    return itens;
}

void TRSSReader::ShowItems(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroFeed(QStringLiteral("Não foi possível ler o arquivo de notícias %1.").arg(arquivo));
    // Tested before readAll, so that an oversized file is never brought into memory.
    if (f.size() > TamanhoMaximo)
        throw ErroFeed(QStringLiteral("Arquivo de notícias grande demais: %1.").arg(arquivo));
    // Parsed before the column is touched: if this throws, the column keeps what it showed.
    const QList<ItemRSS> itens = LeFeed(f.readAll());
    if (!ShowForm) {
        ShowForm = new TFRSSShow(Principal);
        colocaColuna();
        ShowForm->show();
    }
    ShowForm->mostraItens(itens);
}

} // namespace vx
