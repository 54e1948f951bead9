#pragma once

#include "utils/Geometry.h"

#include <QImage>

#include <cstdint>

// What the playlist keeps of a picture besides its path: the picture is decoded once, when the
// entry is added, and only these remain.
struct TItemInfo
{
    static constexpr int ThumbSize = 98;

    TPoint ImageSize{0, 0};    // the picture's width (X) and height (Y) in pixels
    std::int32_t FileSize = 0; // GetFileSize: low 32 bits, -1 when not found
    QImage Thumbnail;          // ThumbSize x ThumbSize logical pixels at the screen's pixel ratio, opaque
};
