/*
 * Checks FitRect by a table of picture size, target size, three flags and the exact rectangle,
 * then with extreme sizes. Rectangles read left, top, right, bottom, where right and bottom are
 * left plus width and top plus height: 500 x 400 kept at its size and centred in 1920 x 1080 gives
 * 710, 340, 1210, 740.
 */
#include "utils/FitRect.h"

#include <gtest/gtest.h>

namespace {

struct TFitCase
{
    std::int32_t w, h, tw, th;
    // Without AlwaysResize a picture that fits keeps its size, and Proportional shrinks one that
    // does not: 2000 x 1000 becomes 1920 x 960 with top (1080 - 960) / 2 = 60. With both off, 3000
    // x 2000 stays as it is and left becomes (1920 - 3000) / 2 = -540.
    bool AlwaysResize, Proportional, Center;
    TRect expected;
};

class FitRectTable : public testing::TestWithParam<TFitCase>
{};

TEST_P(FitRectTable, GivesTheExactRectangle)
{
    const TFitCase& c = GetParam();
    // A failure prints the flags as three digits, so 110 means resized, proportional and not
    // centred.
    EXPECT_EQ(FitRect(c.w, c.h, c.tw, c.th, c.AlwaysResize, c.Proportional, c.Center), c.expected)
        << c.w << "x" << c.h << " into " << c.tw << "x" << c.th << " flags " << c.AlwaysResize
        << c.Proportional << c.Center;
}

// Halves are cut off when centring: 1920 x 1080 into 98 x 98 is 98 x 55, so top is 43 / 2 = 21.
// For 100 x 300 into 10 x 98 the full height would need a width of 32, so the width 10 decides and
// the height is 30. An empty picture fills the target.
INSTANTIATE_TEST_SUITE_P(Cases, FitRectTable,
                         testing::Values(
                             // Thumbnails.
                             TFitCase{1920, 1080, 98, 98, true, true, true, {0, 21, 98, 76}},
                             TFitCase{800, 600, 98, 98, true, true, true, {0, 12, 98, 85}},
                             TFitCase{32, 32, 98, 98, true, true, true, {0, 0, 98, 98}},
                             TFitCase{100, 300, 98, 98, true, true, true, {33, 0, 65, 98}},
                             TFitCase{0, 0, 98, 98, true, true, true, {0, 0, 98, 98}},
                             TFitCase{800, 600, 98, 98, true, true, false, {0, 0, 98, 73}},
                             // Tall picture that is then too wide: the width decides after all.
                             TFitCase{100, 300, 10, 98, true, true, false, {0, 0, 10, 30}},
                             // Wallpapers; 1440 would be the double-precision answer.
                             TFitCase{800, 600, 1920, 1080, true, true, true, {240, 0, 1679, 1080}},
                             TFitCase{1024, 768, 1920, 1080, true, true, true, {240, 0, 1679, 1080}},
                             TFitCase{500, 500, 1920, 1080, true, true, true, {420, 0, 1500, 1080}},
                             TFitCase{800, 600, 1920, 1080, true, false, true, {0, 0, 1920, 1080}},
                             TFitCase{500, 400, 1920, 1080, false, true, true, {710, 340, 1210, 740}},
                             TFitCase{2000, 1000, 1920, 1080, false, true, true, {0, 60, 1920, 1020}},
                             TFitCase{3000, 2000, 1920, 1080, false, false, true, {-540, -460, 2460, 1540}},
                             // Odd negative offsets truncate toward zero: (1080 - 1083) / 2 = -1.
                             TFitCase{1000, 1083, 1920, 1080, false, false, true, {460, -1, 1460, 1082}}));

TEST(FitRect, ExtremeSizesNeitherTrapNorLeaveTheRange)
{
    // Only has to stay defined behaviour; the sanitizer build checks that.
    const TRect r = FitRect(1, INT32_MAX, INT32_MIN, INT32_MAX, true, true, true);
    EXPECT_EQ(r.Left, 0);
    const TRect s = FitRect(INT32_MAX, 1, INT32_MAX, INT32_MIN, true, true, true);
    EXPECT_EQ(s.Top, 0);
}

} // namespace
