#include "wallpaper/desktop/win32/TActiveDesktopApplier.h"

#include "wallpaper/desktop/win32/ComObjects.h"
#include "wallpaper/desktop/win32/WallpaperStyle.h"
#include "wallpaper/desktop/win32/Win32ErrorText.h"

// The shell headers need this order.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shlguid.h>
// The shell declares the Active Desktop interface only after the internet header.
#include <wininet.h>
#include <shlobj.h>
// clang-format on

#include <array>
#include <stdexcept>

namespace {

void Check(HRESULT result, const std::string& bmpPath)
{
    if (FAILED(result))
        throw std::runtime_error("Cannot set the wallpaper \"" + bmpPath + "\" through the Active Desktop: " +
                                 Win32ErrorText(static_cast<std::uint32_t>(result)));
}

} // namespace

void TActiveDesktopApplier::Apply(const TWallpaper& wallpaper)
{
    const std::string& bmpPath = wallpaper.Path;
    // The object takes a wide path of at most MAX_PATH - 1 characters; a longer one is refused
    // rather than cut, which would name another file.
    std::array<wchar_t, MAX_PATH> path{};
    if (bmpPath.empty() || MultiByteToWideChar(CP_ACP, 0, bmpPath.data(), static_cast<int>(bmpPath.size()),
                                               path.data(), static_cast<int>(path.size() - 1)) == 0)
        throw std::runtime_error("The wallpaper path \"" + bmpPath + "\" is too long for the Active Desktop");

    TComApartment apartment;
    TComRef<IUnknown> object;
    Check(CoCreateInstance(CLSID_ActiveDesktop, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                           IID_IUnknown, object.Out()),
          bmpPath);
    TComRef<IActiveDesktop> desktop;
    Check(object->QueryInterface(IID_IActiveDesktop, desktop.Out()), bmpPath);
    Check(desktop->SetWallpaper(path.data(), 0), bmpPath);
    // The bitmap is the whole virtual desktop: shown as it is, spanned over several monitors.
    WALLPAPEROPT options{sizeof(WALLPAPEROPT),
                         static_cast<DWORD>(wallpaper.Monitors.size() > 1 ? WPSTYLE_SPAN : WPSTYLE_CENTER)};
    Check(desktop->SetWallpaperOptions(&options, 0), bmpPath);
    Check(desktop->ApplyChanges(AD_APPLY_ALL | AD_APPLY_FORCE), bmpPath);
}
