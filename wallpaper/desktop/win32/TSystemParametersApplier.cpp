#include "wallpaper/desktop/win32/TSystemParametersApplier.h"

#include "wallpaper/desktop/win32/WallpaperStyle.h"
#include "wallpaper/desktop/win32/Win32ErrorText.h"

#include <windows.h>

#include <stdexcept>

void TSystemParametersApplier::Apply(const TWallpaper& wallpaper)
{
    const std::string& bmpPath = wallpaper.Path;
    // The style first: the call shows the file in the style it finds.
    SetWallpaperStyle(wallpaper.Monitors.size());
    // The call takes a non-const buffer although it only reads it.
    std::string path = bmpPath;
    // Written to the profile too, or the next login shows the wallpaper from before.
    if (!SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(),
                               SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE))
        throw std::runtime_error("Cannot set the wallpaper \"" + bmpPath +
                                 "\": " + Win32ErrorText(GetLastError()));
}
