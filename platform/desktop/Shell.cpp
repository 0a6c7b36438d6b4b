#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

void ShellExecute(const QString &address)
{
    // Qt runs xdg-open (or the desktop portal) detached, with the address as one argument.
    // Whether a browser opens is the desktop's business; nothing is reported either way.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}
