#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A regular file's whole bytes, read only, checked and refused as ReadRegularFile checks and
// refuses them. On Linux they are mapped from the system's cache of the file, so that a large
// picture is neither copied nor given fresh pages to be read into; a file cut short meanwhile
// ends the process where its missing bytes are read (in a decoder worker: one picture refused as
// stopped). On Windows they are read.
class TFileBytes
{
public:
    TFileBytes(const std::string& path, std::uint64_t limit);
    ~TFileBytes();
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;

    std::string_view Bytes() const { return {FData, FSize}; }

private:
    const char* FData = nullptr;
    std::size_t FSize = 0;
    std::string FRead; // where the bytes are read
};
