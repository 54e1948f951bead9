#pragma once

#include "utils/Geometry.h"

// The primary screen's whole size (not the work area) in physical pixels: the wallpaper
// bitmap's size and the free-space need of the temporary file.
TPoint PrimaryScreenSize();
