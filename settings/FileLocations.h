#pragma once

#include "settings/TSettings.h"

#include <string>

// Where the program keeps the files it writes. A program in a folder the user can write (a
// build, a portable copy, the per-user install) keeps them beside its executable; a program in a
// folder that is not the user's (a system install, a read-only image) keeps them in the user's
// own folders. Every start decides the same way: a settings file already in the user's folder
// keeps the program there even when its own folder becomes writable later, and one beside the
// executable keeps it there.
struct TFileLocations
{
    std::string IniFile;
    // Named lists; ends with the path separator.
    std::string ListFolder;
    std::string StateFile;
    std::string ThumbnailCache;
    // The wallpaper bitmaps when TempSaveDir is empty; ends with the path separator.
    std::string WallpaperFolder;
    bool PerUser = false;
};

// The user's folders for the program (settings and lists, state, cache), without a trailing
// separator; empty where the platform cannot name one.
struct TUserFolders
{
    std::string Config;
    std::string State;
    std::string Cache;
};

// This user's folders on this platform (XDG base directories, or the Windows profile folders).
TUserFolders UserFolders();

// Every file beside the settings file `iniFile`, named after it.
TFileLocations FileLocationsBeside(const std::string& iniFile);

// The rule above for the executable at `exePath`: beside it when its settings file there can be
// written and, while that file does not exist yet, the user's folder holds none either; in
// `user` otherwise (or beside it after all when `user` names no folder). A program installed for
// every user (`systemInstall`, the Debian package) always keeps them in `user`: its folder is
// the system's, even for an administrator who may write there.
TFileLocations ChooseFileLocations(const std::string& exePath, const TUserFolders& user,
                                   bool systemInstall = false);

// The locations of the running program; the user's folders it chooses are created.
TFileLocations FindFileLocations();

// The folder the wallpaper bitmaps go to, with its trailing separator: TempSaveDir, else the
// default the program chose, else the program's folder.
std::string WallpaperFolder(const TSettings& settings);
