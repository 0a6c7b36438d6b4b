#pragma once

// The fingerprint codes: five letters, one per finger from the thumb, "o" for a whorl
// (斗) and "x" for a loop (簸箕). The code list is what the code drop-down offers: the
// placeholder, then all 32 codes in binary order with "x" as 0 and "o" as 1.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace reading {

inline const QString PlaceholderEntry = QStringLiteral("请选择您的指纹");

QStringList codeList();

// Whether `text` is one of the 32 codes: exactly five letters, each a lowercase "o" or "x".
bool isFingerprintCode(QStringView text);

} // namespace reading
