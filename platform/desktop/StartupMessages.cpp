#include "StartupMessages.h"

#include "XcbAtoms.h"

#include <algorithm>
#include <cstring>

void sendStartupMessage(xcb_connection_t *connection, xcb_window_t root, xcb_window_t sender,
                        const QByteArray &message)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = sender;
    event.type = xcb::atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = xcb::atom(connection, "_NET_STARTUP_INFO");
    const qsizetype length = message.size() + 1;
    for (qsizetype sent = 0; sent < length; sent += 20) {
        std::memset(event.data.data8, 0, sizeof event.data.data8);
        std::memcpy(event.data.data8, message.constData() + sent,
                    size_t(std::min<qsizetype>(20, message.size() - sent)));
        xcb_send_event(connection, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
        event.type = more;
    }
}
