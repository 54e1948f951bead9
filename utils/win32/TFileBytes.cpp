/*
 * Holds a file's bytes in memory; FData points into FRead's own buffer.
 */
#include "utils/TFileBytes.h"

#include "utils/RegularFile.h"

TFileBytes::TFileBytes(const std::string& path, std::uint64_t limit) : FRead(ReadRegularFile(path, limit))
{
    FData = FRead.data();
    FSize = FRead.size();
}

TFileBytes::~TFileBytes() = default;
