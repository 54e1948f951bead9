#pragma once

#include <cstddef>

// The user's wallpaper style (HKCU\Control Panel\Desktop, WallpaperStyle and TileWallpaper) set to
// show a bitmap that is already composed: centred, so one the size of the screen shows as it is,
// or spanned over the virtual desktop for a bitmap of all `monitors`. Raises when it cannot be
// written.
void SetWallpaperStyle(std::size_t monitors);
