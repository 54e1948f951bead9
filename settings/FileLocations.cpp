/*
 * Decides where the settings, state, thumbnail cache and wallpaper files live: all beside the
 * program, or spread over the user's own folders. ChooseFileLocations makes the choice from the
 * paths it is given and what exists on disk, and FindFileLocations feeds it the running program's
 * values and then creates the user's folders if they were chosen. WallpaperFolder answers
 * separately, from the settings.
 */
#include "settings/FileLocations.h"

#include "settings/TSettingsStore.h"
#include "settings/TStateFile.h"
#include "utils/CanReplaceFile.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"

#include <filesystem>
#include <system_error>

namespace {

// The separator stays on, so that folder and name join without another: "/opt/a/b.ini" gives
// "/opt/a/". A bare name gives the empty text. On Windows a drive's colon also ends a folder.
std::string FolderOf(const std::string& path)
{
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("\\/:");
#else
    const std::size_t separator = path.find_last_of('/');
#endif
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string NameOf(const std::string& path)
{
    return path.substr(FolderOf(path).size());
}

std::string WithoutExtension(const std::string& name, std::string_view extension)
{
    // The length is tested first, since the unsigned subtraction would wrap for a name shorter
    // than the extension. The comparison heeds case.
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        return name.substr(0, name.size() - extension.size());
    return name;
}

// "a.state" becomes "a.thumbnails"; a name without that ending just gets the new one added. A
// folder in front is kept.
std::string ThumbnailCacheNameFor(const std::string& stateFileName)
{
    return WithoutExtension(stateFileName, ".state") + ".thumbnails";
}

} // namespace

TFileLocations FileLocationsBeside(const std::string& iniFile)
{
    TFileLocations files;
    files.IniFile = iniFile;
    files.ListFolder = FolderOf(iniFile);
    files.StateFile = StateFileNameFor(iniFile);
    files.ThumbnailCache = ThumbnailCacheNameFor(files.StateFile);
    files.WallpaperFolder = files.ListFolder;
    return files;
}

TFileLocations ChooseFileLocations(const std::string& exePath, const TUserFolders& user, bool systemInstall)
{
    const std::string besideIni = IniFileNameFor(exePath);
    const std::string iniName = NameOf(besideIni);
    const char separator = PathSeparator();
    const std::string userIni = user.Config.empty() ? std::string() : user.Config + separator + iniName;
    // A missing user folder forces the files beside the program, even for a system install.
    // Otherwise that place needs a settings file that can be replaced there, and gives way to the
    // user's folder only when the user has a settings file and the program's folder has none. With
    // both present, the one beside the program wins.
    const bool beside =
        user.Config.empty() || user.State.empty() || user.Cache.empty() ||
        (!systemInstall && CanReplaceFile(besideIni) && (PathExists(besideIni) || !PathExists(userIni)));
    if (beside)
        return FileLocationsBeside(besideIni);

    TFileLocations files;
    files.PerUser = true;
    files.IniFile = userIni;
    files.ListFolder = user.Config + separator;
    // The derived names carry the program's folder, which NameOf takes off before the user's is
    // put in front.
    files.StateFile = user.State + separator + NameOf(StateFileNameFor(besideIni));
    files.ThumbnailCache =
        user.Cache + separator + NameOf(ThumbnailCacheNameFor(StateFileNameFor(besideIni)));
    files.WallpaperFolder = user.Cache + separator;
    return files;
}

TFileLocations FindFileLocations()
{
    const TUserFolders user = UserFolders();
#ifdef ORVANE_SYSTEM_INSTALL
    constexpr bool systemInstall = true;
#else
    constexpr bool systemInstall = false;
#endif
    TFileLocations files = ChooseFileLocations(ExecutablePath(), user, systemInstall);
    if (files.PerUser)
        for (const std::string& folder : {user.Config, user.State, user.Cache})
        {
            // A folder that cannot be made shows later, as a settings file that is not kept
            // or a wallpaper that cannot be written, each reported where it happens.
            std::error_code error;
            // With an error code given, a folder that cannot be made raises no filesystem error,
            // and the loop goes on to the next.
            std::filesystem::create_directories(folder, error);
        }
    return files;
}

std::string WallpaperFolder(const TSettings& settings)
{
    // TempSaveDir comes first, then DefaultSaveDir, and the program's folder when both are empty.
    if (!settings.TempSaveDir.empty())
        return SetTrailingBackslash(settings.TempSaveDir, true);
    return settings.DefaultSaveDir.empty() ? ProgramFolder() : settings.DefaultSaveDir;
}
