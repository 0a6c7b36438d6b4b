#pragma once

// What the X11 helpers of this folder share: the application's xcb connection, replies
// that free themselves, and atoms by name.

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

} // namespace xcb
