#pragma once

// The X11 desktop's startup notification: a launcher announces each launch ("new:") with a
// startup id, and the launched program, once its window is up, tells it complete
// ("remove:"), which ends the busy cursor. Messages go to the root window as client messages
// of 20 bytes each, the first of type _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO,
// the last holding the message's closing NUL.

#include <QByteArray>

#include <xcb/xcb.h>

// Sends `message` from `sender`, a window of this client's that outlives the call.
void sendStartupMessage(xcb_connection_t *connection, xcb_window_t root, xcb_window_t sender,
                        const QByteArray &message);
