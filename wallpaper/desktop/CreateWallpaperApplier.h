#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <memory>

// The applier for the chosen mode: the classic one (the way this desktop shows a wallpaper: its
// own setting where a desktop draws the background, else the X root window; the system
// parameter call on Windows) or the running desktop's own wallpaper setting (Active Desktop on
// Windows). Raises std::runtime_error when the desktop needed has no applier, naming what was
// found.
std::unique_ptr<TWallpaperApplier> CreateWallpaperApplier(bool changeOldFashioned);
