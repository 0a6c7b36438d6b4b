#include "LaunchAnnouncement.h"

#include "LaunchActivation.h"
#include "StartupMessages.h"
#include "XcbAtoms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSysInfo>

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

namespace {

// How long the server is given to answer; it answers at once unless it hangs.
constexpr int AnswerTimeoutMs = 1000;

// A connection of our own beside Qt's, whose events Qt reads, with a window to send from
// and to learn the server's time on.
class PrivateConnection {
public:
    PrivateConnection()
    {
        int screen = 0;
        m_connection = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screen && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return;
        const xcb_window_t window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        const xcb::ReplyPointer<xcb_generic_error_t> failed(xcb_request_check(
            m_connection,
            xcb_create_window_checked(
                m_connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events)));
        if (failed)
            return;
        m_screen = screen;
        m_root = screens.data->root;
        m_window = window;
    }
    ~PrivateConnection() { xcb_disconnect(m_connection); }
    PrivateConnection(const PrivateConnection &) = delete;
    PrivateConnection &operator=(const PrivateConnection &) = delete;

    bool isUsable() const { return m_window != XCB_WINDOW_NONE; }
    int screen() const { return m_screen; }

    // The server's time now: that of the event an empty change to a property of our window
    // brings, as X clients learn it. XCB_CURRENT_TIME when none comes in time: the window
    // waits on this, so a server that does not answer must not hold it.
    xcb_timestamp_t serverTime()
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_connection);
        const QDeadlineTimer deadline(AnswerTimeoutMs);
        for (;;) {
            while (xcb::ReplyPointer<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
                const int type = event->response_type & 0x7f;
                if (type == XCB_PROPERTY_NOTIFY)
                    return reinterpret_cast<const xcb_property_notify_event_t *>(event.get())->time;
                if (type == 0) // an error: the change was refused
                    return XCB_CURRENT_TIME;
            }
            pollfd answer{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            const int waitMs = int(deadline.remainingTime());
            if (xcb_connection_has_error(m_connection) || waitMs <= 0 ||
                (::poll(&answer, 1, waitMs) < 0 && errno != EINTR))
                return XCB_CURRENT_TIME;
        }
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
    xcb_connection_t *m_connection = nullptr;
    int m_screen = 0;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

// This machine's name as a startup id may hold it, so that ids made on two machines that
// share a display differ.
QByteArray hostPart()
{
    QByteArray host = QSysInfo::machineHostName().toLatin1();
    host.removeIf([](char c) { return !isUsableLaunchToken(QByteArrayView(&c, 1)) || c == '_'; });
    return host.isEmpty() ? QByteArray("host") : host;
}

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
    const QByteArray startupId = QCoreApplication::applicationName().toUtf8() + '-' + hostPart() +
                                 '-' + QByteArray::number(::getpid()) + '-' +
                                 QByteArray::number(++launches) + "_TIME" +
                                 QByteArray::number(time);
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
