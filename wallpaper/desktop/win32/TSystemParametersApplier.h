#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

// The classic Windows way: the system parameter call that sets the wallpaper file, writes it to
// the user profile and broadcasts the change, with the style the bitmap needs: centred on one
// monitor, spanned over several.
class TSystemParametersApplier final : public TWallpaperApplier
{
public:
    bool KeepsWallpaper() const override { return true; }
    void Apply(const TWallpaper& wallpaper) override;
};
