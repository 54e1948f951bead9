#pragma once

#include "graphics/TPictureFormat.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>

// The memory a decode of the file's bytes takes besides the bytes themselves, estimated from its
// header: the pixels it makes at `decoded` size, the copies on the way from the picture's `own`
// size, and the decoder's own working memory (a progressive JPEG's coefficients, GIF's canvas,
// the full rows of an interlaced PNG).
std::int64_t DecodeCost(TPictureKind kind, const QByteArray& data, QSize own, QSize decoded);

// Whether the PNG reader scales this picture row by row: 8-bit colour, not interlaced.
bool PngScalesRowByRow(const QByteArray& data);

// A GIF's logical screen, on which every frame is drawn whatever the frames' own size; an empty
// size where the header is cut short.
QSize GifScreenSize(const QByteArray& data);

// Metafiles have no size before they are translated: the bound of a translation and a rendering
// at the largest size allowed.
std::int64_t MetafileCost(std::int64_t fileBytes, std::int64_t maxRenderedPixels);
