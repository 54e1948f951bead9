#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

// The classic X11 way: the wallpaper becomes the root window's background pixmap, published in
// _XROOTPMAP_ID and ESETROOT_PMAP_ID for pseudo-transparent programs and other root setters.
// The pixmap is made on a connection of its own that is closed with RetainPermanent, so it
// outlives the call; the pixmap a previous setter retained is freed by killing its client, so
// the server holds one wallpaper pixmap however many changes run.
class TRootPixmapApplier final : public TWallpaperApplier
{
public:
    void Apply(const std::string& bmpPath, const TBitmapView& pixels) override;
};
