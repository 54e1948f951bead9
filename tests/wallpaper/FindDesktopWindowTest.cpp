/*
 * Puts real windows on the X server's root and checks which class name FindDesktopWindow reports,
 * if any. The fixture's connection creates the windows, while the search uses a connection of its
 * own, so Show and DestroyAll each wait for the server before they return. Every case starts from
 * a root without the windows of the one before. The server must show no desktop window of its own,
 * as the first case expects none.
 */
#include "wallpaper/desktop/posix/FindDesktopWindow.h"

#include "wallpaper/desktop/posix/XcbReply.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {
// Windows of the test's own on the server's root, as a desktop program would show them.
class FindDesktopWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FConnection = xcb_connect(nullptr, nullptr);
        // A failure here skips the test body but not TearDown, which then releases the failed
        // connection; closing it here as well would release it twice.
        ASSERT_FALSE(xcb_connection_has_error(FConnection)) << "no X server";
        FScreen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        FType = Atom("_NET_WM_WINDOW_TYPE");
        FDesktop = Atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    }
    // The server also destroys the windows this connection still has, so a test that stops early
    // leaves none behind.
    void TearDown() override { xcb_disconnect(FConnection); }

    // Creates the atom if the server does not know it yet, so the tests need no window manager to
    // have named it.
    xcb_atom_t Atom(const char* name)
    {
        TXcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply->atom;
    }

    // A window at x, y of the given size; a desktop window when it is given a class.
    xcb_window_t Show(int x, int y, int width, int height, const std::string& windowClass, bool map = true)
    {
        const xcb_window_t window = xcb_generate_id(FConnection);
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, window, FScreen->root,
                          static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, FScreen->root_visual, 0, nullptr);
        // With an empty class neither the type nor WM_CLASS is set, which leaves an ordinary
        // window.
        if (!windowClass.empty())
        {
            xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window, FType, XCB_ATOM_ATOM, 32, 1,
                                &FDesktop);
            // WM_CLASS holds two strings, instance and class, each with an ending zero. The first
            // zero is added as a one-character string because a "\0" inside the literal would be
            // cut off. The cases expect the second string, never "desktop_window".
            const std::string both = "desktop_window" + std::string(1, '\0') + windowClass + '\0';
            xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                                XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(both.size()), both.data());
        }
        if (map)
            xcb_map_window(FConnection, window);
        // Windows that are not mapped are kept here too, since they also have to be destroyed.
        FWindows.push_back(window);
        // A round trip: the server has done all of it before the probe's own connection asks.
        std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
        return window;
    }

    void DestroyAll()
    {
        for (const xcb_window_t window : FWindows)
            xcb_destroy_window(FConnection, window);
        FWindows.clear();
        // Waits until the windows are really gone, or the next case's search could still see them.
        std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

    int Width() const { return FScreen->width_in_pixels; }
    int Height() const { return FScreen->height_in_pixels; }

    xcb_connection_t* FConnection = nullptr;
    xcb_screen_t* FScreen = nullptr;
    xcb_atom_t FType = 0;
    xcb_atom_t FDesktop = 0;
    std::vector<xcb_window_t> FWindows;
};
} // namespace

TEST_F(FindDesktopWindowTest, CountsOnlyShownDesktopWindowsOverTheRoot)
{
    const int w = Width();
    const int h = Height();
    struct TCase
    {
        const char* What;
        // Run only when the case's turn comes, so that no other case's windows are on the root.
        std::function<void()> Make;
        std::optional<std::string> Expected;
    };
    // Size, place and visibility decide. On a root 1000 wide, "mostly off the root" starts at
    // -750, so just 250 columns show: the window is as large as the root but covers a quarter of
    // it.
    const TCase cases[] = {
        {"nothing on the root", [] {}, std::nullopt},
        {"one over the whole root", [&] { Show(0, 0, w, h, "Xfdesktop"); }, "Xfdesktop"},
        {"one per half, named by the larger",
         [&] {
             // On a root 1000 wide the windows are 500 and 510 wide, the second reaching 10 past
             // the edge. Together they cover the root, and the larger one gives the name.
             Show(0, 0, w / 2, h, "plasmashell");
             Show(w / 2, 0, w - w / 2 + 10, h, "Caja");
         },
         "Caja"},
        {"a quarter of the root", [&] { Show(0, 0, w / 2, h / 2, "Xfdesktop"); }, std::nullopt},
        {"the same quarter twice",
         [&] {
             // Areas that overlap must not be added up: the two windows still cover one quarter,
             // not a half.
             Show(0, 0, w / 2, h / 2, "Xfdesktop");
             Show(0, 0, w / 2, h / 2, "Xfdesktop");
         },
         std::nullopt},
        {"not shown", [&] { Show(0, 0, w, h, "Xfdesktop", false); }, std::nullopt},
        {"an ordinary window over the root", [&] { Show(0, 0, w, h, ""); }, std::nullopt},
        {"mostly off the root", [&] { Show(-w * 3 / 4, 0, w, h, "Xfdesktop"); }, std::nullopt},
    };
    for (const auto& c : cases)
    {
        c.Make();
        EXPECT_EQ(FindDesktopWindow(), c.Expected) << c.What;
        DestroyAll();
    }
}

// Outside the fixture, whose SetUp would fail without a server. A failed connection must give no
// window rather than an error.
TEST(FindDesktopWindow, NoXServer)
{
    // Copied, since setenv may invalidate what getenv returned.
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", ":9876", 1);
    EXPECT_EQ(FindDesktopWindow(), std::nullopt);
    ::setenv("DISPLAY", display.c_str(), 1);
}
