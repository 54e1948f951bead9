#pragma once

#include <cstdint>
#include <string>

// An Exif block holding only the Orientation tag, as a camera writes it: "Exif" and its two
// zeros, a big-endian TIFF header and a first directory of one entry.
inline std::string ExifOrientationBlock(int orientation)
{
    std::string block("Exif\0\0MM\0\x2A\0\0\0\x08", 14);
    block += std::string("\0\x01", 2);                                      // one entry
    block += std::string("\x01\x12\0\x03\0\0\0\x01", 8);                    // Orientation, one SHORT
    block += std::string{'\0', static_cast<char>(orientation), '\0', '\0'}; // its value
    block += std::string("\0\0\0\0", 4);                                    // no next directory
    return block;
}

// A JPEG with that block as an APP1 segment right after its start marker.
inline std::string WithExifOrientation(const std::string& jpeg, int orientation)
{
    const std::string block = ExifOrientationBlock(orientation);
    const std::size_t length = block.size() + 2;
    std::string segment{'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    return jpeg.substr(0, 2) + segment + block + jpeg.substr(2);
}
