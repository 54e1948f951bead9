#pragma once

#include <cstdint>
#include <span>

// How a picture's metadata says its stored pixels are turned, as the EXIF Orientation tag gives it:
// 1 upright, 2 mirrored, 3 upside down, 4 flipped, 5 transposed, 6 turned a quarter clockwise to
// be seen, 7 transverse, 8 turned a quarter anticlockwise. The tag is looked for where each
// container keeps it: a JPEG's Exif segment (before its first scan), a PNG's eXIf chunk (before
// its image data), a WebP's EXIF chunk, a TIFF's first directory. The container is recognised by
// its signature; every read is bounded by the bytes given. 1 where there is no such tag or it
// cannot be read.
int ExifOrientation(std::span<const std::uint8_t> file);

// Whether the orientation swaps width and height (5 to 8).
constexpr bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}
