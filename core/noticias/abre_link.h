#pragma once
// The one way a link of the news is opened: by the desktop's handler (the default browser).
//
// Links come from a file downloaded from the internet, so only web addresses (http and
// https) are opened; anything else (a local file, a program, a script) is ignored.  Tests
// install their own opener so that no browser starts.

#include <QString>
#include <QUrl>

#include <functional>

namespace vx::noticias {

using AbridorLinks = std::function<void(const QUrl &)>;

// Installs an opener and returns the previous one; an empty function restores the desktop's.
AbridorLinks InstalaAbridorLinks(AbridorLinks abridor);

// The link as a web address to open; an invalid QUrl when it is not one.
QUrl LinkSeguro(const QString &link);

// Opens the link when it is a web address; true when it was handed to the opener.
bool AbreLink(const QString &link);

} // namespace vx::noticias
