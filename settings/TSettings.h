#pragma once

#include <cstdint>
#include <string>

// A colour: $00BBGGRR for ordinary colours, $80000000 + index for a system colour,
// $1FFFFFFF clNone, $20000000 clDefault.
using TColor = std::int32_t;

// The settings model: one instance, owned by the main window, read by every subsystem.
struct TSettings
{
    bool StretchProportionally = false;
    std::uint32_t Interval = 300000; // of the change timer, in milliseconds
    TColor BGColor = 0;              // clBlack
    bool ChangeOldFashioned = true;
    std::string TempSaveDir;
    std::string TempSaveName = "OvWallpaperChanger_Tmp_Wallpaper.bmp";
    // Not in the INI, whose keys stay as they are: kept in the options file beside it.
    bool Zoom = false;
    // Not stored: where the bitmaps go while TempSaveDir is empty, with its trailing separator;
    // empty for the program's folder.
    std::string DefaultSaveDir;
};

// How a picture is fitted into each monitor: stretched over it, fitted whole keeping its
// proportions, or zoomed to cover it keeping them, centred, the rest cropped.
enum class TFit
{
    Stretch,
    Proportional,
    Zoom
};

inline TFit FitOf(const TSettings& settings)
{
    return settings.Zoom ? TFit::Zoom : settings.StretchProportionally ? TFit::Proportional : TFit::Stretch;
}

// The main window's outer rectangle, stored with the settings.
struct TWindowBounds
{
    std::int32_t Left = 288;
    std::int32_t Top = 209;
    std::int32_t Width = 714;
    std::int32_t Height = 478;
};
