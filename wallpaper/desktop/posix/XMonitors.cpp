/*
 * Reads the monitor list of the default X screen through RandR, over a connection of its own that
 * is closed on return. Each request waits for its reply before the next is sent. A failed
 * connection, an old RandR or an empty list gives no value, so the caller can turn to another
 * source.
 */
#include "wallpaper/desktop/posix/XMonitors.h"

#include "wallpaper/desktop/posix/XcbReply.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

std::optional<TMonitorLayout> XMonitors()
{
    int screenNumber = 0;
    // xcb_connect returns an object even when it fails, and that too must be disconnected; the
    // pointer does so on every return.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int k = 0; k < screenNumber && screens.rem > 0; ++k)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt;
    // Monitors came with RandR 1.5.
    const TXcbReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    // Version 1.4 is turned down, 1.5 and 2.0 pass.
    if (!version || (version->major_version == 1 && version->minor_version < 5))
        return std::nullopt;
    const TXcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, screens.data->root, 1), nullptr));
    if (!reply)
        return std::nullopt;
    std::vector<TMonitor> monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it))
    {
        const xcb_randr_monitor_info_t& info = *it.data;
        const TXcbReply<xcb_get_atom_name_reply_t> name(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, info.name), nullptr));
        // The name comes with a length and no terminator; without a reply it stays empty and the
        // monitor is kept. A monitor at x 1920 and 2560 wide gets the right edge 4480.
        monitors.push_back(
            {name ? std::string(xcb_get_atom_name_name(name.get()),
                                static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())))
                  : std::string(),
             {info.x, info.y, info.x + info.width, info.y + info.height},
             info.primary != 0});
    }
    TMonitorLayout layout(std::move(monitors));
    if (layout.Monitors().empty())
        return std::nullopt;
    return layout;
}
