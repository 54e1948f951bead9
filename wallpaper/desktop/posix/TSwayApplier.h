#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>

// sway: "output NAME bg <path> fill" for each monitor's own file ("output * bg" when there is one
// monitor), sent over the compositor's IPC socket ($SWAYSOCK). sway redraws when the same path
// is set again.
class TSwayApplier final : public TWallpaperApplier
{
public:
    TForm Form() const override { return TForm::EachMonitor; }
    void Apply(const TWallpaper& wallpaper) override;

    // The command for a wallpaper. sway splits its commands on ";" and ",", replaces $variables
    // and runs a path through shell word expansion (with command substitution), so a path that
    // is not plainly safe is handed over as a symbolic link in the user's runtime folder.
    static std::string Command(const TWallpaper& wallpaper);
    static bool IsPlainPath(const std::string& path);
};
