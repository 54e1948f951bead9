#pragma once

#include "wallpaper/desktop/TWallpaperApplier.h"

#include <xcb/xproto.h>

#include <memory>

// The classic X11 way: the bitmap of the whole virtual desktop becomes the root window's
// background pixmap (the server shows it from the root's top-left corner, so each monitor shows
// its own part), published in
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

    // Uploads the whole desktop's pixels into a new pixmap; nothing shows until Apply. Dropping
    // the applier before Apply frees the pixmap with its connection.
    void Prepare(const TWallpaper& wallpaper) override;
    void Apply(const TWallpaper& wallpaper) override;

private:
    void Upload(const TBitmapView& pixels);

    std::unique_ptr<xcb_connection_t, TConnectionDeleter> FConnection;
    xcb_window_t FRoot = 0;
    xcb_pixmap_t FPixmap = 0;
};
