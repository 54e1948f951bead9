#pragma once

#include "graphics/TRowsHandler.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>

// The first frame of a GIF row by row on its logical screen, through giflib; outside the frame
// and where it is transparent the rows are transparent. An interlaced frame's lines come in
// four passes and are gathered first (a byte a pixel). Pure functions of the bytes; failures
// throw std::runtime_error with giflib's reason.

QSize GifRowsSize(const QByteArray& data);
std::int64_t GifRowsCost(const QByteArray& data, QSize own);
void DecodeGifRows(const QByteArray& data, const TRowsHandler& handler);
