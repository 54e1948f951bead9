/*
 * Moves the settings and the window bounds between memory and two INI-style files. Load hands each
 * current value to the reader as the default, so the caller's objects must hold usable values
 * beforehand and a missing key changes nothing. Save builds each file's text from an empty
 * TIniFile, so a key that it does not write disappears from the file. The functions at the end
 * derive the file names from a path alone, without touching the disk.
 */
#include "settings/TSettingsStore.h"

#include "settings/ColorText.h"
#include "settings/TIniFile.h"
#include "utils/AtomicFile.h"
#include "utils/CanReplaceFile.h"
#include "utils/Clamp.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"

#include <utility>

namespace {

constexpr std::int32_t MinInterval = 30000;    // 30 seconds
constexpr std::int32_t MaxInterval = 21600000; // 6 hours

#ifdef _WIN32
constexpr std::string_view PathSeparators = "\\/:";
#else
constexpr std::string_view PathSeparators = "/";
#endif

} // namespace

// The options name is built from FIniFileName because the parameter has already been moved from;
// this needs FIniFileName to stay declared before FOptionsFileName.
TSettingsStore::TSettingsStore(std::string iniFileName)
    : FIniFileName(std::move(iniFileName)), FOptionsFileName(FileNameBesideIni(FIniFileName, ".options"))
{}

void TSettingsStore::Load(TSettings& settings, TWindowBounds& bounds, int screenWidth, int screenHeight) const
{
    const TIniFile ini = TIniFile::FromFile(FIniFileName);

    settings.StretchProportionally =
        ini.ReadBool("Main", "StretchProportionally", settings.StretchProportionally);
    const std::int32_t interval =
        ini.ReadInteger("Main", "Interval", static_cast<std::int32_t>(settings.Interval));
    // Clamping happens while the number is still signed: a stored -1 becomes 30000, where casting
    // first would turn it into a huge unsigned value and give six hours.
    settings.Interval = static_cast<std::uint32_t>(Clamp(interval, MinInterval, MaxInterval));
    // A bad colour raises here, so the keys after it keep their values.
    settings.BGColor = StringToColor(ini.ReadString("Main", "BGColor", ColorToString(settings.BGColor)));
    settings.ChangeOldFashioned = ini.ReadBool("Main", "ChangeOldFashioned", settings.ChangeOldFashioned);
    settings.TempSaveDir = ini.ReadString("Main", "TempSaveDir", settings.TempSaveDir);
    settings.TempSaveName = ini.ReadString("Main", "TempSaveName", settings.TempSaveName);

    // The centring defaults use the size held before Width and Height are read; each half is
    // truncated on its own.
    bounds.Left = ini.ReadInteger("Window", "Left", screenWidth / 2 - bounds.Width / 2);
    // With a screen height of 1080 and a window height of 301 this gives 540 - 150 = 390, where
    // halving the difference would give 389.
    bounds.Top = ini.ReadInteger("Window", "Top", screenHeight / 2 - bounds.Height / 2);
    bounds.Width = ini.ReadInteger("Window", "Width", bounds.Width);
    bounds.Height = ini.ReadInteger("Window", "Height", bounds.Height);

    const TIniFile options = TIniFile::FromFile(FOptionsFileName);
    settings.Zoom = options.ReadBool("Display", "Zoom", settings.Zoom);
}

void TSettingsStore::Save(const TSettings& settings, const TWindowBounds& bounds) const
{
    // Returning here skips the options file as well, so Zoom is not stored either when the INI
    // cannot be replaced.
    if (!CanReplaceFile(FIniFileName))
        return;

    TIniFile ini;
    ini.WriteBool("Main", "StretchProportionally", settings.StretchProportionally);
    ini.WriteString("Main", "Interval", std::to_string(settings.Interval));
    ini.WriteString("Main", "BGColor", ColorToString(settings.BGColor));
    ini.WriteBool("Main", "ChangeOldFashioned", settings.ChangeOldFashioned);
    ini.WriteString("Main", "TempSaveDir", settings.TempSaveDir);
    ini.WriteString("Main", "TempSaveName", settings.TempSaveName);
    ini.WriteInteger("Window", "Left", bounds.Left);
    ini.WriteInteger("Window", "Top", bounds.Top);
    ini.WriteInteger("Window", "Width", bounds.Width);
    ini.WriteInteger("Window", "Height", bounds.Height);
    WriteFileAtomically(FIniFileName, ini.Text());

    // Zoom switched off must still be written when the file exists, or the stored "on" would come
    // back at the next Load.
    if ((!settings.Zoom && !PathExists(FOptionsFileName)) || !CanReplaceFile(FOptionsFileName))
        return;
    TIniFile options;
    options.WriteBool("Display", "Zoom", settings.Zoom);
    WriteFileAtomically(FOptionsFileName, options.Text());
}

std::string FileNameBesideIni(const std::string& iniFileName, std::string_view extension)
{
    constexpr std::string_view Ini = ".ini";
    const std::string_view name(iniFileName);
    // The length is tested first because the subtraction is unsigned and would wrap for a shorter
    // name. The comparison is case-sensitive: "a.ini" gives "a.options", but "a.INI" gives
    // "a.INI.options".
    const bool named = name.size() >= Ini.size() && name.substr(name.size() - Ini.size()) == Ini;
    return std::string(named ? name.substr(0, name.size() - Ini.size()) : name) + std::string(extension);
}

std::string IniFileNameFor(const std::string& exePath)
{
    const std::size_t separator = exePath.find_last_of(PathSeparators);
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = exePath.rfind('.');
    // A dot before the file name belongs to a folder: in "/opt/app.d/tool" the dot is at 8 and the
    // name starts at 11, so ".ini" is appended.
    if (dot == std::string::npos || dot < nameStart)
        return exePath + ".ini";
    return exePath.substr(0, dot) + ".ini";
}

std::string GetIniFileName()
{
    return IniFileNameFor(ExecutablePath());
}
