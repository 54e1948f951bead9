#include "settings/IntervalScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
struct TScaleCase
{
    int Position;
    std::int64_t Seconds;
    const char* Label;
    std::uint32_t Interval;
};

// Includes the exact halves (21: 92912.5 ms, 360: 1108.5 s) that must go to the even neighbour,
// position 9 whose extended product lies just above 56962.5, and the speed-button positions.
constexpr TScaleCase ScaleCases[] = {
    {0, 30, "30s", 30000},
    {9, 57, "57s", 56963},
    {10, 60, "1min", 59958},
    {11, 63, "1min 3s", 62954},
    {21, 93, "1min 33s", 92912},
    {90, 300, "5min", 299625},
    {360, 1108, "18min 28s", 1108500},
    {591, 1801, "30min 1s", 1800538},
    {1191, 3598, "59min 58s", 3598038},
    {1192, 3601, "1h", 3601033},
    {1212, 3661, "1h 1min", 3660950},
    {2394, 7202, "2h", 7202025},
    {3595, 10800, "3h", 10800021},
    {7199, 21597, "5h 59min", 21597004},
    {7200, 21600, "6h", 21600000},
};
} // namespace

TEST(IntervalScale, PositionsGiveTheirSecondsLabelAndInterval)
{
    for (const TScaleCase& c : ScaleCases)
    {
        SCOPED_TRACE(c.Position);
        EXPECT_EQ(PositionToSeconds(c.Position), c.Seconds);
        EXPECT_EQ(IntervalText(c.Position), c.Label);
        EXPECT_EQ(PositionToInterval(c.Position), c.Interval);
    }
}

TEST(IntervalScale, EveryPositionSurvivesTheRoundTrip)
{
    for (int p = 0; p <= IntervalPositionMax; ++p)
        ASSERT_EQ(IntervalToPosition(PositionToInterval(p)), p) << "position " << p;
}

TEST(IntervalScale, IntervalsOffTheGridGoToTheNearestPosition)
{
    EXPECT_EQ(IntervalToPosition(300000), 90); // the default interval
    EXPECT_EQ(IntervalToPosition(0), -10);     // limited to 0 by the track bar
    EXPECT_EQ(IntervalToPosition(4294967295u), 1433637);
}

TEST(IntervalScale, FormatRemainderShowsOnlyANonZeroSubunit)
{
    EXPECT_EQ(FormatRemainder(3661, 3600, 60, "min"), " 1min");
    EXPECT_EQ(FormatRemainder(3659, 3600, 60, "min"), ""); // 59 s are dropped in the hours form
    EXPECT_EQ(FormatRemainder(7200, 3600, 60, "min"), "");
    EXPECT_EQ(FormatRemainder(119, 60, 1, "s"), " 59s");
}
