#include "wallpaper/BitmapFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {
std::uint32_t Read32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
} // namespace

// Header fields every BMP reader relies on, and rows stored bottom-up from a padded source.
TEST(BitmapFile, HeaderAndBottomUpRows)
{
    const int width = 3, height = 2;
    const std::size_t stride = 16; // wider than 3 * 4: the padding must not reach the file
    std::vector<std::uint8_t> bits(stride * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(&bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4],
                        y == 0 ? "\x01\x02\x03\xFF" : "\x0A\x0B\x0C\xFF", 4);
    const std::string file = EncodeBitmapFile({bits.data(), width, height, stride});

    ASSERT_EQ(file.size(), 54u + 3 * 2 * 4);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Read32(file, 2), file.size());
    EXPECT_EQ(Read32(file, 10), 54u);
    EXPECT_EQ(Read32(file, 14), 40u);
    EXPECT_EQ(Read32(file, 18), 3u);
    EXPECT_EQ(Read32(file, 22), 2u);
    EXPECT_EQ(file[28], 32);
    EXPECT_EQ(Read32(file, 30), 0u);
    EXPECT_EQ(file.substr(54, 4), std::string("\x0A\x0B\x0C\xFF", 4)); // bottom row first
    EXPECT_EQ(file.substr(54 + 12, 4), std::string("\x01\x02\x03\xFF", 4));
}

TEST(BitmapFile, EmptyBitmapIsRefused)
{
    EXPECT_THROW(EncodeBitmapFile({}), std::runtime_error);
}
