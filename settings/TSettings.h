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
    // Not stored: where the bitmaps go while TempSaveDir is empty, with its trailing separator;
    // empty for the program's folder.
    std::string DefaultSaveDir;
};

// The main window's outer rectangle, stored with the settings.
struct TWindowBounds
{
    std::int32_t Left = 288;
    std::int32_t Top = 209;
    std::int32_t Width = 714;
    std::int32_t Height = 478;
};
