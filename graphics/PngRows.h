#pragma once

#include "graphics/TRowsHandler.h"

#include "utils/TByteSource.h"

#include <QSize>

#include <cstdint>

// PNG pictures row by row at their own size, through libpng: palettes, grey levels, 16-bit
// samples and transparency keys arrive as 8-bit blue, green, red and alpha. Pure functions of the
// file; every failure throws std::runtime_error with libpng's reason.

// The picture's own size, as its header gives it.
QSize PngRowsSize(TByteSource& file);
// What the decode holds besides the bytes and the rows handed over: a row, or the whole picture
// where it is interlaced (its passes fill every row over and over).
std::int64_t PngRowsCost(TByteSource& file, QSize own);
void DecodePngRows(TByteSource& file, const TRowsHandler& handler);
