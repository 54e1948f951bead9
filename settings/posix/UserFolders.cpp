#include "settings/FileLocations.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char* FolderName = "/orvane-wallpaper-changer";

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

// The base directory named by `variable`, or its default under the home folder: a relative
// value is ignored, as the base-directory rules say.
std::string BaseFolder(const char* variable, const char* underHome, const std::string& home)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value + std::string(FolderName);
    return home.empty() ? std::string() : home + underHome + FolderName;
}

} // namespace

TUserFolders UserFolders()
{
    const std::string home = HomeFolder();
    return {BaseFolder("XDG_CONFIG_HOME", "/.config", home),
            BaseFolder("XDG_STATE_HOME", "/.local/state", home),
            BaseFolder("XDG_CACHE_HOME", "/.cache", home)};
}
