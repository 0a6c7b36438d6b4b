#include "FrameExtents.h"

#include "XcbAtoms.h"

#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// How long a window manager that says it answers frame requests is given to answer.
constexpr int answerTimeoutMs = 1000;
constexpr int pollIntervalMs = 5;

using xcb::atom;
using xcb::ReplyPointer;

ReplyPointer<xcb_get_property_reply_t> property(xcb_connection_t *connection, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type, uint32_t length)
{
    return ReplyPointer<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, name, type, 0, length), nullptr));
}

} // namespace

QMargins frameExtentsBeforeMapping(QWidget *window)
{
    xcb_connection_t *connection = xcb::applicationConnection();
    if (!connection)
        return {};
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (!xcb::windowManagerSupports(connection, root, request))
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer is a property on the window; asking for it directly keeps Qt's event
    // queue untouched, and the wait ends as soon as it is there.
    for (int waited = 0; waited <= answerTimeoutMs; waited += pollIntervalMs) {
        const auto answer = property(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (answer && answer->format == 32 && xcb_get_property_value_length(answer.get()) == 16) {
            const auto *sides = static_cast<const uint32_t *>(xcb_get_property_value(answer.get()));
            // left, right, top, bottom in device pixels
            const qreal ratio =
                window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1.0;
            auto scaled = [ratio](uint32_t side) { return int(std::lround(side / ratio)); };
            return QMargins(scaled(sides[0]), scaled(sides[2]), scaled(sides[1]), scaled(sides[3]));
        }
        QThread::msleep(pollIntervalMs);
    }
    return {};
}
