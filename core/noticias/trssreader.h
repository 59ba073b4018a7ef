#pragma once
// The news reader: downloads the maker's news feed into the program folder and shows its
// current items in the news column on the left of the main form.
//
// Created once per run by the main form at the end of its first start-up (a logoff does not
// create it again) and kept until the program ends:
//
//     m_noticias = std::make_unique<TRSSReader>(QStringLiteral("RSSVorelix40.xml"), enderecoFeed, this);
//
// The download is synchronous, as start-up waits for it, but never longer than the time
// limit (TempoLimiteMs); the window keeps painting meanwhile and takes no input.  A feed
// that cannot be downloaded, is too large or is not well-formed XML is not saved: the file
// of an earlier run, if any, is shown unchanged, else the column stays empty, without a
// message.  A local file that is not well-formed XML (damaged on disk) is reported.

#include "core/noticias/tfrssshow.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <stdexcept>

namespace vx {

// The feed file could not be read or is not well-formed XML.
class ErroFeed : public std::runtime_error
{
public:
    explicit ErroFeed(const QString &mensagem);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

class TRSSReader
{
public:
    // Keeps both names, then LoadIfNeeded.  principal: the main form, which gets the column;
    // pastaPrograma: the folder of the local file (empty: the program file's folder).  An
    // error of the local file goes to the application's error handler (the error log).
    TRSSReader(const QString &LocalFile, const QString &FeedURL, QWidget *principal = nullptr,
               const QString &pastaPrograma = QString());
    ~TRSSReader();
    TRSSReader(const TRSSReader &) = delete;
    TRSSReader &operator=(const TRSSReader &) = delete;

    QPointer<TFRSSShow> ShowForm;   // the news column, a child of the main form
    bool Downloaded = false;        // the last download succeeded
    QString LocalFile;              // made a full name in the program folder when loading
    QString FeedURL;

    // Nothing when the feed was downloaded already; otherwise a new column and LoadFeed.
    void LoadIfNeeded();
    // The column on the main form, the download, and the items of the local file (the new
    // one, or the one an earlier run kept).  Throws ErroFeed when the local file is damaged.
    void LoadFeed();
    // Downloads the address into the file (replacing it only with a whole, well-formed feed);
    // true on success, false on any failure (no message).
    static bool DownloadFile(const QString &url, const QString &arquivo);
    // Text of the first child element of that name, carriage returns and line feeds
    // removed; empty when there is none.
    using Filhos = QList<QPair<QString, QString>>;
    static QString GetNodeText(const QString &nome, const Filhos &filhos);
    // Fills the column with the current items of the file.  Throws ErroFeed.
    void ShowItems(const QString &arquivo);

    // The items of a feed: in the document element's first "channel", the first "item" and
    // every element after it.  A well-formed file without a channel or an item has none.
    // Throws ErroFeed when the text is not well-formed XML.
    static QList<noticias::ItemRSS> LeFeed(const QByteArray &xml);

    // Longest wait for the whole download, and largest feed accepted.
    static int TempoLimiteMs;
    static qint64 TamanhoMaximo;

private:
    void colocaColuna();
    static void relataErro(const ErroFeed &erro);

    QPointer<QWidget> Principal;
    QString PastaPrograma;
};

} // namespace vx
