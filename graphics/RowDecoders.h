#pragma once

#include "graphics/TPictureFormat.h"
#include "graphics/TRowsHandler.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>

// A decoder that hands a picture over row by row at its own size, so that whoever takes the rows
// (a thumbnail's reduction, the wallpaper's bitmap) never needs the whole picture. Pure functions
// of the file's bytes, throwing std::runtime_error with the reason where the bytes are no
// picture or a damaged one.
struct TRowDecoder
{
    // The picture's own size, from its header.
    QSize (*Size)(const QByteArray& data);
    // What the decode holds besides the bytes and the rows it hands over.
    std::int64_t (*Cost)(const QByteArray& data, QSize own);
    // Begin(own size), then every row top to bottom.
    void (*Decode)(const QByteArray& data, const TRowsHandler& handler);
};

// The row decoder of a format, or null where the toolkit's reader reads it.
const TRowDecoder* RowDecoderFor(TPictureKind kind);
