#pragma once

#include "utils/TByteSource.h"

#include <cstdint>
#include <string>

// A regular file (or a link to one) opened for reading in pieces: a picture decoded as it is
// read never holds the whole file. Opening refuses what ReadRegularFile refuses, with its
// messages; a read error later reads as the file's end.
class TFileReader : public TByteSource
{
public:
    explicit TFileReader(const std::string& path);
    ~TFileReader() override;
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    std::uint64_t Size() const override { return FSize; }
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;

private:
    std::intptr_t FHandle = -1;
    std::uint64_t FSize = 0;
};
