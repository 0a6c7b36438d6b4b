#pragma once

// What the desktop gives a program it starts so that the window the start brings up may take
// the focus: a startup id on X11 ($DESKTOP_STARTUP_ID, which also ends the launcher's busy
// cursor) and an activation token on Wayland ($XDG_ACTIVATION_TOKEN). Qt uses them for a
// copy's own first window. A start that hands its request to a copy already running must
// pass them on, or the desktop takes the raised window for one stealing the focus: it
// flashes in the task bar instead of coming up, and the busy cursor spins until it times out.

#include <QByteArray>
#include <QByteArrayView>

class QWidget;

struct LaunchTokens {
    QByteArray startupId;       // empty when the start had none
    QByteArray activationToken; // the same

    bool operator==(const LaunchTokens &) const = default;
};

// No token we pass on is longer; desktops make them of a few dozen bytes.
inline constexpr qsizetype MaxLaunchTokenSize = 200;

// 1 to MaxLaunchTokenSize bytes of printable ASCII, with no space, quote or backslash, so
// that a token goes into a message or a property as it is, with nothing to escape.
bool isUsableLaunchToken(QByteArrayView token);

// This process's own tokens, each left empty when it is missing or not usable.
LaunchTokens launchTokensFromEnvironment();

// Puts the startup id of this process's own start on `window` before it is first shown, so
// that the window manager weighs the focus it gives the window by the time of the launch.
// Qt only tells that launch complete when the window shows.
void markLaunchedWindow(QWidget &window, const LaunchTokens &tokens);

// Activates `window`, already shown and raised, for the start that carried `tokens`: on
// Wayland with its activation token, on X11 with the time of the launch that its startup id
// holds, after which the launch is told complete. Without a token, as activateWindow().
void activateForLaunch(QWidget &window, const LaunchTokens &tokens);
