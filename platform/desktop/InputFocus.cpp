/*
 * Gives a window the X input focus directly. The geometry reply supplies the root window, whose
 * _NET_SUPPORTED list shows whether a window manager would do this instead; the window's own
 * attributes then show whether it can take the focus at all.
 */
#include "InputFocus.h"

#include "XcbAtoms.h"

#include <QWidget>

#include <algorithm>

namespace {

using xcb::atom;
using xcb::ReplyPointer;

// The same test Qt makes before it asks a window manager to activate a window.
bool windowManagerActivates(xcb_connection_t *connection, xcb_window_t root)
{
    const ReplyPointer<xcb_get_property_reply_t> supported(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                         0, 4096),
        nullptr));
    // An absent or unreadable list counts as no window manager, so the caller goes on to set the
    // focus itself.
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    // The length is in bytes: 40 bytes make 10 atoms.
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, atom(connection, "_NET_ACTIVE_WINDOW")) != atoms + count;
}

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
    const ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry || windowManagerActivates(connection, geometry->root) ||
        !isViewable(connection, id))
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}
