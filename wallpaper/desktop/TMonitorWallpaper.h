#pragma once

#include "wallpaper/desktop/TBitmapView.h"
#include "wallpaper/desktop/TMonitor.h"

#include <string>

// One monitor's part of a wallpaper: its rectangle of the whole bitmap and, for desktops that
// take a file per monitor, that part's own file.
struct TMonitorWallpaper
{
    TMonitor Monitor;
    TBitmapView Pixels; // a view into the whole bitmap, Monitor.Rect's part of it
    std::string Path;   // empty unless the desktop takes one file per monitor
};
