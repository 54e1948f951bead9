#pragma once

#include "settings/TSettings.h"
#include "utils/Geometry.h"
#include "wallpaper/desktop/TMonitorLayout.h"

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

// Draws a picture onto the bitmap of the whole virtual desktop, fitted to each monitor; the
// decoder workers make a change's bitmap with it alone.
class TWallpaperComposer
{
public:
    // Where a picture goes on one monitor, in the whole bitmap's coordinates.
    struct TPlacement
    {
        TRect Monitor; // the monitor's area
        TRect Picture; // the fitted rectangle: inside Monitor, or around it when zoomed
    };

    // Each monitor's placement of a picture of `picture` pixels, the primary last (it wins
    // where monitors overlap).
    static std::vector<TPlacement> Placements(TPoint picture, const TMonitorLayout& layout, TFit fit);

    // The bitmap of the whole virtual desktop for a picture, in 32-bit pixels. Pictures without
    // transparency are stretched straight from their pixels: filling first would be drawn over
    // entirely.
    static QImage Compose(const QImage& picture, const TMonitorLayout& layout, QColor background, TFit fit);

    // Compose for a picture whose decoder hands it over row by row (a plain colour JPEG, PNG, GIF,
    // BMP), drawn as it decodes: each row (a JPEG's at a DCT scale that still covers every fitted
    // rectangle) goes straight to the target rows that take it, so each target pixel still takes
    // one decoded pixel and no copy of the whole picture is made. The codecs' formats (WebP,
    // AVIF, HEIF, JPEG XL) are decoded at the size that covers the monitors and composed; their
    // errors are the loader's. A null image for other files, for files the decode fails on (the
    // loader then says why) and for overlapping monitors.
    static QImage ComposeByRows(const std::string& path, const TMonitorLayout& layout, QColor background,
                                TFit fit);
};
