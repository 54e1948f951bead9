/*
 * Gives each monitor its own wallpaper file through the shell's desktop wallpaper object. Applying
 * lists the object's monitors, pairs each requested one with a device by its rectangle, sets the
 * files one by one and centres them last. A failure throws at once, so monitors already set keep
 * their new file.
 */
#include "wallpaper/desktop/win32/TDesktopWallpaperApplier.h"

#include "wallpaper/desktop/win32/ComObjects.h"
#include "wallpaper/desktop/win32/Win32ErrorText.h"

#include <shobjidl.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Check(HRESULT result, const std::string& what)
{
    if (FAILED(result))
        throw std::runtime_error("Cannot set the wallpaper " + what + ": " +
                                 Win32ErrorText(static_cast<std::uint32_t>(result)));
}

std::wstring Wide(const std::string& path)
{
    // The first call only measures. With an explicit length no terminator is counted, and the wide
    // string supplies its own.
    const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

// The object's name for each of its monitors and where that monitor lies.
struct TDeviceMonitor
{
    std::wstring Id;
    RECT Rect;
};

std::vector<TDeviceMonitor> DeviceMonitors(IDesktopWallpaper& desktop)
{
    UINT count = 0;
    Check(desktop.GetMonitorDevicePathCount(&count), "(no monitors)");
    std::vector<TDeviceMonitor> monitors;
    for (UINT k = 0; k < count; ++k)
    {
        LPWSTR id = nullptr;
        // A monitor whose name cannot be read is left out, which also changes the count that the
        // pairing by order relies on.
        if (FAILED(desktop.GetMonitorDevicePathAt(k, &id)) || id == nullptr)
            continue;
        TDeviceMonitor monitor{id, {}};
        // The name has been copied into the monitor by now; the caller must free the original.
        CoTaskMemFree(id);
        // A monitor that is attached but not part of the desktop has no rectangle.
        if (SUCCEEDED(desktop.GetMonitorRECT(monitor.Id.c_str(), &monitor.Rect)))
            monitors.push_back(std::move(monitor));
    }
    return monitors;
}

} // namespace

bool TDesktopWallpaperApplier::Available()
{
    TComApartment apartment;
    TComRef<IDesktopWallpaper> desktop;
    return SUCCEEDED(
        CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, IID_IDesktopWallpaper, desktop.Out()));
}

void TDesktopWallpaperApplier::Apply(const TWallpaper& wallpaper)
{
    // Declared before the object, so it is destroyed after it: the reference must be released
    // before COM is shut down.
    TComApartment apartment;
    TComRef<IDesktopWallpaper> desktop;
    Check(CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, IID_IDesktopWallpaper, desktop.Out()),
          "through the desktop wallpaper object");
    const std::vector<TDeviceMonitor> devices = DeviceMonitors(*desktop.operator->());
    for (std::size_t k = 0; k < wallpaper.Monitors.size(); ++k)
    {
        const TMonitorWallpaper& monitor = wallpaper.Monitors[k];
        const TRect& r = monitor.Monitor.Rect;
        const TDeviceMonitor* device = nullptr;
        // All four edges must agree; if several devices share a rectangle, the last one is taken.
        for (const auto& d : devices)
            if (d.Rect.left == r.Left && d.Rect.top == r.Top && d.Rect.right == r.Right &&
                d.Rect.bottom == r.Bottom)
                device = &d;
        // Rectangles in other units (a caller not aware of the display scale): the same order.
        if (device == nullptr && devices.size() == wallpaper.Monitors.size())
            device = &devices[k];
        if (device == nullptr)
            throw std::runtime_error("Cannot set the wallpaper \"" + monitor.Path +
                                     "\": the desktop has no such monitor.");
        Check(desktop->SetWallpaper(device->Id.c_str(), Wide(monitor.Path).c_str()),
              "\"" + monitor.Path + "\"");
    }
    Check(desktop->SetPosition(DWPOS_CENTER), "position");
}
