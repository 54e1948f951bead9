#pragma once

#include "utils/Geometry.h"
#include "wallpaper/desktop/TMonitor.h"

#include <vector>

// The monitors of the virtual desktop at one moment. A change takes one such snapshot and uses
// it throughout, so a layout that changes meanwhile never mixes two sizes in one wallpaper.
class TMonitorLayout
{
public:
    TMonitorLayout() = default;
    // Monitors without area are left out; exactly one is primary (the first one, when the
    // window system marks none).
    explicit TMonitorLayout(std::vector<TMonitor> monitors);
    // A single unnamed monitor of that size at the origin: the one-screen desktop.
    explicit TMonitorLayout(TPoint screen);

    const std::vector<TMonitor>& Monitors() const { return FMonitors; }
    // The virtual desktop: the smallest rectangle that holds every monitor and the origin,
    // where the X root window's pixmap starts. Empty for an empty layout.
    TRect Bounds() const;
    // Raises std::runtime_error for an empty layout.
    const TMonitor& Primary() const;

private:
    std::vector<TMonitor> FMonitors;
};
