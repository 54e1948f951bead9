/*
 * Holds the monitors that have area, with exactly one primary unless there are none; the
 * constructors establish this and the const methods rely on it.
 */
#include "wallpaper/desktop/TMonitorLayout.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

TMonitorLayout::TMonitorLayout(std::vector<TMonitor> monitors)
{
    for (auto& monitor : monitors)
        if (monitor.Rect.Right > monitor.Rect.Left && monitor.Rect.Bottom > monitor.Rect.Top)
            FMonitors.push_back(std::move(monitor));
    bool primary = false;
    for (auto& monitor : FMonitors)
    {
        // Only the first mark survives: false, true, true becomes false, true, false.
        monitor.Primary = monitor.Primary && !primary;
        primary = primary || monitor.Primary;
    }
    if (!primary && !FMonitors.empty())
        FMonitors.front().Primary = true;
}

// Delegating applies the same filter, so a screen of zero width or height gives an empty layout.
TMonitorLayout::TMonitorLayout(TPoint screen)
    : TMonitorLayout(std::vector<TMonitor>{{{}, {0, 0, screen.X, screen.Y}, true}})
{}

TRect TMonitorLayout::Bounds() const
{
    if (FMonitors.empty())
        return {0, 0, 0, 0};
    // Starting from the origin keeps it inside: a lone monitor from x 1920 to 3840 gives Left 0
    // and Right 3840.
    TRect bounds{0, 0, 0, 0};
    for (const auto& monitor : FMonitors)
    {
        bounds.Left = std::min(bounds.Left, monitor.Rect.Left);
        bounds.Top = std::min(bounds.Top, monitor.Rect.Top);
        bounds.Right = std::max(bounds.Right, monitor.Rect.Right);
        bounds.Bottom = std::max(bounds.Bottom, monitor.Rect.Bottom);
    }
    return bounds;
}

const TMonitor& TMonitorLayout::Primary() const
{
    for (const auto& monitor : FMonitors)
        if (monitor.Primary)
            return monitor;
    throw std::runtime_error("There is no screen to make a wallpaper for.");
}
