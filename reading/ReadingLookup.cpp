#include "ReadingLookup.h"

#include "FingerprintCodes.h"
#include "TMemo.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace reading {

QString readingFileName(const QString &code)
{
    return code + QStringLiteral(".txt");
}

QString readingFilePath(const QString &code)
{
    const QString name = readingFileName(code);
    // Whatever is under the name here, readable or not, even a link that leads nowhere, is
    // the user's and is read, or its error shown; only a free name goes on to the installed
    // folder.
    if (const QFileInfo here(name); here.exists() || here.isSymLink())
        return name;
    const QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                     QStringLiteral("tessaryn/readings/") + name);
    return installed.isEmpty() ? name : installed;
}

void showReading(const QString &choice, TStrings &lines)
{
    lines.Clear();
    if (choice == PlaceholderEntry)
        return;
    lines.LoadFromFile(readingFilePath(choice));
}

} // namespace reading
