#pragma once

#include "graphics/TRowsHandler.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>

// PNG pictures row by row at their own size, through libpng: palettes, grey levels, 16-bit
// samples and transparency keys arrive as 8-bit blue, green, red and alpha. Pure functions of the
// bytes; every failure throws std::runtime_error with libpng's reason.

// The picture's own size, as its header gives it.
QSize PngRowsSize(const QByteArray& data);
// What the decode holds besides the bytes and the rows handed over: a row, or the whole picture
// where it is interlaced (its passes fill every row over and over).
std::int64_t PngRowsCost(const QByteArray& data, QSize own);
void DecodePngRows(const QByteArray& data, const TRowsHandler& handler);
