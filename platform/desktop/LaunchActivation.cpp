#include "LaunchActivation.h"

#include "StartupMessages.h"
#include "XcbAtoms.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// The launch's X server time, which a startup id ends with as "_TIME" and the decimal time.
std::optional<uint32_t> launchTime(QByteArrayView startupId)
{
    constexpr QByteArrayView Marker = "_TIME";
    const qsizetype at = startupId.lastIndexOf(Marker);
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const uint time = startupId.sliced(at + Marker.size()).toUInt(&ok);
    // Time 0 is CurrentTime, which a window manager takes as no time at all.
    if (!ok || time == 0)
        return std::nullopt;
    return uint32_t(time);
}

// Asks the window manager to activate `window` as the application does at `time`.
void requestActivation(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                       uint32_t time)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = xcb::atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1; // from an application
    event.data.data32[1] = time;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

void setStartupId(xcb_connection_t *connection, xcb_window_t window, const QByteArray &startupId)
{
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, window, xcb::atom(connection, "_NET_STARTUP_ID"),
        xcb::atom(connection, "UTF8_STRING"), 8, uint32_t(startupId.size()), startupId.constData());
}

void activateOnX11(xcb_connection_t *connection, QWidget &window, const QByteArray &startupId)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_window_t root = xcb::rootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return window.activateWindow();
    // Window managers that follow the startup id of a window already shown take this as the
    // request to bring it up.
    setStartupId(connection, id, startupId);
    // Qt would give the time of the last event it saw, older than the click that started
    // the new copy.
    const std::optional<uint32_t> time = launchTime(startupId);
    if (time && xcb::windowManagerActivates(connection, root))
        requestActivation(connection, root, id, *time);
    else
        window.activateWindow();
    sendStartupMessage(connection, root, id, "remove: ID=" + startupId);
    xcb_flush(connection);
}

} // namespace

bool isUsableLaunchToken(QByteArrayView token)
{
    return !token.isEmpty() && token.size() <= MaxLaunchTokenSize &&
           std::all_of(token.begin(), token.end(),
                       [](char c) { return c > ' ' && c < 0x7f && c != '"' && c != '\\'; });
}

LaunchTokens launchTokensFromEnvironment()
{
    const auto usable = [](const char *name) {
        const QByteArray token = qgetenv(name);
        return isUsableLaunchToken(token) ? token : QByteArray();
    };
    return {usable("DESKTOP_STARTUP_ID"), usable("XDG_ACTIVATION_TOKEN")};
}

void markLaunchedWindow(QWidget &window, const LaunchTokens &tokens)
{
    xcb_connection_t *connection = xcb::applicationConnection();
    if (!connection || tokens.startupId.isEmpty())
        return;
    setStartupId(connection, xcb_window_t(window.winId()), tokens.startupId);
    xcb_flush(connection);
}

void activateForLaunch(QWidget &window, const LaunchTokens &tokens)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt's Wayland shell takes the token from here as it activates the window. Where it
        // could not use it, the spent token must not stay for a later activation, or for the
        // programs this one starts.
        if (!tokens.activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", tokens.activationToken);
        window.activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    xcb_connection_t *connection = xcb::applicationConnection();
    if (connection && !tokens.startupId.isEmpty())
        return activateOnX11(connection, window, tokens.startupId);
    window.activateWindow();
}
