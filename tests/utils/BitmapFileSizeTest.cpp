/*
 * Pins the size as width x height x 4 + 1024 in wrapping 32-bit arithmetic, or 0 when the flag is
 * set.
 */
#include "utils/BitmapFileSize.h"

#include <gtest/gtest.h>

TEST(BitmapFileSize, FourBytesAPixelPlusHeadersOrZeroWithTheFlag)
{
    EXPECT_EQ(BitmapFileSize({1920, 1080}, false), 8295424);
    EXPECT_EQ(BitmapFileSize({0, 0}, false), 1024);
    EXPECT_EQ(BitmapFileSize({1920, 1080}, true), 0);
    EXPECT_EQ(BitmapFileSize({100000, 100000}, true), 0);
}

TEST(BitmapFileSize, WrapsLikeThirtyTwoBitArithmetic)
{
    // 23170 x 23170 x 4 + 1024 = 2147396624 still fits; 32768 x 16384 x 4 is 2^31 and wraps negative.
    EXPECT_EQ(BitmapFileSize({23170, 23170}, false), 2147396624);
    EXPECT_EQ(BitmapFileSize({32768, 16384}, false), INT32_MIN + 1024);
    // 65536 x 16384 x 4 is exactly 2^32, which wraps to 0 and leaves the 1024.
    EXPECT_EQ(BitmapFileSize({65536, 16384}, false), 1024);
}
