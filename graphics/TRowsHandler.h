#pragma once

#include <QSize>

#include <cstdint>
#include <functional>

// What a row-by-row decode hands over, in order: the orientation, the picture's own size (the answer is the
// least size wanted; decoders that cannot scale ignore it), the size chosen, then every row top to bottom.
struct TRowsHandler
{
    // The orientation the file's metadata names (see ExifOrientation), told first where it is
    // not 1; the rows still come as stored, and sizes are the stored ones. A JPEG decode without
    // it does not take such a file.
    std::function<void(int orientation)> Turned;
    std::function<QSize(QSize own)> Cover;
    // False stops the decode (no room for the target, say).
    std::function<bool(QSize decoded)> Begin;
    // `bgra`: decoded.width() pixels of blue, green, red and alpha (not premultiplied); a JPEG's
    // alpha byte is a filler.
    std::function<void(int y, const std::uint8_t* bgra)> Row;
};
