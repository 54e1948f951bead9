#pragma once

#include "graphics/RowDecoders.h"
#include "graphics/TMetafileSvg.h"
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

// A metafile's translation to SVG through its library, at the given resolution. Throws
// std::runtime_error for anything the library cannot read.
using TMetafileTranslator = TMetafileSvg (*)(const QByteArray& data, double dpi);

// The decoders that need libraries of their own. Only the executables that decode pictures link
// them (the orvane_codecs objects, which register them as they start): the window's executable
// hands every picture to its workers and so maps none of those libraries.
struct TCodecLibraries
{
    const TCodecDecoder* (*DecoderFor)(TPictureKind kind);
    TMetafileTranslator (*TranslatorFor)(TPictureKind kind);
    // Row decoders through such a library (TIFF's).
    const TRowDecoder* (*RowsFor)(TPictureKind kind);
};

void RegisterCodecLibraries(const TCodecLibraries& libraries);

// The decoder of a format, or null where this executable has none for it.
const TCodecDecoder* CodecDecoderFor(TPictureKind kind);
// The translator of a metafile format, or null where this executable has none for it.
TMetafileTranslator MetafileTranslatorFor(TPictureKind kind);
// The row decoder of a format through such a library, or null where this executable has none.
const TRowDecoder* CodecRowDecoderFor(TPictureKind kind);
