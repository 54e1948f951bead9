#pragma once

#include "graphics/TRowsHandler.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

using TJpegRowsHandler = TRowsHandler;

// How many decoders read a progressive file's scans side by side by default: one a processor,
// at most a dozen (a photo has about ten scans); one where the JPEG library is not a version the
// scan decoders were verified with.
std::size_t ScanDecoders();

// Decodes a plain colour JPEG (baseline or progressive YCbCr) row by row at a DCT scale, 1, 2, 4
// or 8 eighths of its size, the smallest that is still at least as large as Cover asks (its own
// size at most), so no copy of the whole picture is ever made. The decode holds its cost from the
// process's decode budget. False where the file is not one this path takes, or is damaged or
// unreadable (rows may have been handed over by then): the caller then goes the ordinary way,
// which also reports the error. A progressive file's groups of scans are read by up to
// `decoders` decoders at once, each a row of blocks behind the one before, the rows made behind
// the last: the same pixels as one decoder's, sooner. A file of one scan is read by one decoder
// (a second one, reading ahead into a ring of rows, was measured to gain nothing).
bool DecodeJpegRows(const std::string& path, const TJpegRowsHandler& handler,
                    std::size_t decoders = ScanDecoders());
