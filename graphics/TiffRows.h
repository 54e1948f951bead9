#pragma once

#include "graphics/TRowsHandler.h"

#include "utils/TByteSource.h"

#include <QSize>

#include <cstdint>

// The first page of a TIFF row by row at its own size, through libtiff: 8-bit RGB and grey strips
// line by line, everything else libtiff's RGBA reader takes (palettes, other depths, tiles, YCbCr,
// transparency) a strip or a row of tiles at a time. Rows come as stored; the orientation tag is
// read wherever the directory lies in the file. Pure functions of the bytes; failures throw
// std::runtime_error with libtiff's reason.

QSize TiffRowsSize(TByteSource& file);
// What the decode holds besides the bytes and the rows handed over: a line, or a band of the
// picture as tall as a strip or a tile, with the strip's bytes as read and as decoded.
std::int64_t TiffRowsCost(TByteSource& file, QSize own);
// The orientation tag (1 to 8), 1 where it is absent or out of range.
int TiffRowsOrientation(TByteSource& file);
void DecodeTiffRows(TByteSource& file, const TRowsHandler& handler);
