#pragma once

#include "utils/TByteSource.h"

#include <cstddef>

// Walks the chunk list of a PNG file held in memory and throws std::runtime_error when a chunk
// declares more data than the file holds or more than any sane picture needs. The PNG decoder
// allocates a chunk's declared length before reading it, so a 57-byte file can otherwise cost a
// gigabyte.
void CheckPngChunks(const unsigned char* data, std::size_t size);
// The same for a file read in pieces: only the chunks' headers are read.
void CheckPngChunks(TByteSource& source);
