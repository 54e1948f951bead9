/*
 * Chooses how Windows is told of the wallpaper: the system parameter call when the flag is set,
 * otherwise Active Desktop.
 */
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include "wallpaper/desktop/win32/TActiveDesktopApplier.h"
#include "wallpaper/desktop/win32/TSystemParametersApplier.h"

std::unique_ptr<TWallpaperApplier> CreateWallpaperApplier(bool changeOldFashioned)
{
    if (changeOldFashioned)
        return std::make_unique<TSystemParametersApplier>();
    return std::make_unique<TActiveDesktopApplier>();
}
