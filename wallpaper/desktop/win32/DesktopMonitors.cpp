/*
 * Lists the monitors by letting the system call back once for each, with the vector passed through
 * the callback's data parameter. The display's current mode gives the rectangle; the monitor's
 * reported one serves only when that mode cannot be read or has no size.
 */
#include "wallpaper/desktop/win32/DesktopMonitors.h"

#include <windows.h>

#include <vector>

namespace {
BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data)
{
    auto& monitors = *reinterpret_cast<std::vector<TMonitor>*>(data);
    MONITORINFOEXA info{};
    info.cbSize = sizeof info;
    // TRUE carries on the enumeration, so one unreadable monitor does not hide the rest.
    if (!GetMonitorInfoA(handle, &info))
        return TRUE;
    TRect rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsA(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth > 0 &&
        mode.dmPelsHeight > 0)
        rect = {mode.dmPosition.x, mode.dmPosition.y, mode.dmPosition.x + static_cast<LONG>(mode.dmPelsWidth),
                mode.dmPosition.y + static_cast<LONG>(mode.dmPelsHeight)};
    monitors.push_back({info.szDevice, rect, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}
} // namespace

TMonitorLayout DesktopMonitors()
{
    std::vector<TMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return TMonitorLayout(std::move(monitors));
}
