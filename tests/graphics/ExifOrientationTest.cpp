/*
 * Builds small image files in memory as byte strings and checks which orientation is read from
 * them. The helpers nest: a block or bare TIFF goes into a segment or chunk, and that goes behind
 * a container's opening bytes. One test expects the stored value back from each wrapping, the
 * other expects 1 when the tag is absent, misplaced, malformed or cut off. The strings hold NUL
 * bytes, so literals containing them need an explicit length.
 */
#include "graphics/ExifOrientation.h"
#include "tests/support/ExifSegment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

int Orientation(const std::string& bytes)
{
    // Passes a view of the string's own bytes, which stay alive for the whole call.
    return ExifOrientation({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Most significant byte first, as PNG lengths are stored: 0x01020304 becomes 01 02 03 04.
std::string Big32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string Little32(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// A JPEG's start, an APP0 segment and then whatever follows; no scan is needed to find the tag.
std::string Jpeg(const std::string& after)
{
    return std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20) + after;
}

std::string App1(const std::string& block)
{
    // A JPEG segment's length counts its own two bytes but not the marker, so a 32-byte block is
    // declared as 34.
    const std::size_t length = block.size() + 2;
    return std::string{'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length)} + block;
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    // The length covers the data alone. "CRC!" only fills the checksum's four bytes, so these
    // tests rely on a reader that does not verify it.
    return Big32(static_cast<std::uint32_t>(data.size())) + type + data + "CRC!";
}

std::string Png(const std::string& chunks)
{
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", std::string(13, '\1')) + chunks;
}

std::string Webp(const std::string& chunks)
{
    // The RIFF size leaves out the first eight bytes but includes "WEBP", hence the 4.
    return "RIFF" + Little32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WEBP" + chunks;
}

std::string WebpChunk(const std::string& fourcc, const std::string& data)
{
    return fourcc + Little32(static_cast<std::uint32_t>(data.size())) + data + (data.size() % 2 ? "\0" : "");
}

// The TIFF part of a block, without its "Exif" header.
std::string Tiff(int orientation)
{
    return ExifOrientationBlock(orientation).substr(6);
}

TEST(ExifOrientation, FoundWhereEachContainerKeepsIt)
{
    for (int orientation = 1; orientation <= 8; ++orientation)
    {
        const std::string block = ExifOrientationBlock(orientation);
        EXPECT_EQ(Orientation(Jpeg(App1(block))), orientation);
        EXPECT_EQ(Orientation(Png(PngChunk("eXIf", Tiff(orientation)))), orientation);
        // The chunk may also carry the block with its "Exif" header still on.
        EXPECT_EQ(Orientation(Png(PngChunk("eXIf", block))), orientation);
        // The VP8X chunk stands first, so the reader has to step over it by its size to reach
        // EXIF.
        EXPECT_EQ(Orientation(Webp(WebpChunk("VP8X", std::string(10, '\0')) + WebpChunk("EXIF", block))),
                  orientation);
        EXPECT_EQ(Orientation(Tiff(orientation)), orientation);
    }
    // Little-endian TIFF, as many cameras write it: II, 42, directory at 8, one entry.
    const std::string little("II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
    EXPECT_EQ(Orientation(little), 6);
}

TEST(ExifOrientation, AnythingElseIsUpright)
{
    // Orientation 6 differs from the fallback 1, so a tag accepted by mistake shows up.
    const std::string block = ExifOrientationBlock(6);
    // Offsets in the replacements count from the block's start, six bytes before the TIFF part: 10
    // is the directory's offset, 14 the entry count with the tag after it, 18 the value's type.
    const struct
    {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"no metadata", Jpeg("\xFF\xDA")},
        {"after the first scan", Jpeg(std::string("\xFF\xDA\0\x02", 4) + App1(block))},
        {"after the image data", Png(PngChunk("IDAT", "x") + PngChunk("eXIf", Tiff(6)))},
        {"an APP1 that is not Exif", Jpeg(App1("http://ns.adobe.com/xap/1.0/\0" + block.substr(6)))},
        {"a value out of range", Jpeg(App1(ExifOrientationBlock(9)))},
        {"a value of zero", Jpeg(App1(ExifOrientationBlock(0)))},
        {"the tag as a LONG", Jpeg(App1(std::string(block).replace(18, 2, std::string("\0\x04", 2))))},
        {"a directory past the end", Jpeg(App1(std::string(block).replace(10, 4, Big32(0xFFFFFFF0))))},
        {"more entries than bytes, the tag not among those there",
         Jpeg(App1(std::string(block).replace(14, 4, std::string("\xFF\xFF\x01\0", 4))))},
        {"a segment longer than the file", std::string("\xFF\xD8\xFF\xE1\xFF\xFF", 6) + block},
        {"a chunk longer than the file", Png(Big32(0xFFFFFFF0) + "eXIf" + Tiff(6))},
        {"a WebP chunk longer than the file", Webp("EXIF" + Little32(0xFFFFFFF0) + block)},
        {"no known container", "GIF89a" + block},
        {"nothing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Orientation(c.Bytes), 1) << c.What;
    // Cut anywhere, a file reads only what it has.
    const std::string whole = Jpeg(App1(block));
    // Stops one byte short of the whole file, which would rightly give 6. Even that last cut must
    // give 1, as the segment then claims more than is there.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(Orientation(whole.substr(0, length)), 1) << length;
}

} // namespace
