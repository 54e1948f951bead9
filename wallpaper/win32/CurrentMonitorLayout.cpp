/*
 * Returns the desktop's monitor layout and throws when it is empty, so callers get at least one
 * monitor.
 */
#include "wallpaper/CurrentMonitorLayout.h"

#include "wallpaper/desktop/win32/DesktopMonitors.h"

#include <stdexcept>

TMonitorLayout CurrentMonitorLayout()
{
    TMonitorLayout layout = DesktopMonitors();
    if (layout.Monitors().empty())
        throw std::runtime_error("There is no screen to make a wallpaper for.");
    return layout;
}
