#pragma once

#include "utils/Geometry.h"

#include <string>

// One monitor of the virtual desktop, as the window system names and places it.
struct TMonitor
{
    std::string Name; // the output's name (DP-1, HDMI-A-1, DUMMY0); empty where none is known
    TRect Rect;       // in physical pixels, in the window system's desktop coordinates
    bool Primary = false;

    friend bool operator==(const TMonitor&, const TMonitor&) = default;
};
