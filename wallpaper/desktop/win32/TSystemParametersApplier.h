#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

// The classic Windows way: the system parameter call that sets the wallpaper file and broadcasts
// the change, without writing the choice to the user profile.
class TSystemParametersApplier final : public TWallpaperApplier
{
public:
    void Apply(const TWallpaper& wallpaper) override;
};
