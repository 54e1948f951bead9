#pragma once

#include "settings/TSettings.h"

#include <string>
#include <string_view>

// Keeps the settings and the window bounds in the INI file beside the executable, and the
// program's own options, which the INI has no key for, in the options file beside it.
class TSettingsStore
{
public:
    explicit TSettingsStore(std::string iniFileName);

    // Reads every key in the stored order into `settings` and `bounds`, the current values being
    // the defaults; the window's default place centres it on a screen of the given size. A colour
    // text that is neither a name nor an integer raises EConvertError (std::runtime_error) after
    // the keys before it have been applied.
    void Load(TSettings& settings, TWindowBounds& bounds, int screenWidth, int screenHeight) const;

    // Writes the whole file anew: exactly the ten keys, sections Main then Window, put in place in
    // one step; then the options file the same way, where it exists or an option is not the
    // default. Returns quietly, touching nothing, when the file cannot be created (read-only
    // file or folder, missing folder); a write that fails later (full disk) raises an error
    // naming the file and leaves the previous file intact.
    void Save(const TSettings& settings, const TWindowBounds& bounds) const;

private:
    std::string FIniFileName;
    std::string FOptionsFileName;
};

// A file beside the settings file, named after it: `extension` in place of ".ini".
std::string FileNameBesideIni(const std::string& iniFileName, std::string_view extension);

// The executable's path with its extension replaced by ".ini", or ".ini" appended.
std::string GetIniFileName();

// The settings file of the executable at `exePath`, by the rule above.
std::string IniFileNameFor(const std::string& exePath);
