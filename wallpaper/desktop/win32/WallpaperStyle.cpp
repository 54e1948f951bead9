/*
 * Writes the two registry values that decide how Windows lays out the wallpaper, for the current
 * user. It only stores them; the caller must still set the wallpaper for them to show.
 */
#include "wallpaper/desktop/win32/WallpaperStyle.h"

#include "wallpaper/desktop/win32/Win32ErrorText.h"

#include <windows.h>

#include <stdexcept>
#include <string>

void SetWallpaperStyle(std::size_t monitors)
{
    HKEY key = nullptr;
    LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key, nullptr);
    const auto set = [&key](const char* name, const std::string& value) {
        // The size of a registry string includes its terminator: "22" is written as three bytes.
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1));
    };
    if (result == ERROR_SUCCESS)
    {
        // "0" centres, "22" spans (since Windows 8); neither tiles.
        result = set("WallpaperStyle", monitors > 1 ? "22" : "0");
        if (result == ERROR_SUCCESS)
            result = set("TileWallpaper", "0");
        // Closed before the check below, so the key is not leaked when a write failed.
        RegCloseKey(key);
    }
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("Cannot set the wallpaper style: " +
                                 Win32ErrorText(static_cast<std::uint32_t>(result)));
}
