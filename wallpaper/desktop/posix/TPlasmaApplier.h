#pragma once

#include "utils/Geometry.h"
#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>
#include <vector>

// KDE Plasma: a script run by the shell over the session bus sets the image of every desktop to
// the file of the monitor its screen is. Plasma does not redraw when the same path is set again,
// so the script clears the image first, in the same run, and prints what each desktop then holds
// for the read-back.
class TPlasmaApplier final : public TWallpaperApplier
{
public:
    // One monitor as the script sees it: where it is and the file URI it shows.
    struct TScreenImage
    {
        TRect Rect;
        bool Primary;
        std::string FileUri;
    };

    TForm Form() const override { return TForm::EachMonitor; }
    bool KeepsWallpaper() const override { return true; }
    void Apply(const TWallpaper& wallpaper) override;

    // The script for the monitors; each URI goes in as a quoted script string literal.
    static std::string Script(const std::vector<TScreenImage>& screens);
};
