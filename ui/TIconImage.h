#pragma once

#include <cstdint>
#include <vector>

// One size of an icon as plain pixels, so that notification-area layers need no toolkit.
struct TIconImage
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Argb; // row by row, 0xAARRGGBB, not premultiplied
};
