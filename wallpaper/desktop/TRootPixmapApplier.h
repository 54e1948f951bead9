#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <xcb/xproto.h>

#include <memory>

// The classic X11 way: the wallpaper becomes the root window's background pixmap, published in
// _XROOTPMAP_ID and ESETROOT_PMAP_ID for pseudo-transparent programs and other root setters.
// The pixmap is made on a connection of its own that is closed with RetainPermanent, so it
// outlives the call; the pixmap a previous setter retained is freed by killing its client, so
// the server holds one wallpaper pixmap however many changes run.
struct TConnectionDeleter
{
    void operator()(xcb_connection_t* c) const;
};

class TRootPixmapApplier final : public TWallpaperApplier
{
public:
    TRootPixmapApplier();
    ~TRootPixmapApplier() override;

    // Uploads the pixels into a new pixmap; nothing shows until Apply. Dropping the applier
    // before Apply frees the pixmap with its connection.
    void Prepare(const TBitmapView& pixels) override;
    void Apply(const std::string& bmpPath, const TBitmapView& pixels) override;

private:
    std::unique_ptr<xcb_connection_t, TConnectionDeleter> FConnection;
    xcb_window_t FRoot = 0;
    xcb_pixmap_t FPixmap = 0;
};
