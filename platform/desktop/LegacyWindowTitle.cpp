/*
 * Overwrites WM_NAME with the window's current title in UTF-8 when the locale uses another
 * codeset.
 */
#include "LegacyWindowTitle.h"

#include "TextDecoding.h"
#include "XcbAtoms.h"

#include <QWidget>

void fixLegacyWindowTitle(QWidget *window)
{
    if (localeCodeset().compare("UTF-8", Qt::CaseInsensitive) == 0)
        return;
    xcb_connection_t *connection = xcb::applicationConnection();
    if (!connection)
        return;
    const QByteArray title = window->windowTitle().toUtf8();
    // Format 8 makes the length a count of bytes, not characters: the title 宋体 counts 6.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_NAME, xcb::atom(connection, "UTF8_STRING"), 8,
                        uint32_t(title.size()), title.constData());
    xcb_flush(connection);
}
