#pragma once

// The lookup: the reading for a code lives in "<code>.txt", read afresh on every choice.
// The working directory comes first, as it always has, so a folder of one's own readings
// still wins; a file that is not there is looked for in the installed readings folder,
// "tessaryn/readings" under the XDG data directories ($XDG_DATA_HOME, then
// $XDG_DATA_DIRS, by default /usr/local/share and /usr/share), so the installed program
// works from whatever folder it is started in. Choosing the placeholder only empties the
// box; the instructions the box starts with do not come back.

#include <QString>

class TStrings;

namespace reading {

QString readingFileName(const QString &code);

// The file the lookup reads for `code`: the working directory's when it is there (even if
// it cannot be read, so the error names it), else the installed one when that is there,
// else the working directory's again, whose path the error then names.
QString readingFilePath(const QString &code);

// Empties `lines`, then fills them from the chosen code's file. A file that cannot be read
// raises EFOpenError and leaves the lines empty.
void showReading(const QString &choice, TStrings &lines);

} // namespace reading
