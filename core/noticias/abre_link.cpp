/*
 * Filters a news link through LinkSeguro and hands what passes to the one installed opener or,
 * when that is empty, to QDesktopServices.
 */
#include "core/noticias/abre_link.h"

#include <QDesktopServices>

namespace vx::noticias {

namespace {

AbridorLinks &abridorAtual()
{
    static AbridorLinks a;
    return a;
}

} // namespace

AbridorLinks InstalaAbridorLinks(AbridorLinks abridor)
{
    AbridorLinks anterior = std::move(abridorAtual());
    abridorAtual() = std::move(abridor);
    return anterior;
}

QUrl LinkSeguro(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    // An address written without a scheme parses as a bare path with no host, so it is refused
    // here, before the scheme test.
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString esquema = url.scheme().toLower();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return QUrl();
    return url;
}

bool AbreLink(const QString &link)
{
    const QUrl url = LinkSeguro(link);
    if (url.isEmpty())
        return false;
    if (abridorAtual())
        abridorAtual()(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

} // namespace vx::noticias
