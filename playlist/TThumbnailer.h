#pragma once

#include "playlist/TIntakeResult.h"
#include "playlist/TItemInfo.h"

#include <QString>

#include <string>

// Turns a picture file into a playlist record. A pure function of the file: intake runs it on
// worker threads. Throws std::runtime_error when the picture cannot be loaded.
class TThumbnailer
{
public:
    // dpi: the screen's resolution, asked on the UI thread (metafiles take their size from it);
    // ratio: device pixels per logical pixel, from ScreenRatio().
    // path: the file system's bytes.
    static TItemInfo Load(const std::string& path, double dpi, double ratio);
    // Load, with what went wrong as the result's error instead of an exception.
    static TIntakeResult Read(const std::string& path, double dpi, double ratio);
    // The thumbnail of a decoded picture: ThumbSize logical pixels square, made at `ratio` device
    // pixels each; white, with the picture stretched over the rectangle that
    // FitRect(..., AlwaysResize, Proportional, Center) gives; transparent parts show white.
    static QImage MakeThumbnail(const QImage& image, QSize ownSize, double ratio);
    // Keeps only the picture's part of a record's whole thumbnail (Thumbnail, ThumbnailAt); a
    // thumbnail that is not white around that part is kept whole.
    static void KeepPicturePart(TItemInfo& info);
    // The whole thumbnail of a record, as the list shows it.
    static QImage Square(const TItemInfo& info);
    // The highest device pixel ratio of the screens, asked on the UI thread: thumbnails made at it
    // stay sharp on every screen.
    static double ScreenRatio();
};
