/*
 * Checks which chunk lists CheckPngChunks lets through. Chunk and Png assemble small files by
 * hand, so a declared length can disagree with the bytes that follow it. Accepted turns the
 * checker's exception into a bool for both tests.
 */
#include "graphics/PngChunkCheck.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The declared length goes in big-endian and is not tied to the body. The four CRC bytes are zero,
// so the accepted lists also show that checksums are not judged.
std::string Chunk(const std::string& type, std::uint32_t declared, const std::string& body)
{
    std::string c;
    for (int shift = 24; shift >= 0; shift -= 8)
        c += static_cast<char>((declared >> shift) & 0xFF);
    return c + type + body + std::string(4, '\0');
}

std::string Png(const std::string& chunks)
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunks;
}

bool Accepted(const std::string& file)
{
    try
    {
        CheckPngChunks(reinterpret_cast<const unsigned char*>(file.data()), file.size());
        return true;
    }
    catch (const std::runtime_error&)
    {
        return false;
    }
}

} // namespace

TEST(PngChunkCheck, AcceptsWellFormedChunkLists)
{
    const std::string ihdr = Chunk("IHDR", 13, std::string(13, '\1'));
    EXPECT_TRUE(Accepted(Png(ihdr + Chunk("IDAT", 3, "abc") + Chunk("IEND", 0, ""))));
    // Whatever follows the end chunk is not ours to judge.
    EXPECT_TRUE(Accepted(Png(ihdr + Chunk("IEND", 0, "") + "trailing junk")));
}

TEST(PngChunkCheck, RefusesDeclaredLengthsTheFileCannotHold)
{
    const std::string ihdr = Chunk("IHDR", 13, std::string(13, '\1'));
    // The tEXt chunk declares 1,073,741,823 bytes and holds 3. The zTXt body really has its
    // 20,971,520 bytes, so that case is not about missing data.
    const struct
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"no signature", "GIF89a"},
        {"a gigabyte text chunk in a tiny file", Png(ihdr + Chunk("tEXt", 0x3FFFFFFF, "abc"))},
        {"a length with the top bit set", Png(ihdr + Chunk("IDAT", 0x80000000u, ""))},
        {"no end chunk", Png(ihdr + Chunk("IDAT", 3, "abc"))},
        {"a cut header", Png(ihdr.substr(0, 10))},
        {"a metadata chunk larger than any real one",
         Png(ihdr + Chunk("zTXt", 20u << 20, std::string(20u << 20, 'x')) + Chunk("IEND", 0, ""))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Accepted(c.file)) << c.what;
}
