/*
 * Measures how much of the X root window is hidden by desktop-type windows and names the class of
 * the largest. Candidate ids are filtered by window type, then by visibility, and the remaining
 * rectangles, in root coordinates, are merged into one covered area. Every failure ends in an
 * empty result or a skipped window, never in an exception of its own, because windows may vanish
 * between two requests.
 */
#include "wallpaper/desktop/posix/FindDesktopWindow.h"

#include "wallpaper/desktop/posix/XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Right and Bottom are exclusive. 64 bits are needed for areas: 65535 x 65535 is 4,294,836,225,
// more than 32 bits hold.
struct TRect
{
    std::int64_t Left, Top, Right, Bottom;
};

struct TConnection
{
    TConnection() : C(xcb_connect(nullptr, &Screen)) {}
    // xcb_connect returns an object to release even when connecting failed, so there is no
    // condition here.
    ~TConnection() { xcb_disconnect(C); }
    // A copy would disconnect the same connection twice.
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    xcb_connection_t* C;
    int Screen = 0;
};

// The 0 lets the server create an atom it does not know yet, so XCB_ATOM_NONE comes back only when
// the request itself failed.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    TXcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The result points into the connection's setup data and must not be used after disconnecting. A
// number past the last screen gives null.
xcb_screen_t* ScreenOf(xcb_connection_t* c, int number)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; screens.rem; ++i, xcb_screen_next(&screens))
        if (i == number)
            return screens.data;
    return nullptr;
}

// The windows a desktop window can be: the clients the window manager lists (framed by it) and
// the root's own children (where no window manager runs).
std::vector<xcb_window_t> Candidates(xcb_connection_t* c, xcb_window_t root, xcb_atom_t clientList)
{
    std::vector<xcb_window_t> windows;
    // Both requests go out before either reply is awaited, which saves a round trip. The limit
    // counts 32-bit units, so up to 4096 ids are read.
    const auto listCookie = xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096);
    const auto treeCookie = xcb_query_tree(c, root);
    if (TXcbReply<xcb_get_property_reply_t> list(xcb_get_property_reply(c, listCookie, nullptr));
        list && list->type == XCB_ATOM_WINDOW && list->format == 32)
    {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        // The length is in bytes: 12 bytes are 3 window ids.
        windows.insert(windows.end(), ids, ids + xcb_get_property_value_length(list.get()) / 4);
    }
    if (TXcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr)); tree)
    {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
    }
    // A client without a frame is both in the list and a child of the root; sorting brings the two
    // together so that unique drops one.
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

bool HasAtom(xcb_get_property_reply_t* reply, xcb_atom_t wanted)
{
    // A window without the property still gets a reply, with type none, and is turned away here
    // along with failed requests.
    if (reply == nullptr || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// The window's rectangle on the root, when it is shown.
std::optional<TRect> ShownRect(xcb_connection_t* c, xcb_window_t window, xcb_window_t root)
{
    TXcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    TXcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // The geometry's own x and y are relative to the parent, which may be a window manager's
    // frame, so the window's corner is translated to the root instead.
    TXcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a mapped window inside an
    // unmapped frame does not count.
    if (!attributes || !geometry || !origin || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    return TRect{origin->dst_x, origin->dst_y, origin->dst_x + geometry->width,
                 origin->dst_y + geometry->height};
}

std::string ClassOf(xcb_connection_t* c, xcb_window_t window)
{
    TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!reply || reply->format != 8)
        return {};
    // "instance\0class\0"
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::string both(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    const auto end = both.find('\0');
    // For "xfdesktop\0Xfdesktop\0" the first null is at 9 and the second at 19, so 19 - 9 - 1 = 9
    // characters are taken from position 10. Without a second null the length becomes huge and
    // substr stops at the end of the text.
    if (end == std::string::npos)
        return both;
    return both.substr(end + 1, both.find('\0', end + 1) - end - 1);
}

// The area the rectangles cover together, each clipped to the bounds: few windows, so a grid of
// their edges is enough.
std::int64_t CoveredArea(const std::vector<TRect>& rects, const TRect& bounds)
{
    std::vector<std::int64_t> xs{bounds.Left, bounds.Right};
    std::vector<std::int64_t> ys{bounds.Top, bounds.Bottom};
    for (const TRect& r : rects)
    {
        // A rectangle wholly outside the bounds collapses onto an edge here and adds only cells of
        // no size.
        xs.push_back(std::clamp(r.Left, bounds.Left, bounds.Right));
        xs.push_back(std::clamp(r.Right, bounds.Left, bounds.Right));
        ys.push_back(std::clamp(r.Top, bounds.Top, bounds.Bottom));
        ys.push_back(std::clamp(r.Bottom, bounds.Top, bounds.Bottom));
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    std::int64_t area = 0;
    // No rectangle's edge runs through the inside of a cell, so each cell is wholly in or out of a
    // rectangle and overlaps count once. In bounds of 100 x 50, rectangles spanning x 0-60 and
    // 40-100 at full height give columns of 40, 20 and 40: 5000, not 6000. Repeated edges make
    // cells of zero area.
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        {
            const bool covered = std::any_of(rects.begin(), rects.end(), [&](const TRect& r) {
                return r.Left <= xs[i] && xs[i + 1] <= r.Right && r.Top <= ys[j] && ys[j + 1] <= r.Bottom;
            });
            if (covered)
                area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
        }
    return area;
}
} // namespace

std::optional<std::string> FindDesktopWindow()
{
    TConnection connection;
    xcb_connection_t* c = connection.C;
    if (xcb_connection_has_error(c))
        return std::nullopt;
    const xcb_screen_t* screen = ScreenOf(c, connection.Screen);
    if (screen == nullptr)
        return std::nullopt;
    const xcb_atom_t typeAtom = Atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktopAtom = Atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
    // A missing client list atom is no reason to stop: Candidates still has the root's children.
    if (typeAtom == XCB_ATOM_NONE || desktopAtom == XCB_ATOM_NONE)
        return std::nullopt;

    const std::vector<xcb_window_t> windows = Candidates(c, screen->root, clientList);
    std::vector<xcb_get_property_cookie_t> types;
    types.reserve(windows.size());
    // All requests are sent before the first reply is read, so many windows cost about one round
    // trip. types[i] belongs to windows[i], and the loop below must keep that pairing.
    for (const xcb_window_t window : windows)
        types.push_back(xcb_get_property(c, 0, window, typeAtom, XCB_ATOM_ATOM, 0, 32));

    std::vector<TRect> shown;
    std::string largestClass;
    // Below any real area, so the first shown window is always taken; on a tie the lower window id
    // stays.
    std::int64_t largestArea = -1;
    for (std::size_t i = 0; i < windows.size(); ++i)
    {
        TXcbReply<xcb_get_property_reply_t> type(xcb_get_property_reply(c, types[i], nullptr));
        if (!HasAtom(type.get(), desktopAtom))
            continue;
        const std::optional<TRect> rect = ShownRect(c, windows[i], screen->root);
        if (!rect)
            continue;
        shown.push_back(*rect);
        const std::int64_t area = (rect->Right - rect->Left) * (rect->Bottom - rect->Top);
        if (area > largestArea)
        {
            largestArea = area;
            largestClass = ClassOf(c, windows[i]);
        }
    }
    // One desktop window per monitor counts together; half, since parts of the root may lie
    // outside every monitor.
    const TRect root{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    // Doubling the covered area avoids a rounded half: one 1920 x 1080 window on a 3840 x 1080
    // root is exactly half and still counts.
    const std::int64_t rootArea = root.Right * root.Bottom;
    if (shown.empty() || CoveredArea(shown, root) * 2 < rootArea)
        return std::nullopt;
    return largestClass;
}
