#include "wallpaper/desktop/win32/TSystemParametersApplier.h"

#include "wallpaper/desktop/win32/Win32ErrorText.h"

#include <windows.h>

#include <stdexcept>

void TSystemParametersApplier::Apply(const TWallpaper& wallpaper)
{
    const std::string& bmpPath = wallpaper.Path;
    // The call takes a non-const buffer although it only reads it.
    std::string path = bmpPath;
    if (!SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDWININICHANGE))
        throw std::runtime_error("Cannot set the wallpaper \"" + bmpPath +
                                 "\": " + Win32ErrorText(GetLastError()));
}
