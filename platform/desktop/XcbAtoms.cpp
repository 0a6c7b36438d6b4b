/*
 * Finds the application's X connection and looks up atoms by name, waiting for the server's reply
 * on each lookup.
 */
#include "XcbAtoms.h"

#include <QGuiApplication>

#include <cstring>

namespace xcb {

xcb_connection_t *applicationConnection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms (offscreen) may answer too, with no connection.
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The false argument has the server create a name it lacks, so XCB_ATOM_NONE means the request
    // failed.
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace xcb
