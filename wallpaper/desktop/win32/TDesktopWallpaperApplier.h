#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

// Each monitor its own file, through the shell's desktop wallpaper object (Windows 8 and later),
// centred: every file is exactly its monitor's size. A monitor the object does not know, or a
// call it refuses, raises the system's text for the failure.
class TDesktopWallpaperApplier final : public TWallpaperApplier
{
public:
    // Whether the system has the object (Wine has not).
    static bool Available();

    TForm Form() const override { return TForm::EachMonitor; }
    bool KeepsWallpaper() const override { return true; }
    void Apply(const TWallpaper& wallpaper) override;
};
