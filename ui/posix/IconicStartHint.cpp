/*
 * Turns an iconic initial state in a window's X11 WM_HINTS property into the normal one, writing
 * the other fields back as read; without an X11 connection, a native window or that exact state it
 * changes nothing.
 */
#include "ui/IconicStartHint.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

void ClearIconicStartHint(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (connection == nullptr || id == XCB_WINDOW_NONE)
        return;
    // WM_HINTS: flags, input, initial state, ... (nine 32-bit fields).
    constexpr std::uint32_t StateHint = 1U << 1;
    constexpr std::uint32_t NormalState = 1;
    constexpr std::uint32_t IconicState = 3;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (reply == nullptr)
        return;
    const auto* fields = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::vector<std::uint32_t> hints;
    // The value length is in bytes, so a full reply of 36 gives nine fields. They are copied
    // because the pointer leads into the reply, which is freed next.
    if (reply->format == 32)
        hints.assign(fields, fields + xcb_get_property_value_length(reply) / 4);
    std::free(reply);
    if (hints.size() < 3 || (hints[0] & StateHint) == 0 || hints[2] != IconicState)
        return;
    hints[2] = NormalState;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    // Requests wait in a client-side buffer until flushed.
    xcb_flush(connection);
}
