#include "settings/FileLocations.h"

#include <shlobj.h>
#include <windows.h>

namespace {

constexpr const char* FolderName = "\\Orvane Wallpaper Changer";

std::string ProfileFolder(int csidl)
{
    char path[MAX_PATH];
    if (SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return std::string();
    return path + std::string(FolderName);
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
