#pragma once

#include <cstddef>
#include <cstdint>

// Bytes read in pieces at any offset, so that a decoder reading a large file holds only what it
// works on: a file (TFileReader) or bytes already in memory (TMemorySource).
class TByteSource
{
public:
    virtual ~TByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to `count` bytes from `offset` into `out`: fewer only at the end (or where the file can
    // no longer be read, which then reads as its end).
    virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) = 0;
};
