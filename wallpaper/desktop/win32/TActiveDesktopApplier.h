#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

// Sets the wallpaper through the shell's Active Desktop object and applies it at once, also when
// the path is the same as before. A system without the object, or an object that refuses a call,
// raises the system's text for the failure.
class TActiveDesktopApplier final : public TWallpaperApplier
{
public:
    bool KeepsWallpaper() const override { return true; }
    void Apply(const TWallpaper& wallpaper) override;
};
