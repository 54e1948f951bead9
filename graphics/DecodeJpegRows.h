#pragma once

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What a row-by-row JPEG decode hands over, in order: the picture's own size (the answer is the
// least size wanted), the size chosen, then every row top to bottom.
struct TJpegRowsHandler
{
    // The orientation the file's metadata names (see ExifOrientation), told first where it is
    // not 1; the rows still come as stored, and sizes are the stored ones. Without it such a
    // file is not taken.
    std::function<void(int orientation)> Turned;
    std::function<QSize(QSize own)> Cover;
    // False stops the decode (no room for the target, say).
    std::function<bool(QSize decoded)> Begin;
    // `bgrx`: decoded.width() pixels of blue, green, red and a filler byte.
    std::function<void(int y, const std::uint8_t* bgrx)> Row;
};

// How many decoders read a progressive file's scans side by side by default: one a processor,
// at most a dozen (a photo has about ten scans).
std::size_t ScanDecoders();

// Decodes a plain colour JPEG (baseline or progressive YCbCr) row by
// row at a DCT scale, 1, 2, 4 or 8 eighths of its size, the smallest that is still at least as
// large as Cover asks (its own size at most), so no copy of the whole picture is ever made. The decode holds
// its cost from the process's decode budget. False where the file is not one this path takes, or is damaged
// or unreadable (rows may have been handed over by then): the caller then goes the ordinary way, which also
// reports the error. A progressive file's groups of scans are read by up to `decoders` decoders at
// once, each a row of blocks behind the one before, the rows made behind the last; a file of one
// scan is read by one decoder and its rows made by another behind it: the same pixels as one
// decoder's, sooner.
bool DecodeJpegRows(const std::string& path, const TJpegRowsHandler& handler,
                    std::size_t decoders = ScanDecoders());
