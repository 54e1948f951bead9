/*
 * Builds a 32-bit BMP as a 54-byte header followed by the pixel rows, the last row first.
 * BitmapFileParts only points at the header and the rows, so they can be written without a copy,
 * while EncodeBitmapFile joins the same parts into one string. The checks on the bitmap are in
 * BitmapFileHeader, so it has to come first.
 */
#include "wallpaper/BitmapFile.h"

#include <cstring>
#include <stdexcept>

namespace {
void Put16(char*& at, std::uint16_t value)
{
    for (unsigned i = 0; i < 2; ++i)
        *at++ = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFFu);
}

// Writes the lowest byte first on any machine and moves `at` past it: 3780, which is 0x0EC4,
// becomes C4 0E 00 00.
void Put32(char*& at, std::uint32_t value)
{
    for (unsigned i = 0; i < 4; ++i)
        *at++ = static_cast<char>((value >> (8 * i)) & 0xFFu);
}
} // namespace

std::string BitmapFileHeader(const TBitmapView& pixels)
{
    if (pixels.Bits == nullptr || pixels.Width <= 0 || pixels.Height <= 0)
        throw std::runtime_error("Cannot save an empty bitmap.");
    // Four bytes per pixel make every row a multiple of four, as BMP requires, so no padding is
    // needed.
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Width) * 4;
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(pixels.Height);
    constexpr std::size_t HeaderBytes = 14 + 40;
    // The header stores the sizes in 32 bits. A 1920 by 1080 bitmap has 8,294,400 image bytes and
    // a file size of 8,294,454.
    if (imageBytes > 0xFFFFFFFFu - HeaderBytes)
        throw std::runtime_error("The bitmap is too large for a BMP file.");

    std::string header(HeaderBytes, '\0');
    char* at = header.data();
    *at++ = 'B';
    *at++ = 'M';
    Put32(at, static_cast<std::uint32_t>(HeaderBytes + imageBytes));
    Put32(at, 0);
    Put32(at, HeaderBytes);
    Put32(at, 40);
    Put32(at, static_cast<std::uint32_t>(pixels.Width));
    Put32(at, static_cast<std::uint32_t>(pixels.Height)); // positive: bottom-up, read by every reader
    Put16(at, 1);
    Put16(at, 32);
    Put32(at, 0); // BI_RGB
    Put32(at, static_cast<std::uint32_t>(imageBytes));
    Put32(at, 3780); // 96 dpi in pixels per metre
    Put32(at, 3780);
    Put32(at, 0);
    Put32(at, 0);
    return header;
}

std::vector<std::string_view> BitmapFileParts(const std::string& header, const TBitmapView& pixels)
{
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Width) * 4;
    std::vector<std::string_view> parts{header};
    // Rows start Stride bytes apart, but only the rowBytes that hold pixels are taken.
    for (std::int32_t y = pixels.Height - 1; y >= 0; --y)
        parts.emplace_back(reinterpret_cast<const char*>(pixels.Bits) +
                               static_cast<std::size_t>(y) * pixels.Stride,
                           rowBytes);
    return parts;
}

std::string EncodeBitmapFile(const TBitmapView& pixels)
{
    const std::string header = BitmapFileHeader(pixels);
    std::string file;
    for (const std::string_view part : BitmapFileParts(header, pixels))
        file += part;
    return file;
}
