#pragma once

#include "graphics/TRowsHandler.h"

#include "utils/TByteSource.h"

#include <QSize>

#include <cstdint>

// Windows and OS/2 bitmaps row by row at their own size, by our own reader: every header form
// (12 to 124 bytes), palettes of 1, 2, 4 and 8 bits, 16, 24 and 32-bit pixels with or without
// bit fields, and RLE4/RLE8. Every read is bounded by the file; rows of a bottom-up file are read
// from the bytes in screen order, so nothing is held but a row (a whole picture of palette
// indices for run-length files, whose runs come in file order). Pure functions of the bytes;
// failures throw std::runtime_error with the reason.

QSize BmpRowsSize(TByteSource& file);
std::int64_t BmpRowsCost(TByteSource& file, QSize own);
void DecodeBmpRows(TByteSource& file, const TRowsHandler& handler);
