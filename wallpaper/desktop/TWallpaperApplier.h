#pragma once

#include "wallpaper/desktop/TBitmapView.h"

#include <string>

// Makes a saved wallpaper bitmap the desktop's wallpaper: one implementation per desktop or
// platform API. The file at `bmpPath` is already written and complete; `pixels` is its content,
// for appliers that hand pixels to the display rather than a path to the desktop (the X root
// window). Raises std::runtime_error with a user-facing message when the wallpaper was not set;
// an applier reads the desktop's setting back where it can, so a refused change is never
// taken for success.
class TWallpaperApplier
{
public:
    virtual ~TWallpaperApplier() = default;
    // Work that may run ahead of Apply, side by side with the file's save (the X upload): it
    // changes nothing the user sees, and is dropped with the applier when the save fails.
    virtual void Prepare(const TBitmapView&) {}
    virtual void Apply(const std::string& bmpPath, const TBitmapView& pixels) = 0;
};
