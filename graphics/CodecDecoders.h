#pragma once

#include "graphics/TPictureFormat.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// A decoder of one of today's formats through its own library. The sizes are the picture's as
// it is meant to be seen: each library turns the picture by its own metadata (HEIF's and AVIF's
// rotation and mirror, JPEG XL's orientation). Pure functions of the file's bytes, throwing
// std::runtime_error with the reason where the bytes are no picture or a damaged one.
struct TCodecDecoder
{
    // The picture's own size, from its header alone.
    QSize (*Size)(const QByteArray& data);
    // What the decode holds besides the bytes and the picture it hands over.
    std::int64_t (*Cost)(const QByteArray& data, QSize own);
    // The first picture (of an animation, its first frame) reduced to `wanted` as it is read, at
    // its own size where `wanted` is invalid or larger.
    QImage (*Decode)(const QByteArray& data, QSize wanted);
};

// The decoder of a format, or null where this build has none for it.
const TCodecDecoder* CodecDecoderFor(TPictureKind kind);
