#pragma once

#include "graphics/TPictureFormat.h"
#include "graphics/TRowsHandler.h"

#include "utils/TByteSource.h"

#include <QSize>

#include <cstdint>

// A decoder that hands a picture over row by row at its own size, so that whoever takes the rows
// (a thumbnail's reduction, the wallpaper's bitmap) never needs the whole picture, and reads the
// file in pieces, so it never holds the whole file either. Pure functions of the file's bytes,
// throwing std::runtime_error with the reason where the bytes are no picture or a damaged one.
struct TRowDecoder
{
    // The picture's own size, from its header.
    QSize (*Size)(TByteSource& file);
    // What the decode holds besides the bytes and the rows it hands over.
    std::int64_t (*Cost)(TByteSource& file, QSize own);
    // The orientation its metadata names (see ExifOrientation), 1 where none.
    int (*Orientation)(TByteSource& file);
    // Begin(own size), then every row top to bottom.
    void (*Decode)(TByteSource& file, const TRowsHandler& handler);
};

// The row decoder of a format, or null where the toolkit's reader reads it.
const TRowDecoder* RowDecoderFor(TPictureKind kind);
