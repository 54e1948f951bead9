#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <string>

// XFCE: the last-image property of every monitor and workspace in the xfce4-desktop channel
// (/backdrop/screen0/monitorNAME/workspaceN/last-image, NAME the output's name), each set to its
// monitor's own file through the settings daemon on the session bus; xfdesktop redraws from it.
// A backdrop styled to span every monitor is set to zoom, its default, as each file fits one.
class TXfceApplier final : public TWallpaperApplier
{
public:
    TForm Form() const override { return TForm::EachMonitor; }
    bool KeepsWallpaper() const override { return true; }
    void Apply(const TWallpaper& wallpaper) override;

    // The monitor a property belongs to, as xfdesktop names it ("DUMMY0", or "0" the old way).
    static std::string MonitorOf(const std::string& property);
    // The file a property gets: its monitor's, or the primary's for a monitor not in the layout.
    static std::string PathFor(const std::string& property, const TWallpaper& wallpaper);
};
