#include "ReadingLookup.h"

#include "FingerprintCodes.h"
#include "TMemo.h"

namespace reading {

QString ReadingFileName(const QString &code)
{
    return code + QStringLiteral(".txt");
}

void ShowReading(const QString &choice, TStrings &lines)
{
    lines.Clear();
    if (choice == PlaceholderEntry)
        return;
    lines.LoadFromFile(ReadingFileName(choice));
}

} // namespace reading
