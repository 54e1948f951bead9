#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include "wallpaper/desktop/win32/TActiveDesktopApplier.h"
#include "wallpaper/desktop/win32/TDesktopWallpaperApplier.h"
#include "wallpaper/desktop/win32/TSystemParametersApplier.h"

#include <windows.h>

std::unique_ptr<TWallpaperApplier> CreateWallpaperApplier(bool changeOldFashioned)
{
    if (!changeOldFashioned)
        return std::make_unique<TActiveDesktopApplier>();
    // Several monitors each take a file of their own where the system can; else one bitmap spans them.
    if (GetSystemMetrics(SM_CMONITORS) > 1 && TDesktopWallpaperApplier::Available())
        return std::make_unique<TDesktopWallpaperApplier>();
    return std::make_unique<TSystemParametersApplier>();
}
