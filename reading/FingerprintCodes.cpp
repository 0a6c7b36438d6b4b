/*
 * Builds the drop-down's entries by counting in binary, and checks text against the same two
 * letters.
 */
#include "FingerprintCodes.h"

#include <algorithm>

namespace reading {

QStringList codeList()
{
    constexpr int fingers = 5;
    QStringList list{PlaceholderEntry};
    for (int value = 0; value < (1 << fingers); ++value) {
        QString code;
        // The highest bit comes first, so 6, binary 00110, becomes "xxoox".
        for (int finger = fingers - 1; finger >= 0; --finger)
            code.append((value >> finger) & 1 ? u'o' : u'x');
        list.append(code);
    }
    return list;
}

bool isFingerprintCode(QStringView text)
{
    return text.size() == 5 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'o' || c == u'x'; });
}

} // namespace reading
