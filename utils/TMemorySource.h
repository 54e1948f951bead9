/*
 * Serves reads at any offset from bytes it only points to, copying out what lies between the
 * offset and the end.
 */
#pragma once

#include "utils/TByteSource.h"

#include <algorithm>
#include <cstring>
#include <span>

// Bytes in memory as a byte source; they must outlive it.
class TMemorySource : public TByteSource
{
public:
    explicit TMemorySource(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    std::uint64_t Size() const override { return FBytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override
    {
        if (offset >= FBytes.size())
            return 0;
        // The offset is below the size here, so the subtraction cannot wrap: of 10 bytes, offset 8
        // with count 5 gives 2.
        const std::size_t n = std::min<std::size_t>(count, FBytes.size() - static_cast<std::size_t>(offset));
        std::memcpy(out, FBytes.data() + offset, n);
        return n;
    }

private:
    std::span<const std::uint8_t> FBytes;
};
