#pragma once

// What the X11 helpers of this folder share: the application's xcb connection, replies
// that free themselves, atoms by name, and what the window manager does.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace xcb {

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <class Reply> using ReplyPointer = std::unique_ptr<Reply, FreeDeleter>;

// The application's connection to the X server, or nullptr on other platforms (offscreen).
xcb_connection_t *applicationConnection();

// The atom called `name`, or XCB_ATOM_NONE when the server gives none.
xcb_atom_t atom(xcb_connection_t *connection, const char *name);

// The root window of the screen `window` is on, or XCB_WINDOW_NONE when the server gives none.
xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window);

// Whether the running window manager lists `wanted` among what it supports. Without a
// window manager the root window has no such list.
bool windowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t wanted);

// Whether a window manager runs that activates windows on request (_NET_ACTIVE_WINDOW);
// the same test Qt makes before it asks one to.
bool windowManagerActivates(xcb_connection_t *connection, xcb_window_t root);

} // namespace xcb
