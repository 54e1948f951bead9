#pragma once

#include "wallpaper/desktop/TMonitorLayout.h"

#include <optional>

// The monitors of the X server on $DISPLAY as RandR knows them, in the server's own pixels:
// what the root window's pixmap and the desktops' per-monitor settings are measured in, whatever
// scale the toolkit draws at. Nothing when there is no X server or it has no monitor list.
std::optional<TMonitorLayout> XMonitors();
