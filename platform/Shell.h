#pragma once

// Handing an address to the desktop, as the shell's "open" does.

#include <QString>

class QWidget;

// Opens `address` with the desktop's default handler and returns at once, without waiting
// for the page and without examining the result. The address reaches the handler as a
// single argument and never passes through a shell. `owner` is the window on whose
// behalf the request is made.
void ShellExecute(QWidget *owner, const QString &address);
