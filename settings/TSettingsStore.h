#pragma once

#include "settings/TSettings.h"

#include <string>

// Keeps the settings and the window bounds in the INI file beside the executable.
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
    // one step. Returns quietly, touching nothing, when the file cannot be created (read-only
    // file or folder, missing folder); a write that fails later (full disk) raises an error
    // naming the file and leaves the previous file intact.
    void Save(const TSettings& settings, const TWindowBounds& bounds) const;

private:
    std::string FIniFileName;
};

// The executable's path with its extension replaced by ".ini", or ".ini" appended.
std::string GetIniFileName();

// The settings file of the executable at `exePath`, by the rule above.
std::string IniFileNameFor(const std::string& exePath);
