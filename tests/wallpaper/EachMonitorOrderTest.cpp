#include "wallpaper/EachMonitorOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr TShape L = TShape::Landscape, P = TShape::Portrait, S = TShape::Square;

struct TWalk
{
    std::vector<TShape> Pictures;
    TPlayOrder Wide{7}, Tall{11};

    std::vector<std::int32_t> Next(const std::vector<TShape>& monitors)
    {
        return AdvanceEachMonitor(
            Wide, Tall, monitors, static_cast<std::int32_t>(Pictures.size()),
            [this](std::int32_t e) { return Pictures.at(static_cast<std::size_t>(e)); });
    }
};

using TEntries = std::vector<std::int32_t>;

} // namespace

// Monitors left to right, then top to bottom, whatever order the window system lists them in.
TEST(EachMonitorOrder, MonitorsLeftToRightThenTopToBottom)
{
    const TMonitorLayout layout({{"right", {1920, 0, 3000, 1920}, true},
                                 {"left-low", {0, 1080, 1920, 2160}, false},
                                 {"left", {0, 0, 1920, 1080}, false}});
    EXPECT_EQ(MonitorsLeftToRight(layout), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(MonitorShapes(layout), (std::vector<TShape>{L, L, P}));
    EXPECT_EQ(ShapeOf({100, 100}), S);
    EXPECT_EQ(ShapeOf({0, 0}), S);
}

// In list order each monitor takes the next picture of its shape; where the list has none of a
// monitor's shape it takes simply the next; a list of fewer pictures than monitors repeats.
TEST(EachMonitorOrder, EachMonitorTakesTheNextPictureOfItsShape)
{
    struct TCase
    {
        const char* Name;
        std::vector<TShape> Pictures, Monitors;
        std::vector<TEntries> Changes;
    };
    const TCase cases[] = {
        {"two wide monitors walk the list two by two",
         {L, L, L, L, L},
         {L, L},
         {{0, 1}, {2, 3}, {4, 0}, {1, 2}}},
        {"a tall monitor takes the portrait pictures, the wide one the others",
         {L, P, L, L, P},
         {L, P},
         {{0, 1}, {2, 4}, {3, 1}, {0, 4}}},
        {"a square picture fits either", {S, P, L}, {P, L}, {{0, 2}, {1, 0}}},
        {"no portrait picture: the tall monitor takes the next", {L, L, L}, {P, L}, {{0, 1}, {1, 2}, {2, 0}}},
        {"one picture for two monitors", {L}, {L, L}, {{0, 0}, {0, 0}}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TWalk walk{c.Pictures};
        for (const TEntries& expected : c.Changes)
            EXPECT_EQ(walk.Next(c.Monitors), expected);
    }
}

// Shuffling, every round of each shape shows each of its pictures once; a change never shows one
// picture twice while the list has others of the shape.
TEST(EachMonitorOrder, ShuffledRoundsPerShape)
{
    const std::vector<TShape> pictures{L, P, L, L, P, L, P, L};
    for (std::uint32_t seed = 0; seed < 20; ++seed)
    {
        TWalk walk{pictures, TPlayOrder(seed), TPlayOrder(seed + 100)};
        walk.Wide.SetShuffle(true);
        walk.Tall.SetShuffle(true);
        std::multiset<std::int32_t> wide, tall;
        for (int change = 0; change < 5; ++change)
        {
            const TEntries entries = walk.Next({L, P, L});
            ASSERT_EQ(entries.size(), 3u);
            EXPECT_NE(entries[0], entries[2]) << "seed " << seed;
            EXPECT_EQ(pictures[static_cast<std::size_t>(entries[1])], P) << "seed " << seed;
            wide.insert({entries[0], entries[2]});
            tall.insert(entries[1]);
        }
        // Ten wide pictures shown: two whole rounds of the five.
        for (const std::int32_t e : {0, 2, 3, 5, 7})
            EXPECT_EQ(wide.count(e), 2u) << "seed " << seed << ", entry " << e;
        EXPECT_EQ(tall.size(), 5u);
        for (const std::int32_t e : {1, 4, 6})
            EXPECT_GE(tall.count(e), 1u) << "seed " << seed << ", entry " << e;
    }
}

// Back moves every monitor to what it showed one change before, and Next then comes forward over
// the same changes; with no change before, nothing moves.
TEST(EachMonitorOrder, BackAndForwardMoveEveryMonitor)
{
    TWalk walk{{L, P, L, L, P, L}};
    const std::vector<TShape> monitors{L, P, L};
    const std::int32_t count = 6;
    const TEntries first = walk.Next(monitors), second = walk.Next(monitors);
    EXPECT_EQ(first, (TEntries{0, 1, 2}));
    EXPECT_EQ(second, (TEntries{3, 4, 5}));
    EXPECT_EQ(BackEachMonitor(walk.Wide, walk.Tall, monitors, count, second), first);
    EXPECT_TRUE(BackEachMonitor(walk.Wide, walk.Tall, monitors, count, first).empty());
    EXPECT_EQ(walk.Next(monitors), second);
    EXPECT_EQ(walk.Next(monitors), (TEntries{0, 1, 2}));
}
