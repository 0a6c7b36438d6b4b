#pragma once

// This folder holds what the program asks of the desktop around its windows. Opening an
// address (here), the frame a window manager will draw (FrameExtents.h), the title in the
// old X11 property (LegacyWindowTitle.h), the end of the session (SessionEnd.h), Qt's
// own texts in the user's language (QtTranslations.h), the focus for a window a start
// brings up (LaunchActivation.h, InputFocus.h) and the launch of another program told to
// the desktop (LaunchAnnouncement.h, StartupMessages.h); the X11 helpers share XcbAtoms.h.
//
// Handing an address to the desktop, as the shell's "open" does.

#include <QString>

// Opens `address` with the desktop's default handler and returns at once, without waiting
// for the page and without examining the result. The address reaches the handler as a
// single argument and never passes through a shell. The desktop has no notion of a window
// that owns the request, so none is passed.
void ShellExecute(const QString &address);
