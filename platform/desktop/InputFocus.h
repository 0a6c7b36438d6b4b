#pragma once

// The keyboard focus for a window brought to the front on X11 with no window manager.
// activateWindow() asks the window manager through _NET_ACTIVE_WINDOW where one runs;
// without one, Qt sets the focus itself with the time of the last event it saw, and the
// X server ignores a request older than the last change of focus, so a window another
// client focused since would keep it. With no window manager to weigh the request, the
// server's current time is the right one. Elsewhere this does nothing.

class QWidget;

void takeFocusWithoutWindowManager(QWidget &window);
