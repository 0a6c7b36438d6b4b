#pragma once
// What a finger is, as the recognition window shows and codes it. The classifier's four
// answers come here without its headers, so that the slot state needs no OpenCV.

#include <QChar>
#include <QString>

namespace fingers {

enum class Call { Whorl, Loop, Arch, Unsure };

// 斗 (o), 簸箕 (x), 弓形纹 or 无法判断.
QString callText(Call call);

// The main window's codes know only whorls and loops: anything else is '?'.
QChar codeLetter(Call call);

// How sure a confidence of 0..1 is, in words.
QString confidenceWords(double confidence);

} // namespace fingers
