#pragma once

#include <cstddef>
#include <cstdint>

// A read-only view of 32-bit pixels in memory order B, G, R, X (little-endian 0xXXRRGGBB),
// rows from top to bottom. The view does not own the pixels.
struct TBitmapView
{
    const std::uint8_t* Bits = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::size_t Stride = 0; // bytes from one row to the next
};
