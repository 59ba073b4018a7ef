// The news column: the feed read with a streaming parser, the item panels and their
// pop-ups, and the download from a local HTTP server that the test itself runs.

#include "core/noticias/abre_link.h"
#include "core/noticias/clonagem.h"
#include "core/noticias/tfrssshow.h"
#include "core/noticias/trssreader.h"
#include "core/relogio.h"
#include "support/relogio_teste.h"
#include "support/gravador_mensagens.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <time.h>

using namespace vx;
using noticias::ItemRSS;
using vx::teste::GravadorMensagens;

namespace {

using vx::teste::Hoje;

// Plain values of one feed item, before escaping. itemValido fills it by position, so the order of
// the fields is part of its contract: expDate, type_id, title, pubDate, type, description, link.
struct ItemFeed
{
    QString expDate, type_id, title, pubDate, type, description, link;
};

// Turns markup characters into entities, so that "a&b" goes out as "a&amp;b" and a title holding a
// tag stays text instead of becoming an element. The bytes are UTF-8 to agree with the declaration
// that feed() writes.
QByteArray escapa(const QString &s)
{
    return s.toHtmlEscaped().toUtf8();
}

// The same bytes serve as the server's reply and as the file of an earlier run, so tests can
// compare the saved file with them byte for byte. An empty list still gives a well-formed channel,
// just without items.
QByteArray feed(const QList<ItemFeed> &itens)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n"
                   "<title>Notícias</title><link>https://www.vorelix.com.br/</link>\n";
    for (const ItemFeed &i : itens) {
        x += "<item>\n";
        x += "<expDate>" + escapa(i.expDate) + "</expDate>\n";
        x += "<type_id>" + escapa(i.type_id) + "</type_id>\n";
        x += "<title>" + escapa(i.title) + "</title>\n";
        x += "<pubDate>" + escapa(i.pubDate) + "</pubDate>\n";
        x += "<type>" + escapa(i.type) + "</type>\n";
        x += "<description>" + escapa(i.description) + "</description>\n";
        x += "<link>" + escapa(i.link) + "</link>\n";
        x += "</item>\n";
    }
    x += "</channel>\n</rss>\n";
    return x;
}

// The expiry of 31/12/2024 lies after 17/05/2024, a date the panel tests still count as current,
// so the column does not filter these items out. Tests tell the items apart by title.
ItemFeed itemValido(const QString &titulo, const QString &link = QStringLiteral("https://www.vorelix.com.br/n/1"))
{
    return {QStringLiteral("31/12/2024"), QStringLiteral("3"), titulo, QStringLiteral("10/05/2024"),
            QStringLiteral("Novidade"), QStringLiteral("Descrição de ") + titulo, link};
}

// Returns void because ASSERT_TRUE needs it. A failed open ends only this helper and is recorded
// as a failure of the test. The destructor of QFile flushes and closes, so the content is on disk
// when the call returns.
void gravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// A file that is missing and one that is empty both come back as an empty array, so a test about
// absence has to ask QFileInfo::exists instead.
QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Searches the whole tree under raiz. A label that is not found records a failure and yields an
// empty string, so the caller can go on comparing without a null pointer.
QString textoDe(QWidget *raiz, const QString &nome)
{
    auto *l = raiz->findChild<QLabel *>(nome);
    EXPECT_NE(l, nullptr) << nome.toStdString();
    return l ? l->text() : QString();
}

// A one-page HTTP server on 127.0.0.1, answering every request the same way.
class ServidorTeste : public QTcpServer
{
public:
    enum class Modo { Responde, Mudo };

    ServidorTeste()
    {
        // The sockets live in the test's own thread, so connections are accepted and answered only
        // while the code under test lets that thread's event loop run. Blocking that thread
        // without processing events would starve the server.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                // Counted per accepted connection and before the mode is looked at, so a mute
                // server also shows that it was contacted.
                ++pedidos;
                if (modo == Modo::Mudo) {
                    // No readyRead handler is attached and the socket stays open, so the client
                    // sees neither data nor a close and only its own time limit can end the wait.
                    // QPointer is used because the server owns the socket and may destroy it
                    // first.
                    mudos.append(s);   // accepted and never answered
                    continue;
                }
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in several pieces. They are gathered until the blank
                    // line that ends the HTTP headers, and only then is the reply sent.
                    pedido += s->readAll();
                    if (!pedido.contains("\r\n\r\n"))
                        return;
                    // status and corpo are read at this moment, not when the server is built, so a
                    // test may set them after construction as long as it does so before the load
                    // starts.
                    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Erro") + "\r\n";
                    r += "Content-Type: application/rss+xml\r\nContent-Length: " + QByteArray::number(corpo.size())
                         + "\r\nConnection: close\r\n\r\n";
                    s->write(r + corpo);
                    // Qt sends what is still buffered before it closes, so a large body is not cut
                    // off here. The disconnected signal then schedules the deletion of the socket.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port, which url() reads back, so tests do not
        // compete for a fixed one. EXPECT is used because the ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/rss.xml").arg(serverPort()); }

    Modo modo = Modo::Responde;
    int status = 200;
    QByteArray corpo;
    // Raw request bytes, appended for as long as the server lives. A check on how the text starts
    // therefore concerns the first request.
    QByteArray pedido;
    int pedidos = 0;
    QList<QPointer<QTcpSocket>> mudos;
};

// A closed port: connections are refused at once (the network is down).
QString urlSemServidor()
{
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    // Has to be read before close(), since a server that is not listening reports port 0.
    const quint16 porta = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1/rss.xml").arg(porta);
}

// The processor time this process has used so far, in milliseconds.
qint64 ProcessadorMs()
{
    timespec t{};
    // This clock adds up the processor time of all threads of the process and does not advance
    // while they sleep or wait for the network.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Widened to 64 bits before multiplying. 2 s and 345678901 ns give 2000 + 345 = 2345 ms; the
    // rest of the nanoseconds is dropped.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Common ground for the panel and download tests: a clock fixed at nine in the morning, a link
// opener that only records, a message recorder and a parent widget. The clock, the opener and the
// reader's limits are global state, so TearDown has to put them back or they leak into the next
// test.
class NoticiasBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstalaRelogio([] { return QDateTime(Hoje, QTime(9, 0)); });
        // The lambda captures this fixture, so the previous opener, returned here, must be
        // reinstalled before the fixture is destroyed. Meanwhile a click adds the address to
        // abertos and no browser starts.
        anteriorLinks = noticias::InstalaAbridorLinks([this](const QUrl &u) { abertos << u.toString(); });
        principal.resize(900, 600);
    }
    void TearDown() override
    {
        noticias::InstalaAbridorLinks(anteriorLinks);
        InstalaRelogio({});
        // Static limits that some tests change. Restoring them here rather than in those tests
        // also covers a test that an ASSERT ended early.
        TRSSReader::TempoLimiteMs = 5000;
        TRSSReader::TamanhoMaximo = 8 * 1024 * 1024;
    }

    GravadorMensagens msgs;
    QStringList abertos;
    noticias::AbridorLinks anteriorLinks;
    QWidget principal;   // stands for the main form
};


// ---------------------------------------------------------------------------------------
// The feed

TEST(NoticiasFeed, ItensEmOrdemComOsCamposDoItem)
{
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<rss><head/><channel>\n"
        "  <title>canal</title><description>não é item</description>\n"
        "  <item><title>Um\r\ncom quebra</title><expDate>17/05/2024</expDate><type_id>1</type_id>"
        "<title>segundo título ignorado</title><description><![CDATA[<b>negrito</b>\nlinha 2]]></description>"
        "<link>https://x.com/a?b=1&amp;c=2</link></item>\n"
        "  <!-- comentário -->\n"
        "  <outro><expDate>31/12/2024</expDate><title>depois do primeiro item</title></outro>\n"
        "  <item/>\n"
        "</channel><channel><item><title>segundo canal</title></item></channel></rss>\n";
    // The declaration names ISO-8859-1, where byte 0xE3 is "ã"; in UTF-8 the same byte followed by
    // "o" would be malformed. The parse succeeds only if the reader follows the declared encoding.
    const QList<ItemRSS> itens = TRSSReader::LeFeed(QByteArray(xml).replace("não", "n\xe3o"));
    // The three are the first item, the element outro and the empty item. Once the first item has
    // been met, its later siblings count whatever their tag, while the channel's own title and
    // description before it and the whole second channel are left out.
    ASSERT_EQ(itens.size(), 3);
    // Line breaks are removed, not turned into spaces, which joins "Um" and "com". When a field is
    // repeated inside one item the first value stays, so the second title has no effect.
    EXPECT_EQ(itens[0].title, QStringLiteral("Umcom quebra"));
    EXPECT_EQ(itens[0].expDate, QStringLiteral("17/05/2024"));
    EXPECT_EQ(itens[0].type_id, QStringLiteral("1"));
    EXPECT_EQ(itens[0].description, QStringLiteral("<b>negrito</b>linha 2"));
    EXPECT_EQ(itens[0].link, QStringLiteral("https://x.com/a?b=1&c=2"));
    EXPECT_TRUE(itens[0].pubDate.isEmpty());   // missing: empty
    EXPECT_EQ(itens[1].title, QStringLiteral("depois do primeiro item"));
    // An item without content still takes a place in the list, with its fields empty.
    EXPECT_TRUE(itens[2].title.isEmpty());
}

TEST(NoticiasFeed, SemCanalOuSemItem)
{
    // Well-formed documents without news give an empty list and not an exception. The last case
    // has an item, but outside rss and channel, so it is not read.
    for (const char *xml : {"<rss/>", "<rss><channel><title>x</title></channel></rss>", "<feed><item/></feed>"})
        EXPECT_TRUE(TRSSReader::LeFeed(xml).isEmpty()) << xml;
}

TEST(NoticiasFeed, MalFormadoERecusado)
{
    // An error found late discards what was already read: the fourth case holds a complete item
    // before the cut, yet the caller gets ErroFeed and no partial list.
    const char *casos[] = {
        "",
        "isto não é XML",
        "<rss><channel><item><title>aberto</channel></rss>",
        "<rss><channel><item><title>x</title></item></channel>",      // cut short
        "<rss><channel></channel></rss><rss/>",                        // two roots
        "<rss><channel><item><title>a &naoexiste; b</title></item></channel></rss>",
        "<html><body><p>Erro 500<br></body></html>",
    };
    for (const char *xml : casos)
        EXPECT_THROW(TRSSReader::LeFeed(xml), ErroFeed) << xml;
}

TEST(NoticiasFeed, Validade)
{
    // Day, month and year in that order, with one-digit parts accepted and 24 read as 2024. All
    // the rest falls back to 01/01/1990, long past, so an item without a usable date counts as
    // expired. 31/02 is refused and not rolled into March.
    const struct {
        const char *expDate;
        QDate esperada;
    } casos[] = {
        {"17/05/2024", QDate(2024, 5, 17)},
        {"1/6/24", QDate(2024, 6, 1)},
        {"", QDate(1990, 1, 1)},
        {"31/02/2024", QDate(1990, 1, 1)},
        {"2024-12-31", QDate(1990, 1, 1)},
        {"amanhã", QDate(1990, 1, 1)},
    };
    for (const auto &c : casos) {
        ItemRSS i;
        i.expDate = QString::fromUtf8(c.expDate);
        EXPECT_EQ(noticias::ValidadeItem(i), c.esperada) << c.expDate;
    }
}

// ---------------------------------------------------------------------------------------
// The column and its pop-ups

class NoticiasPainel : public NoticiasBase
{
protected:
    // The base goes first so that the fixed clock and the recording opener are in place before the
    // column exists. principal owns coluna, hence the raw pointer, and must be shown too, because
    // isVisible() is false under a hidden parent.
    void SetUp() override
    {
        NoticiasBase::SetUp();
        coluna = new TFRSSShow(&principal);
        principal.show();
        coluna->show();
    }
    // Description and link are built from the title, so a label filled from the wrong item is
    // noticed. The default expiry is the last day on which an item is still shown: 17/05/2024
    // passes, 16/05/2024 does not.
    ItemRSS item(const QString &titulo, const QString &expDate = QStringLiteral("17/05/2024"))
    {
        ItemRSS i;
        i.title = titulo;
        i.expDate = expDate;
        i.pubDate = QStringLiteral("Sex, 10 Mai 2024");
        i.type = QStringLiteral("Aviso");
        i.type_id = QStringLiteral("3");
        i.description = QStringLiteral("Descrição de ") + titulo;
        i.link = QStringLiteral("https://www.vorelix.com.br/") + titulo;
        return i;
    }
    QAbstractButton *botao(QWidget *raiz, const QString &nome)
    {
        auto *b = raiz->findChild<QAbstractButton *>(nome);
        EXPECT_NE(b, nullptr) << nome.toStdString();
        return b;
    }

    TFRSSShow *coluna = nullptr;
};

TEST_F(NoticiasPainel, ItensVigentesEmOrdemComNomes)
{
    // "dois" expired the day before and "sem data" falls back to 1990, which leaves two. Numbering
    // starts at 2 and counts only the panels made, so "tres", third in the feed, becomes PnlItem3.
    ASSERT_EQ(coluna->mostraItens({item(QStringLiteral("um")), item(QStringLiteral("dois"), QStringLiteral("16/05/2024")),
                                   item(QStringLiteral("tres"), QStringLiteral("18/05/24")), item(QStringLiteral("sem data"), QString())}),
              2);
    const QList<QWidget *> p = coluna->paineis();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0]->objectName(), QStringLiteral("PnlItem2"));
    EXPECT_EQ(p[1]->objectName(), QStringLiteral("PnlItem3"));
    EXPECT_EQ(textoDe(p[0], QStringLiteral("PnlItem2Lbl_title")), QStringLiteral("um"));
    EXPECT_EQ(textoDe(p[1], QStringLiteral("PnlItem3Lbl_title")), QStringLiteral("tres"));
    // A copied child is named after its copied parent followed by its own template name. Two
    // levels down that gives PnlItem3, then PnlItemExtra, then Lbl_pubDate.
    EXPECT_EQ(textoDe(p[1], QStringLiteral("PnlItem3PnlItemExtraLbl_pubDate")), QStringLiteral("Sex, 10 Mai 2024"));
    EXPECT_EQ(textoDe(p[1], QStringLiteral("PnlItem3PnlItemExtraLbl_type")), QStringLiteral("Aviso"));
    EXPECT_EQ(textoDe(p[1], QStringLiteral("PnlItem3Lbl_description")), QStringLiteral("Descrição de tres"));
    auto *link = p[1]->findChild<QLabel *>(QStringLiteral("PnlItem3Lbl_link"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("Fonte: https://www.vorelix.com.br/tres"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("https://www.vorelix.com.br/tres"));
    EXPECT_FALSE(link->isVisible());   // hidden in the column

    // Top to bottom, each 100 high, inside the scroll box; the template stays hidden.
    EXPECT_EQ(p[0]->height(), 100);
    EXPECT_LT(p[0]->y(), p[1]->y());
    EXPECT_TRUE(p[0]->isVisible());
    EXPECT_FALSE(coluna->PnlItem->isVisible());
    EXPECT_TRUE(coluna->ScrollBox->isAncestorOf(p[0]));
    EXPECT_EQ(coluna->width(), 184);

    // Loaded again: the old panels go.
    coluna->mostraItens({item(QStringLiteral("só"))});
    EXPECT_EQ(coluna->paineis().size(), 1);
    // No event loop runs between the reload and this search, so the old panels must already be out
    // of the tree when mostraItens returns; a deletion left for later would still be found here.
    EXPECT_EQ(coluna->findChildren<QWidget *>(QStringLiteral("PnlItem3")).size(), 0);
}

// A feed of 10,000 items (it once froze the start-up for minutes): the column shows the
// first current ones only, expired items skipped before them not counted.
TEST_F(NoticiasPainel, FeedEnormeMostraSoOsPrimeirosItensVigentes)
{
    QList<ItemRSS> itens;
    itens << item(QStringLiteral("vencido"), QStringLiteral("01/01/2020"));
    for (int i = 0; i < 10000; ++i)
        itens << item(QStringLiteral("n%1").arg(i));
    // The limit applies to panels made, not items read. The expired one takes no place, so the
    // panels hold n0 up to n(MaxItens - 1), named PnlItem2 up to PnlItem(MaxItens + 1).
    EXPECT_EQ(coluna->mostraItens(itens), TFRSSShow::MaxItens);
    const QList<QWidget *> p = coluna->paineis();
    ASSERT_EQ(p.size(), TFRSSShow::MaxItens);
    EXPECT_EQ(textoDe(p.first(), QStringLiteral("PnlItem2Lbl_title")), QStringLiteral("n0"));
    const QString ultimo = QStringLiteral("PnlItem%1").arg(TFRSSShow::MaxItens + 1);
    EXPECT_EQ(p.last()->objectName(), ultimo);
    EXPECT_EQ(textoDe(p.last(), ultimo + QStringLiteral("Lbl_title")), QStringLiteral("n%1").arg(TFRSSShow::MaxItens - 1));
}

TEST_F(NoticiasPainel, CorDoTipo)
{
    // Types 1 and 2 are bold in red and dark red. An invalid QColor in the table means that the
    // label must keep the text colour of the hidden template, which is looked up below.
    const struct {
        const char *type_id;
        bool negrito;
        QColor cor;
    } casos[] = {
        {"1", true, QColor(0xFF, 0, 0)},
        {"2", true, QColor(0x80, 0, 0)},
        {"3", false, QColor()},
        {"", false, QColor()},
    };
    QList<ItemRSS> itens;
    for (const auto &c : casos) {
        ItemRSS i = item(QString::fromLatin1(c.type_id));
        i.type_id = QString::fromLatin1(c.type_id);
        itens << i;
    }
    coluna->mostraItens(itens);
    auto *modelo = coluna->PnlItem->findChild<QLabel *>(QStringLiteral("Lbl_type"));
    for (int k = 0; k < 4; ++k) {
        // All four items are current, so row k of the table lands in panel k + 2.
        const QString nome = QStringLiteral("PnlItem%1PnlItemExtraLbl_type").arg(k + 2);
        auto *l = coluna->findChild<QLabel *>(nome);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->font().bold(), casos[k].negrito) << casos[k].type_id;
        const QColor esperada = casos[k].cor.isValid() ? casos[k].cor : modelo->palette().color(QPalette::WindowText);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), esperada) << casos[k].type_id;
    }
}

TEST_F(NoticiasPainel, TextosSimplesECortados)
{
    ItemRSS i = item(QStringLiteral("<b>título</b>"));
    i.description = QString(50000, QLatin1Char('x'));
    coluna->mostraItens({i});
    auto *titulo = coluna->findChild<QLabel *>(QStringLiteral("PnlItem2Lbl_title"));
    auto *descricao = coluna->findChild<QLabel *>(QStringLiteral("PnlItem2Lbl_description"));
    ASSERT_TRUE(titulo && descricao);
    // With Qt's automatic format the label would render the tags as rich text. Plain text shows
    // them as characters, so a feed cannot style the column.
    EXPECT_EQ(titulo->textFormat(), Qt::PlainText);
    EXPECT_EQ(titulo->text(), QStringLiteral("<b>título</b>"));
    EXPECT_EQ(descricao->text().size(), TFRSSShow::MaxTexto);
    // The height stays at 48 however long the text is; wrapping and the cut at MaxTexto keep the
    // panel within its fixed size.
    EXPECT_EQ(descricao->height(), 48);
    EXPECT_TRUE(descricao->wordWrap());
}

TEST_F(NoticiasPainel, LerMaisAbreUmPopupPorItem)
{
    coluna->mostraItens({item(QStringLiteral("um")), item(QStringLiteral("dois"))});
    EXPECT_EQ(coluna->popupTop(), 0);
    EXPECT_EQ(coluna->popupLeft(), 184);

    botao(coluna, QStringLiteral("PnlItem2SBtnLer"))->click();
    auto *pop = principal.findChild<QWidget *>(QStringLiteral("LerPnlItem2"));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->parentWidget(), &principal);
    // The first pop-up lies 5 pixels right of and below the starting point: 184 + 5 = 189 and 0 +
    // 5 = 5. The offset adds up for each new pop-up, so the next one starts at 194, 10.
    EXPECT_EQ(pop->geometry(), QRect(189, 5, 600, 100));
    EXPECT_TRUE(pop->isVisible());
    // The pop-up and the frame inside it carry the same name. Searching from the pop-up leaves the
    // pop-up itself out, so this finds the inner frame.
    auto *painel = pop->findChild<QFrame *>(QStringLiteral("LerPnlItem2"));
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(textoDe(pop, QStringLiteral("LerPnlItem2PnlItem2Lbl_title")), QStringLiteral("um"));
    auto *link = pop->findChild<QLabel *>(QStringLiteral("LerPnlItem2PnlItem2Lbl_link"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), QStringLiteral("Fonte: https://www.vorelix.com.br/um"));
    QAbstractButton *fechar = botao(pop, QStringLiteral("LerPnlItem2PnlItem2SBtnLer"));
    EXPECT_EQ(fechar->text(), QStringLiteral("Fechar"));
    // The button sits against the right edge with one pixel left over. The link has to end where
    // the button begins, so that the two do not cover each other.
    EXPECT_EQ(fechar->x(), painel->width() - fechar->width() - 1);
    EXPECT_LE(link->geometry().right(), fechar->x());

    // "Fechar" hides it; "Ler mais..." again shows the same one, where it was.
    fechar->click();
    EXPECT_FALSE(pop->isVisible());
    botao(coluna, QStringLiteral("PnlItem2SBtnLer"))->click();
    EXPECT_TRUE(pop->isVisible());
    // Limited to direct children because the inner frame has the same name and would be counted as
    // well. One match shows that the second click reused the hidden pop-up and made no other.
    EXPECT_EQ(principal.findChildren<QWidget *>(QStringLiteral("LerPnlItem2"), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(pop->geometry().topLeft(), QPoint(189, 5));

    // Another item: another pop-up, 5 pixels lower and further right.
    botao(coluna, QStringLiteral("PnlItem3SBtnLer"))->click();
    auto *pop2 = principal.findChild<QWidget *>(QStringLiteral("LerPnlItem3"));
    ASSERT_NE(pop2, nullptr);
    EXPECT_EQ(pop2->geometry().topLeft(), QPoint(194, 10));
    EXPECT_EQ(textoDe(pop2, QStringLiteral("LerPnlItem3PnlItem3Lbl_title")), QStringLiteral("dois"));
    EXPECT_TRUE(pop->isVisible());
}

TEST_F(NoticiasPainel, LinkAbreSoEnderecoDaWeb)
{
    // Only http and https addresses reach the opener, and they arrive unchanged. Other schemes,
    // local paths and an empty link must leave abertos empty.
    const struct {
        const char *link;
        bool abre;
    } casos[] = {
        {"https://www.vorelix.com.br/noticia?id=1", true},
        {"http://exemplo.com.br/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"", false},
    };
    int k = 0;
    for (const auto &c : casos) {
        ItemRSS i = item(QStringLiteral("n"));
        i.link = QString::fromLatin1(c.link);
        // Each round produces the same object names, so a row passes only if the reload does not
        // leave the previous row's pop-up, with its old address, in use.
        coluna->mostraItens({i});
        botao(coluna, QStringLiteral("PnlItem2SBtnLer"))->click();
        auto *link = principal.findChild<QLabel *>(QStringLiteral("LerPnlItem2PnlItem2Lbl_link"));
        ASSERT_NE(link, nullptr);
        abertos.clear();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_EQ(abertos, c.abre ? QStringList{QString::fromLatin1(c.link)} : QStringList{}) << c.link;
        ++k;
    }
    EXPECT_EQ(k, 7);
}

TEST_F(NoticiasPainel, LinkRealcadoSobOMouse)
{
    coluna->mostraItens({item(QStringLiteral("um"))});
    botao(coluna, QStringLiteral("PnlItem2SBtnLer"))->click();
    auto *link = principal.findChild<QLabel *>(QStringLiteral("LerPnlItem2PnlItem2Lbl_link"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // Enter and leave are sent straight to the label, so the result does not depend on where the
    // real pointer is. After leaving, the colour must match the column's and the underline must be
    // gone.
    QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(link, &entra);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(link->font().underline());
    QEvent sai(QEvent::Leave);
    QApplication::sendEvent(link, &sai);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), coluna->palette().color(QPalette::WindowText));
    EXPECT_FALSE(link->font().underline());
}

TEST(NoticiasClonagem, RecusasDoCopiador)
{
    // A widget without a parent is a window, which CloneControl refuses. ADD_FAILURE is reached
    // only if nothing was thrown.
    QWidget janela;
    try {
        noticias::CloneControl(&janela, QStringLiteral("x"));
        ADD_FAILURE() << "a window was copied";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "CloneControl cannot clone forms. Use CloneForm instead");
    }
    QLabel rotulo(&janela);
    QFrame quadro(&janela);
    try {
        // QLabel derives from QFrame, so this pair shows that a related class is not enough: both
        // sides must be of exactly the same class.
        noticias::CopyProperties(&rotulo, &quadro);
        ADD_FAILURE() << "copied between classes";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Source and Dest must be the same class type");
    }
}

// ---------------------------------------------------------------------------------------
// The download

class NoticiasDownload : public NoticiasBase
{
protected:
    void SetUp() override
    {
        NoticiasBase::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Must be the same folder and name that le() hands to the reader, since the tests plant
        // and inspect the file through this path.
        arquivo = pasta.filePath(QStringLiteral("RSSVorelix40.xml"));
        anterior = feed({itemValido(QStringLiteral("antiga"))});
    }
    // The constructor does the whole load before it returns, so the server, the local file and the
    // limits have to be prepared before this call, and the results can be checked right after it.
    std::unique_ptr<TRSSReader> le(const QString &url)
    {
        return std::make_unique<TRSSReader>(QStringLiteral("RSSVorelix40.xml"), url, &principal, pasta.path());
    }
    // A reader without a column gives an empty list, the same as a column without panels. Tests
    // that care about the difference check ShowForm separately.
    static QStringList titulos(TRSSReader &r)
    {
        QStringList t;
        if (!r.ShowForm)
            return t;
        for (QWidget *p : r.ShowForm->paineis())
            t << textoDe(p, p->objectName() + QStringLiteral("Lbl_title"));
        return t;
    }

    QTemporaryDir pasta;
    QString arquivo;
    QByteArray anterior;   // the file a previous run kept
};

TEST_F(NoticiasDownload, FeedValidoGravadoEMostrado)
{
    ServidorTeste servidor;
    servidor.corpo = feed({itemValido(QStringLiteral("nova 1")), itemValido(QStringLiteral("nova 2"))});
    gravaArquivo(arquivo, anterior);
    auto r = le(servidor.url());
    EXPECT_TRUE(r->Downloaded);
    EXPECT_EQ(r->LocalFile, arquivo);
    EXPECT_EQ(leArquivo(arquivo), servidor.corpo);
    EXPECT_EQ(titulos(*r), (QStringList{QStringLiteral("nova 1"), QStringLiteral("nova 2")}));
    EXPECT_TRUE(servidor.pedido.startsWith("GET /rss.xml HTTP/1.1\r\n"));
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(r->ShowForm->parentWidget(), &principal);

    // Downloaded: loading again does nothing.
    r->LoadIfNeeded();
    // The count of connections is the proof: still 1 after LoadIfNeeded, because Downloaded was
    // already true.
    EXPECT_EQ(servidor.pedidos, 1);
}

TEST_F(NoticiasDownload, FeedVazio)
{
    ServidorTeste servidor;
    servidor.corpo = feed({});
    gravaArquivo(arquivo, anterior);
    auto r = le(servidor.url());
    // A valid feed without items is a success, not a failure: it replaces the earlier file, and
    // the column appears without the old news.
    EXPECT_TRUE(r->Downloaded);
    EXPECT_EQ(leArquivo(arquivo), servidor.corpo);
    EXPECT_TRUE(titulos(*r).isEmpty());
    EXPECT_NE(r->ShowForm, nullptr);
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(NoticiasDownload, FalhasGuardamOUltimoArquivoBom)
{
    const struct {
        const char *caso;
        ServidorTeste::Modo modo;
        int status;
        QByteArray corpo;
    } casos[] = {
        {"feed mal formado", ServidorTeste::Modo::Responde, 200, "<rss><channel><item><title>cortado"},
        {"página de erro", ServidorTeste::Modo::Responde, 500, "<html>erro</html>"},
        {"resposta vazia", ServidorTeste::Modo::Responde, 200, ""},
        {"grande demais", ServidorTeste::Modo::Responde, 200, feed({itemValido(QString(70000, QLatin1Char('g')))})},
        {"servidor que não responde", ServidorTeste::Modo::Mudo, 200, ""},
    };
    // Lowered so that the mute server ends after half a second and the oversized case stays small:
    // a title of 70000 characters alone exceeds 64 * 1024 = 65536 bytes.
    TRSSReader::TempoLimiteMs = 500;
    TRSSReader::TamanhoMaximo = 64 * 1024;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each failure runs twice. With an earlier file, that file must stay intact and be shown;
        // without one, nothing may be written, so a rejected reply leaves no trace on disk.
        for (bool comAnterior : {true, false}) {
            QFile::remove(arquivo);
            if (comAnterior)
                gravaArquivo(arquivo, anterior);
            ServidorTeste servidor;
            servidor.modo = c.modo;
            servidor.status = c.status;
            servidor.corpo = c.corpo;
            QElapsedTimer t;
            t.start();
            auto r = le(servidor.url());
            EXPECT_LT(t.elapsed(), 3000);
            EXPECT_FALSE(r->Downloaded);
            // Exactly one connection: a failed load is not tried again on its own. The user is not
            // told either, as the empty message list below confirms.
            EXPECT_EQ(servidor.pedidos, 1);
            ASSERT_NE(r->ShowForm, nullptr);
            if (comAnterior) {
                EXPECT_EQ(leArquivo(arquivo), anterior);
                EXPECT_EQ(titulos(*r), QStringList{QStringLiteral("antiga")});
            } else {
                EXPECT_FALSE(QFileInfo::exists(arquivo));
                EXPECT_TRUE(titulos(*r).isEmpty());
            }
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(NoticiasDownload, SemRedeESemArquivo)
{
    auto r = le(urlSemServidor());
    EXPECT_FALSE(r->Downloaded);
    ASSERT_NE(r->ShowForm, nullptr);
    // principal is not shown in this fixture, so isVisible() would be false in any case.
    // isHidden() tells whether the column itself was hidden.
    EXPECT_FALSE(r->ShowForm->isHidden());
    EXPECT_TRUE(titulos(*r).isEmpty());
    EXPECT_TRUE(msgs.vazio());

    // Loaded again later: the folder is not put in front of the name twice.
    ServidorTeste servidor;
    servidor.corpo = feed({itemValido(QStringLiteral("depois"))});
    r->FeedURL = servidor.url();
    // QPointer becomes null when its object is destroyed, which shows that the second load
    // replaces the first column and does not leave two over the form.
    QPointer<TFRSSShow> velha = r->ShowForm;
    r->LoadIfNeeded();
    EXPECT_TRUE(r->Downloaded);
    EXPECT_EQ(r->LocalFile, arquivo);
    EXPECT_TRUE(velha.isNull());
    EXPECT_EQ(titulos(*r), QStringList{QStringLiteral("depois")});
}

TEST_F(NoticiasDownload, ItemMuitoGrande)
{
    ServidorTeste servidor;
    ItemFeed grande = itemValido(QStringLiteral("grande"));
    // 1 << 20 is 1048576 characters; with the title the body is a little over 1.1 MB, below the
    // default limit of 8 MB, so the feed is accepted and the cut happens only in the labels.
    grande.description = QString(1 << 20, QLatin1Char('d'));
    grande.title = QString(100000, QLatin1Char('t'));
    servidor.corpo = feed({grande, itemValido(QStringLiteral("pequeno"))});
    // The feed is served by this process, so the processor time the process spends on it
    // (serving, reading, laying the panels out) is its cost, whatever else the machine runs:
    // the wall time a loaded machine takes says nothing of it.  The download's own limit is
    // not what this test is about: made long enough that no loaded machine reaches it.
    TRSSReader::TempoLimiteMs = 120000;
    const qint64 antes = ProcessadorMs();
    auto r = le(servidor.url());
    const qint64 custo = ProcessadorMs() - antes;
    EXPECT_LT(custo, 5000) << "ms de processador";
    EXPECT_TRUE(r->Downloaded);
    ASSERT_EQ(r->ShowForm->paineis().size(), 2);
    EXPECT_EQ(textoDe(r->ShowForm, QStringLiteral("PnlItem2Lbl_description")).size(), TFRSSShow::MaxTexto);
    EXPECT_EQ(textoDe(r->ShowForm, QStringLiteral("PnlItem2Lbl_title")).size(), TFRSSShow::MaxTexto);
    EXPECT_EQ(textoDe(r->ShowForm, QStringLiteral("PnlItem3Lbl_title")), QStringLiteral("pequeno"));
}

TEST_F(NoticiasDownload, ArquivoLocalDanificado)
{
    // Cut off before the closing tags, so it fails as malformed. With the network down the reader
    // turns to this file, and here, unlike a failed download, the user gets a message: exactly
    // one, with the column still created but empty.
    gravaArquivo(arquivo, "<rss><channel><item><title>danificado</title>");
    auto r = le(urlSemServidor());
    EXPECT_FALSE(r->Downloaded);
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_TRUE(msgs.mensagens()[0].texto.startsWith(QStringLiteral("Arquivo de notícias inválido:")))
        << msgs.mensagens()[0].texto.toStdString();
    ASSERT_NE(r->ShowForm, nullptr);
    EXPECT_TRUE(r->ShowForm->paineis().isEmpty());
}

TEST_F(NoticiasDownload, ColunaNoLadoEsquerdoDoFormPrincipal)
{
    // A main form with a row layout gets the column as its first widget.
    QWidget comLayout;
    auto *linha = new QHBoxLayout(&comLayout);
    // Added before the reader exists, so index 0 for the column shows that it was inserted ahead
    // of existing content and not appended.
    auto *conteudo = new QWidget;
    linha->addWidget(conteudo);
    comLayout.resize(800, 500);
    TRSSReader r(QStringLiteral("RSSVorelix40.xml"), urlSemServidor(), &comLayout, pasta.path());
    ASSERT_NE(r.ShowForm, nullptr);
    EXPECT_EQ(linha->indexOf(r.ShowForm), 0);

    // Without a layout it lies over the left side at full height.
    principal.show();
    auto s = le(urlSemServidor());
    principal.resize(700, 450);
    EXPECT_EQ(s->ShowForm->geometry(), QRect(0, 0, 184, 450));
}

} // namespace
