#pragma once

#include "wallpaper/desktop/TBitmapView.h"

#include <xcb/xproto.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A solid 32-bit picture in the appliers' pixel layout, with a mark in its top-left corner
// so that a stale or shifted picture does not pass.
struct TTestPicture
{
    TTestPicture(std::int32_t width, std::int32_t height, std::uint32_t colour);
    TBitmapView View() const
    {
        return {reinterpret_cast<const std::uint8_t*>(Pixels.data()), Width, Height, Stride};
    }

    std::int32_t Width;
    std::int32_t Height;
    std::size_t Stride;
    std::vector<std::uint32_t> Pixels;
};

// Runs a program with an argument list (no shell) and returns what it printed; raises when it
// cannot start or exits non-zero.
std::string RunProgram(const std::vector<std::string>& arguments);

// Polls until `condition` holds or the deadline passes.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = std::chrono::seconds(10));

// A fresh folder under the test's temporary folder.
std::string MakeTempFolder();

// The test's own view of the X server's root window: a long-lived connection, as any other
// client's. Raises when there is no X server.
class TRootWindowView
{
public:
    TRootWindowView();
    ~TRootWindowView();
    TRootWindowView(const TRootWindowView&) = delete;
    TRootWindowView& operator=(const TRootWindowView&) = delete;

    std::int32_t Width() const;
    std::int32_t Height() const;
    // The pixmap _XROOTPMAP_ID names, 0 when none.
    xcb_pixmap_t RootPixmap() const;
    bool PixmapExists(xcb_pixmap_t id) const;
    // What the screen shows in a rectangle, rows top to bottom, 0x00RRGGBB (the X byte
    // cleared); empty when the server does not answer.
    std::vector<std::uint32_t> Shown(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;

private:
    xcb_connection_t* FConnection;
    xcb_screen_t* FScreen = nullptr;
    xcb_atom_t FRootAtom = 0;
};
