#pragma once

#include <optional>
#include <string>
#include <vector>

// The interfaces the Wayland compositor of WAYLAND_DISPLAY offers, each once, in its order; none
// when it cannot be reached.
std::optional<std::vector<std::string>> WaylandGlobals();
