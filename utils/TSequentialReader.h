#pragma once

#include "utils/TByteSource.h"

#include <algorithm>
#include <cstring>
#include <vector>

// A byte source read front to back through a buffer of its own, for decoders that ask for a few
// bytes at a time.
class TSequentialReader
{
public:
    explicit TSequentialReader(TByteSource& source, std::uint64_t from = 0) : FSource(source), FAt(from) {}

    // Up to `count` bytes into `out`; fewer only at the end.
    std::size_t Read(std::uint8_t* out, std::size_t count)
    {
        std::size_t done = 0;
        while (done < count)
        {
            if (FNext == FEnd && !Fill())
                break;
            const std::size_t n = std::min(count - done, FEnd - FNext);
            std::memcpy(out + done, FBuffer.data() + FNext, n);
            FNext += n;
            done += n;
        }
        return done;
    }

private:
    static constexpr std::size_t BufferBytes = 64 << 10;

    bool Fill()
    {
        FBuffer.resize(BufferBytes);
        FEnd = FSource.ReadAt(FAt, FBuffer.data(), BufferBytes);
        FAt += FEnd;
        FNext = 0;
        return FEnd > 0;
    }

    TByteSource& FSource;
    std::uint64_t FAt;
    std::vector<std::uint8_t> FBuffer;
    std::size_t FNext = 0, FEnd = 0;
};
