#pragma once

// A launch of another program, told to the desktop as a launcher tells its own, so that the
// window the start brings up, its own or that of a copy it hands its request to, may take
// the focus although the user last clicked in this program's window. On X11 it is a fresh
// startup id holding the X server's time of now, announced to the desktop, which shows a
// busy cursor until the launched program tells it complete; it goes to the program as
// $DESKTOP_STARTUP_ID. Elsewhere there is none: Qt gives no way to ask a Wayland
// compositor for an activation token.

#include <QByteArray>
#include <QString>

// Announces the launch of the program the user knows as `name`; its startup id, or empty
// when there is none.
QByteArray announceLaunch(const QString &name);

// Tells the desktop that the launch with `startupId` will not come: its program could not be
// started, or ends showing nothing.
void abandonLaunch(const QByteArray &startupId);
