#pragma once

// The lookup: the reading for a code lives in "<code>.txt" in the current working
// directory and is read afresh on every choice. Choosing the placeholder only empties the
// box; the instructions the box starts with do not come back.

#include <QString>

class TStrings;

namespace reading {

QString readingFileName(const QString &code);

// Empties `lines`, then fills them from the chosen code's file. A file that cannot be read
// raises EFOpenError and leaves the lines empty.
void showReading(const QString &choice, TStrings &lines);

} // namespace reading
