#pragma once

#include "utils/Geometry.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

// What the playlist keeps of a picture besides its path: the picture is decoded once, when the
// entry is added, and only these remain.
struct TItemInfo
{
    static constexpr int ThumbSize = 98;

    TPoint ImageSize{0, 0};    // the picture's width (X) and height (Y) in pixels
    std::int32_t FileSize = 0; // GetFileSize: low 32 bits, -1 when not found
    // The thumbnail is ThumbSize x ThumbSize logical pixels at the screen's pixel ratio, opaque
    // and white around the picture (TThumbnailer::Square makes it whole). Only the picture's part
    // is kept, placed at ThumbnailAt in device pixels: a photo's white bands are up to a third.
    QImage Thumbnail;
    QPoint ThumbnailAt{0, 0};
};
