/*
 * Makes a bitmap the background of the X root window in a way that outlasts the program. Prepare
 * uploads the pixels ahead of time; Apply uploads only when no pixmap is waiting, then retires the
 * previous one, publishes the new one and closes the connection in a mode that keeps it.
 * FConnection, FRoot and FPixmap carry the state between the two, and a non-zero FPixmap means
 * that a complete upload is ready on that connection.
 */
#include "wallpaper/desktop/posix/TRootPixmapApplier.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// xcb allocates replies and errors with malloc, so they need free rather than delete.
struct TFreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TReply = std::unique_ptr<T, TFreeDeleter>;

// Waits until the server has handled the request, so each call can cost a round trip. The cookie
// must come from a _checked request; errors of the others arrive as events instead.
void Check(xcb_connection_t* c, xcb_void_cookie_t cookie, const char* what)
{
    TReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    if (error)
        throw std::runtime_error(std::string("The X server refused to ") + what + " (X error " +
                                 std::to_string(error->error_code) + ").");
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name)
{
    TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    if (!reply)
        throw std::runtime_error(std::string("The X server did not answer for the atom ") + name + ".");
    return reply->atom;
}

// The pixmap a property names, 0 when it is missing or not a pixmap id.
xcb_pixmap_t PixmapProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    // Reads a single 32-bit unit and leaves the property in place.
    TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    xcb_pixmap_t id = 0;
    std::memcpy(&id, xcb_get_property_value(reply.get()), sizeof id);
    return id;
}

// Our pixels are B, G, R, X bytes: the server must take 32-bit little-endian pixels with
// 8-bit channels in that order (every 24- and 32-bit TrueColor server on PCs does).
void CheckPixelFormat(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    // Stays false when the server lists no format for the root's depth. Depth 24 passes when its
    // pixels are padded to 32 bits.
    bool formatOk = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == screen->root_depth)
            formatOk = it.data->bits_per_pixel == 32;
    // The masks describe the pixel 0x00RRGGBB, whose bytes in little-endian order are B, G, R and
    // the unused one.
    bool visualOk = false;
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth))
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
            if (visual.data->visual_id == screen->root_visual)
                visualOk = visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           visual.data->red_mask == 0xFF0000u && visual.data->green_mask == 0xFF00u &&
                           visual.data->blue_mask == 0xFFu;
    if (!formatOk || !visualOk || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        (screen->root_depth != 24 && screen->root_depth != 32))
        throw std::runtime_error("The X display's colour depth (" + std::to_string(screen->root_depth) +
                                 " bits) is not supported for the wallpaper; 24 or 32 bits are.");
}

// PutImage is not split by xcb: send bands of rows that fit in one request.
void PutPixels(xcb_connection_t* c, xcb_pixmap_t pixmap, xcb_gcontext_t gc, std::uint8_t depth,
               const TBitmapView& pixels)
{
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Width) * 4;
    // The server's limit is given in units of four bytes.
    const std::size_t maxRequest = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
    const std::size_t headerBytes = 24;
    // At the 16 MiB cap a 1920 pixel row takes 7680 bytes, and (16777216 - 24) / 7680 gives 2184
    // rows, so 1080 rows go in one band. The minimum of 1 keeps the loop moving forward.
    const std::size_t rowsPerBand =
        std::max<std::size_t>(1, (std::min<std::size_t>(maxRequest, 16u << 20) - headerBytes) / rowBytes);
    std::vector<std::uint8_t> packed;
    std::vector<xcb_void_cookie_t> cookies;
    for (std::size_t y = 0; y < static_cast<std::size_t>(pixels.Height); y += rowsPerBand)
    {
        const std::size_t rows = std::min(rowsPerBand, static_cast<std::size_t>(pixels.Height) - y);
        const std::uint8_t* band = pixels.Bits + y * pixels.Stride;
        // PutImage has no notion of a stride, so padded rows are packed tightly first. The buffer
        // can be reused for the next band because xcb has copied or sent the data by the time the
        // call returns.
        if (pixels.Stride != rowBytes)
        {
            packed.resize(rows * rowBytes);
            for (std::size_t r = 0; r < rows; ++r)
                std::memcpy(packed.data() + r * rowBytes, band + r * pixels.Stride, rowBytes);
            band = packed.data();
        }
        // The errors are collected after all bands are sent; checking each at once would wait for
        // the server per band.
        cookies.push_back(xcb_put_image_checked(
            c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(pixels.Width),
            static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, depth,
            static_cast<std::uint32_t>(rows * rowBytes), band));
    }
    for (const auto cookie : cookies)
        Check(c, cookie, "take the wallpaper's pixels");
}
} // namespace

void TConnectionDeleter::operator()(xcb_connection_t* c) const
{
    xcb_disconnect(c);
}

TRootPixmapApplier::TRootPixmapApplier() = default;
TRootPixmapApplier::~TRootPixmapApplier() = default;

void TRootPixmapApplier::Prepare(const TWallpaper& wallpaper)
{
    Upload(wallpaper.Pixels);
}

void TRootPixmapApplier::Upload(const TBitmapView& pixels)
{
    // The limit of 32767 keeps the later casts exact: sizes go out as 16-bit unsigned values, and
    // a band's y as a signed one.
    if (pixels.Bits == nullptr || pixels.Width <= 0 || pixels.Height <= 0 || pixels.Width > 32767 ||
        pixels.Height > 32767)
        throw std::runtime_error("The wallpaper bitmap is empty or too large for the X display.");
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        throw std::runtime_error("There is no X display to set the wallpaper on (DISPLAY is not set).");

    // A connection of our own: when the next change kills the client that made this pixmap,
    // it must not be the program's own display connection.
    int screenNumber = 0;
    // Replacing an earlier connection closes it, and the server then frees a pixmap that was
    // uploaded there but never applied.
    FConnection.reset(xcb_connect(nullptr, &screenNumber));
    // Cleared before anything can raise, so a failed upload is not mistaken for a finished one and
    // the next Apply tries again.
    FPixmap = 0;
    xcb_connection_t* c = FConnection.get();
    if (xcb_connection_has_error(c))
        throw std::runtime_error(std::string("Cannot connect to the X display \"") + display + "\".");
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_t* screen = nullptr;
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; screens.rem; ++i, xcb_screen_next(&screens))
        if (i == screenNumber)
            screen = screens.data;
    if (screen == nullptr)
        throw std::runtime_error(std::string("The X display \"") + display + "\" has no such screen.");
    CheckPixelFormat(setup, screen);
    FRoot = screen->root;

    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // Checked before any pixels are sent, since the server may lack the memory for the pixmap.
    Check(c,
          xcb_create_pixmap_checked(c, screen->root_depth, pixmap, FRoot,
                                    static_cast<std::uint16_t>(pixels.Width),
                                    static_cast<std::uint16_t>(pixels.Height)),
          "create the wallpaper pixmap");
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // Left unchecked: without a valid context the checked uploads that use it fail and report it.
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    PutPixels(c, pixmap, gc, screen->root_depth, pixels);
    xcb_free_gc(c, gc);
    // Set last, once every band has been accepted.
    FPixmap = pixmap;
}

void TRootPixmapApplier::Apply(const TWallpaper& wallpaper)
{
    if (FPixmap == 0)
        Upload(wallpaper.Pixels);
    // Fetched after the upload, which replaces the connection.
    xcb_connection_t* c = FConnection.get();
    const xcb_atom_t rootAtom = InternAtom(c, "_XROOTPMAP_ID");
    const xcb_atom_t esetrootAtom = InternAtom(c, "ESETROOT_PMAP_ID");
    const xcb_pixmap_t pixmap = FPixmap;

    // Free the pixmap a previous setter retained. Only when both properties agree is it known
    // to be a retained one; otherwise its owner may be a live program.
    const xcb_pixmap_t previous = PixmapProperty(c, FRoot, rootAtom);
    if (previous != 0 && previous == PixmapProperty(c, FRoot, esetrootAtom))
        xcb_kill_client(c, previous);

    xcb_change_property(c, XCB_PROP_MODE_REPLACE, FRoot, rootAtom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, FRoot, esetrootAtom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_change_window_attributes(c, FRoot, XCB_CW_BACK_PIXMAP, &pixmap);
    // A width and height of 0 reach to the window's far edges, so the whole root is repainted with
    // the new background.
    xcb_clear_area(c, 0, FRoot, 0, 0, 0, 0);
    // By default the server frees a client's pixmaps when it disconnects, so this has to succeed
    // before the connection is closed.
    Check(c, xcb_set_close_down_mode_checked(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT),
          "keep the wallpaper pixmap");

    // Read back: a failed upload or property change shows here rather than as silence.
    if (PixmapProperty(c, FRoot, rootAtom) != pixmap || xcb_connection_has_error(c))
        throw std::runtime_error("The X server did not take the new wallpaper.");
    // Closing now retains the pixmap; the applier is spent.
    FConnection.reset();
    // A further Apply then uploads afresh instead of using the closed connection.
    FPixmap = 0;
}
