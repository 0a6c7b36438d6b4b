#pragma once
// The main window's program, tessaryn, started with a code: it shows that code's reading.

#include <QString>

namespace fingers {

// The main window's name, as its title and the desktop show it.
inline const QString MainProgramName = QStringLiteral("Tessaryn查询");

// tessaryn beside this program's own executable first (an installed pair, or the build
// folder), else the first on PATH; empty when there is none.
QString findMainProgram();

// Starts `program` with `code` as its one argument, detached, no shell between, announced to
// the desktop as a launch so that the main window may take the focus. False when it could
// not be started.
bool startMainProgram(const QString &program, const QString &code);

} // namespace fingers
