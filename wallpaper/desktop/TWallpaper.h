#pragma once

#include "wallpaper/desktop/TBitmapView.h"
#include "wallpaper/desktop/TMonitorWallpaper.h"

#include <string>
#include <vector>

// What one change hands to the desktop: the bitmap of the whole virtual desktop (each monitor
// showing the picture fitted to it) and each monitor's part of it. The files named are written
// and complete.
struct TWallpaper
{
    TBitmapView Pixels; // the whole virtual desktop, from its top-left corner
    std::string Path;   // the whole bitmap's file; empty when the desktop takes one per monitor
    std::vector<TMonitorWallpaper> Monitors;

    // A wallpaper of one file for one unnamed monitor at the origin the size of `pixels`.
    static TWallpaper SingleFile(const std::string& path, const TBitmapView& pixels)
    {
        return {pixels, path, {{{{}, {0, 0, pixels.Width, pixels.Height}, true}, pixels, path}}};
    }
};
