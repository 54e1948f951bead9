#pragma once

#include "wallpaper/desktop/TMonitorLayout.h"

// The monitors of the virtual desktop in physical pixels, from each display's own settings: not
// the rectangles a process that is not aware of the display scale is told, nor a scaled size
// rounded back.
TMonitorLayout DesktopMonitors();
