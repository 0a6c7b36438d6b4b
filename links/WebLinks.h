#pragma once

// The web pages the window links to. Each address is "http://", a host, a path and query
// ending in the product code, and then the version text, joined with no separator and
// with nothing escaped. The version text is read from the window at each click.

#include <QString>

namespace links {

// The maker's web site; the window shows the same name in its about page and status bar.
inline const QString MakerHost = QStringLiteral("velloria.example");
inline const QString PartnerHost = QStringLiteral("dorvane.example");
inline const QString ProductCode = QStringLiteral("Pavrel");

enum class WebPage { Update, OnlineEdition, PartnerSite };

QString webAddress(WebPage page, const QString &versionText);

// Hands the page's address to the desktop and returns at once; see ShellExecute.
void openWebPage(WebPage page, const QString &versionText);

} // namespace links
