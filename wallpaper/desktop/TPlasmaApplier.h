#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>

// KDE Plasma: a script run by the shell over the session bus sets the image of every desktop.
// Plasma does not redraw when the same path is set again, so the script clears the image
// first, in the same run, and prints what each desktop then holds for the read-back.
class TPlasmaApplier final : public TWallpaperApplier
{
public:
    void Apply(const std::string& bmpPath, const TBitmapView& pixels) override;

    // The script for one file URI; the URI goes in as a quoted script string literal.
    static std::string Script(const std::string& fileUri);
};
