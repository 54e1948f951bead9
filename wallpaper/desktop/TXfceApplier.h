#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

// XFCE: the last-image property of every monitor and workspace in the xfce4-desktop channel,
// written through the settings daemon on the session bus; xfdesktop redraws from it.
class TXfceApplier final : public TWallpaperApplier
{
public:
    void Apply(const std::string& bmpPath, const TBitmapView& pixels) override;
};
