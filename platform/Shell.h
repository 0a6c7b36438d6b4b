#pragma once

// Handing an address to the desktop, as the shell's "open" does.

#include <QString>

// Opens `address` with the desktop's default handler and returns at once, without waiting
// for the page and without examining the result. The address reaches the handler as a
// single argument and never passes through a shell. The desktop has no notion of a window
// that owns the request, so none is passed.
void ShellExecute(const QString &address);
