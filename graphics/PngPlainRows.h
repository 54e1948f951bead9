#pragma once

#include "graphics/TRowsHandler.h"

#include "utils/TByteSource.h"

// Decodes the PNG layouts cameras and editors write (not interlaced, 8 or 16 bits a sample, any
// colour type, 8-bit palettes) with ISA-L's inflate, a few times as fast as zlib's, and filters
// of our own: the same rows libpng makes of them. False, before anything is handed over, where
// the file has another layout; throws std::runtime_error where it is damaged.
bool DecodePlainPngRows(TByteSource& file, const TRowsHandler& handler);
