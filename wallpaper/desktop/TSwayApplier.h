#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>

// sway: "output * bg <path> fill" sent over the compositor's IPC socket ($SWAYSOCK). sway
// redraws when the same path is set again.
class TSwayApplier final : public TWallpaperApplier
{
public:
    void Apply(const std::string& bmpPath, const TBitmapView& pixels) override;

    // The command for a path. sway splits its commands on ";" and ",", replaces $variables and
    // runs the path through shell word expansion (with command substitution), so a path that
    // is not plainly safe is handed over as a symbolic link in the user's runtime folder.
    static std::string Command(const std::string& bmpPath);
    static bool IsPlainPath(const std::string& path);
};
