#pragma once

#include <optional>
#include <string>

// The WM_CLASS class of the shown desktop windows (_NET_WM_WINDOW_TYPE_DESKTOP) on $DISPLAY
// when together they cover at least half of the root window: there a desktop draws its own
// background and a picture on the root would not show. Nothing where there is no such window
// or no X server. Asks on a connection of its own, never on the toolkit's.
std::optional<std::string> FindDesktopWindow();
