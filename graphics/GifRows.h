#pragma once

#include "graphics/TRowsHandler.h"

#include "utils/TByteSource.h"

#include <QSize>

#include <cstdint>

// The first frame of a GIF row by row on its logical screen, through giflib; outside the frame
// and where it is transparent the rows are transparent. An interlaced frame's lines come in
// four passes and are gathered first (a byte a pixel). Pure functions of the bytes; failures
// throw std::runtime_error with giflib's reason.

QSize GifRowsSize(TByteSource& file);
std::int64_t GifRowsCost(TByteSource& file, QSize own);
void DecodeGifRows(TByteSource& file, const TRowsHandler& handler);
