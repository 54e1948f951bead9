#pragma once

#include "wallpaper/desktop/TWallpaper.h"

// Makes a saved wallpaper the desktop's wallpaper: one implementation per desktop or platform
// API. A desktop takes either one bitmap of the whole virtual desktop (the X root window, a
// picture spanned over every monitor) or one file per monitor; the change writes the files the
// applier's form asks for before Apply. The pixels are there for appliers that hand pixels to
// the display rather than a path to the desktop. Raises std::runtime_error with a user-facing
// message when the wallpaper was not set; an applier reads the desktop's setting back where it
// can, so a refused change is never taken for success.
class TWallpaperApplier
{
public:
    enum class TForm
    {
        WholeDesktop, // TWallpaper::Path
        EachMonitor,  // TMonitorWallpaper::Path of each monitor
    };

    virtual ~TWallpaperApplier() = default;
    virtual TForm Form() const { return TForm::WholeDesktop; }
    // Whether the desktop shows the wallpaper again by itself after a new login (its own stored
    // setting names the files); where it does not (the X root, sway) a start shows them again.
    virtual bool KeepsWallpaper() const { return false; }
    // Work that may run ahead of Apply, side by side with the files' save (the X upload): it
    // changes nothing the user sees, and is dropped with the applier when the save fails.
    virtual void Prepare(const TWallpaper&) {}
    virtual void Apply(const TWallpaper& wallpaper) = 0;
};
