#include "ReadingLookup.h"

#include "FingerprintCodes.h"
#include "TMemo.h"

namespace reading {

QString readingFileName(const QString &code)
{
    return code + QStringLiteral(".txt");
}

void showReading(const QString &choice, TStrings &lines)
{
    lines.Clear();
    if (choice == PlaceholderEntry)
        return;
    lines.LoadFromFile(readingFileName(choice));
}

} // namespace reading
