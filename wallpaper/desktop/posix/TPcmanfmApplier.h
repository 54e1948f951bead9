#pragma once

#include "wallpaper/desktop/DetectDesktop.h"
#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>
#include <vector>

// The desktops drawn by PCManFM: LXQt's pcmanfm-qt and LXDE's pcmanfm, each told through the
// command it offers for it (--set-wallpaper with --wallpaper-mode), which hands the picture to
// the running desktop. One bitmap of the whole virtual desktop, in the mode that spreads it over
// every monitor. Without its desktop running the command would open a message box and wait, so
// the desktop's window is looked for first.
class TPcmanfmApplier final : public TWallpaperApplier
{
public:
    TPcmanfmApplier(std::string desktopName, std::string program, std::string spanningMode,
                    std::string windowClass, TDesktopWindowProbe desktopWindowClass);

    static TPcmanfmApplier Lxqt();
    static TPcmanfmApplier Lxde();

    void Apply(const TWallpaper& wallpaper) override;
    std::vector<std::string> Command(const std::string& path) const;

private:
    std::string FDesktopName;
    std::string FProgram;
    std::string FSpanningMode;
    std::string FWindowClass;
    TDesktopWindowProbe FDesktopWindowClass;
};
