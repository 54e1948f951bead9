/*
 * Finds the orientation number in a picture's leading bytes. The entry point picks a container
 * walker by signature; each walker steps over segments or chunks until it meets the Exif block,
 * and all of them end in the same TIFF directory search. Nothing throws or keeps state: a missing,
 * cut or malformed structure yields the upright value.
 */
#include "graphics/ExifOrientation.h"

#include <algorithm>
#include <cstring>

namespace {

using TBytes = std::span<const std::uint8_t>;

constexpr int Upright = 1;
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;

// The length is passed because several prefixes hold zero bytes, at which strlen would stop.
bool StartsWith(TBytes bytes, const char* prefix, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

// Span indexing is unchecked, so callers of these readers must first make sure that the bytes from
// `at` on exist.
std::uint32_t Big16(TBytes b, std::size_t at)
{
    return std::uint32_t{b[at]} << 8 | b[at + 1];
}

std::uint32_t Big32(TBytes b, std::size_t at)
{
    return Big16(b, at) << 16 | Big16(b, at + 2);
}

std::uint32_t Little32(TBytes b, std::size_t at)
{
    return b[at] | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

// The Orientation entry of a TIFF structure's first directory.
int TiffOrientation(TBytes tiff)
{
    if (tiff.size() < 8)
        return Upright;
    bool little = false;
    if (StartsWith(tiff, "II", 2))
        little = true;
    else if (!StartsWith(tiff, "MM", 2))
        return Upright;
    const auto u16 = [&](std::size_t at) {
        return little ? tiff[at] | std::uint32_t{tiff[at + 1]} << 8 : Big16(tiff, at);
    };
    const auto u32 = [&](std::size_t at) { return little ? Little32(tiff, at) : Big32(tiff, at); };
    if (u16(2) != 42)
        return Upright;
    // Kept in 64 bits so that an offset near the 32-bit limit cannot wrap in the sums below and
    // pass the bounds checks.
    const std::uint64_t directory = u32(4);
    if (directory + 2 > tiff.size())
        return Upright;
    const std::uint32_t entries = u16(directory);
    for (std::uint32_t i = 0; i < entries; ++i)
    {
        // Entries are 12 bytes after a two-byte count: with the directory at 8, entry 2 starts at
        // 8 + 2 + 24 = 34.
        const std::uint64_t entry = directory + 2 + std::uint64_t{12} * i;
        if (entry + 12 > tiff.size())
            return Upright;
        if (u16(entry) != OrientationTag)
            continue;
        // One SHORT, kept in the entry itself.
        if (u16(entry + 2) != ShortType || u32(entry + 4) != 1)
            return Upright;
        // A SHORT fills the first two bytes of the four-byte value field in either byte order: 00
        // 06 00 00 after MM and 06 00 00 00 after II both give 6.
        const std::uint32_t value = u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : Upright;
    }
    return Upright;
}

// An Exif block: its "Exif" header (which some writers leave out of PNG and WebP chunks), then
// a TIFF structure.
int ExifBlockOrientation(TBytes block)
{
    // Offsets inside the TIFF structure count from its own start, so the header has to be cut off
    // first.
    if (StartsWith(block, "Exif\0\0", 6))
        block = block.subspan(6);
    return TiffOrientation(block);
}

int JpegOrientation(TBytes file)
{
    std::size_t at = 2;
    while (at + 4 <= file.size())
    {
        if (file[at] != 0xFF)
            return Upright;
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        // Markers without a length: TEM and the restart markers.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            at += 2;
            continue;
        }
        // The first scan or the end: the metadata comes before both.
        if (marker == 0xDA || marker == 0xD9)
            return Upright;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // has 14 bytes of content from 6, and the next marker is at 20. Below 2 the subtraction
        // for the content would wrap.
        const std::uint32_t length = Big16(file, at + 2);
        if (length < 2 || at + 2 + length > file.size())
            return Upright;
        const TBytes segment = file.subspan(at + 4, length - 2);
        if (marker == 0xE1 && StartsWith(segment, "Exif\0\0", 6))
            return TiffOrientation(segment.subspan(6));
        at += 2 + length;
    }
    return Upright;
}

int PngOrientation(TBytes file)
{
    std::size_t at = 8;
    while (at + 12 <= file.size())
    {
        const std::uint64_t length = Big32(file, at);
        const TBytes type = file.subspan(at + 4, 4);
        // Twelve bytes are the length, type and checksum around the content. The loop condition
        // guarantees they fit, so the subtraction cannot go below zero.
        if (length > file.size() - at - 12)
            return Upright;
        if (StartsWith(type, "IDAT", 4) || StartsWith(type, "IEND", 4))
            return Upright;
        if (StartsWith(type, "eXIf", 4))
            return ExifBlockOrientation(file.subspan(at + 8, length));
        at += 12 + length;
    }
    return Upright;
}

int WebpOrientation(TBytes file)
{
    std::size_t at = 12;
    while (at + 8 <= file.size())
    {
        const std::uint64_t length = Little32(file, at + 4);
        if (length > file.size() - at - 8)
            return Upright;
        if (StartsWith(file.subspan(at), "EXIF", 4))
            return ExifBlockOrientation(file.subspan(at + 8, length));
        // A chunk of 5 bytes thus advances by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1); // chunks are padded to an even size
    }
    return Upright;
}

} // namespace

int ExifOrientation(TBytes file)
{
    if (StartsWith(file, "\xFF\xD8", 2))
        return JpegOrientation(file);
    if (StartsWith(file, "\x89PNG\r\n\x1A\n", 8))
        return PngOrientation(file);
    // The size test comes first because taking a subspan at 8 of a shorter span is undefined.
    if (file.size() >= 12 && StartsWith(file, "RIFF", 4) && StartsWith(file.subspan(8), "WEBP", 4))
        return WebpOrientation(file);
    if (StartsWith(file, "II*\0", 4) || StartsWith(file, "MM\0*", 4))
        return TiffOrientation(file);
    return Upright;
}
