#include "LaunchAnnouncement.h"

#include "LaunchActivation.h"
#include "StartupMessages.h"
#include "XcbAtoms.h"

#include <QCoreApplication>

#include <cstdlib>
#include <unistd.h>

namespace {

// A connection of our own beside Qt's, whose events Qt reads, with a window to send from
// and to learn the server's time on.
class PrivateConnection {
public:
    PrivateConnection()
        : m_connection(xcb_connect(nullptr, &m_screen))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return;
        m_root = screens.data->root;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
    }
    ~PrivateConnection() { xcb_disconnect(m_connection); }
    PrivateConnection(const PrivateConnection &) = delete;
    PrivateConnection &operator=(const PrivateConnection &) = delete;

    bool isUsable() const { return m_window != XCB_WINDOW_NONE; }
    int screen() const { return m_screen; }

    // The server's time now: that of the event an empty change to a property of our window
    // brings, as X clients learn it.
    xcb_timestamp_t serverTime()
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_connection);
        while (xcb::ReplyPointer<xcb_generic_event_t> event{xcb_wait_for_event(m_connection)}) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
        }
        return XCB_CURRENT_TIME; // the connection broke
    }

    // Returns once the server has sent the message on: it may drop what a client that
    // disconnects has written and it has not yet read.
    void send(const QByteArray &message)
    {
        sendStartupMessage(m_connection, m_root, m_window, message);
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    int m_screen = 0;
    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

// A value of a startup message, in the quotes that let it hold spaces.
QByteArray quoted(const QString &value)
{
    QByteArray text = value.toUtf8();
    text.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + text + '"';
}

} // namespace

QByteArray announceLaunch(const QString &name)
{
    // Only on X11; there, the application's display is the one $DISPLAY names.
    if (!xcb::applicationConnection())
        return {};
    PrivateConnection connection;
    if (!connection.isUsable())
        return {};
    const xcb_timestamp_t time = connection.serverTime();
    if (time == XCB_CURRENT_TIME)
        return {};
    static int launches = 0;
    const QByteArray startupId =
        QCoreApplication::applicationName().toUtf8() + '-' + QByteArray::number(::getpid()) + '-' +
        QByteArray::number(++launches) + "_TIME" + QByteArray::number(time);
    if (!isUsableLaunchToken(startupId))
        return {};
    connection.send("new: ID=" + startupId + " NAME=" + quoted(name) +
                    " SCREEN=" + QByteArray::number(connection.screen()));
    return startupId;
}

void abandonLaunch(const QByteArray &startupId)
{
    PrivateConnection connection;
    if (connection.isUsable())
        connection.send("remove: ID=" + startupId);
}
