#include "FingerprintCodes.h"

namespace reading {

QStringList codeList()
{
    constexpr int fingers = 5;
    QStringList list{PlaceholderEntry};
    for (int value = 0; value < (1 << fingers); ++value) {
        QString code;
        for (int finger = fingers - 1; finger >= 0; --finger)
            code.append((value >> finger) & 1 ? u'o' : u'x');
        list.append(code);
    }
    return list;
}

} // namespace reading
