#include "settings/FileLocations.h"

#include <shlobj.h>
#include <windows.h>

namespace {

constexpr const char* FolderName = "\\Orvane Wallpaper Changer";

// The profile folder in the program's narrow form, UTF-8: asked for in UTF-16, since a narrow
// buffer of MAX_PATH bytes may not hold a long name of another script.
std::string ProfileFolder(int csidl)
{
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size - 1));
    return utf8 + FolderName;
}

} // namespace

TUserFolders UserFolders()
{
    // Settings, lists and the place in the list roam with the user; the bitmaps and the
    // thumbnails stay on this machine.
    const std::string roaming = ProfileFolder(CSIDL_APPDATA);
    const std::string local = ProfileFolder(CSIDL_LOCAL_APPDATA);
    return {roaming, roaming, local};
}
