#include "InputFocus.h"

#include "XcbAtoms.h"

#include <QWidget>

namespace {

using xcb::ReplyPointer;

bool isViewable(xcb_connection_t *connection, xcb_window_t window)
{
    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr));
    // Viewable means mapped along with all its ancestors; for a window that is not, the X server
    // answers a focus request with an error.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace

void takeFocusWithoutWindowManager(QWidget &window)
{
    xcb_connection_t *connection = xcb::applicationConnection();
    if (!connection)
        return;
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_window_t root = xcb::rootOf(connection, id);
    if (root == XCB_WINDOW_NONE || xcb::windowManagerActivates(connection, root) ||
        !isViewable(connection, id))
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}
