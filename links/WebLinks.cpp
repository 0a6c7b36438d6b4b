/*
 * Builds the address of one of three web pages and passes it to ShellExecute.
 */
#include "WebLinks.h"

#include "Shell.h"

namespace links {

QString webAddress(WebPage page, const QString &versionText)
{
    QString address;
    switch (page) {
    case WebPage::Update:
        address = QStringLiteral("http://%1/?qq=%2").arg(MakerHost, ProductCode);
        break;
    case WebPage::OnlineEdition:
        // %2 stands twice here, so the product code fills both the path and the query; the other
        // two pages differ only in their host.
        address = QStringLiteral("http://%1/Data/%2/?qq=%2").arg(MakerHost, ProductCode);
        break;
    case WebPage::PartnerSite:
        address = QStringLiteral("http://%1/?qq=%2").arg(PartnerHost, ProductCode);
        break;
    }
    return address + versionText;
}

void openWebPage(WebPage page, const QString &versionText)
{
    ShellExecute(webAddress(page, versionText));
}

} // namespace links
