#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

void ShellExecute(QWidget *owner, const QString &address)
{
    // Qt runs xdg-open (or the desktop portal) detached, with the address as one argument.
    // Whether a browser opens is the desktop's business; nothing is reported either way.
    Q_UNUSED(owner);
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}
