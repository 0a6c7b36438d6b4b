/*
 * In an X11 session whose locale is not UTF-8, rewrites a window's WM_NAME as UTF-8 text. The
 * title is read once, so a later title needs another call.
 */
#include "LegacyWindowTitle.h"

#include "TextDecoding.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The caller owns an xcb reply and must free it; a failed request gives null, which free()
    // accepts.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

} // namespace

void fixLegacyWindowTitle(QWidget *window)
{
    if (localeCodeset().compare("UTF-8", Qt::CaseInsensitive) == 0)
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms (offscreen) may answer too, with no connection.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const QByteArray title = window->windowTitle().toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_NAME, atom(connection, "UTF8_STRING"), 8,
                        uint32_t(title.size()), title.constData());
    // xcb buffers requests, so without a flush the new title could wait unsent.
    xcb_flush(connection);
}
