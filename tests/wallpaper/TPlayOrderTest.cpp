#include "wallpaper/TPlayOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Shows the next entry as a tick does; the entry shown.
std::int32_t Tick(TPlayOrder& order, std::int32_t count)
{
    const std::int32_t entry = order.Upcoming(count);
    order.Advance(entry);
    return entry;
}

std::int32_t Back(TPlayOrder& order, std::int32_t count)
{
    const std::int32_t entry = order.Previous(count);
    if (entry >= 0)
        order.WentBack();
    return entry;
}

} // namespace

// In list order the walk wraps; Previous goes back through what was shown, across the wrap,
// and Next then returns over the same entries before the walk goes on.
TEST(TPlayOrder, PreviousAndNextThroughTheHistoryAcrossAWrap)
{
    TPlayOrder order(1);
    std::vector<std::int32_t> shown;
    for (int k = 0; k < 5; ++k)
        shown.push_back(Tick(order, 3));
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 2, 0, 1}));
    std::vector<std::int32_t> back;
    for (int k = 0; k < 5; ++k)
        back.push_back(Back(order, 3));
    EXPECT_EQ(back, (std::vector<std::int32_t>{0, 2, 1, 0, -1})); // the history holds five
    EXPECT_EQ(order.Current(), 0);
    EXPECT_EQ(order.Peek(3), 1);
    std::vector<std::int32_t> forward;
    for (int k = 0; k < 6; ++k)
        forward.push_back(Tick(order, 3));
    EXPECT_EQ(forward, (std::vector<std::int32_t>{1, 2, 0, 1, 2, 0}));

    // The history keeps the last hundred.
    for (int k = 0; k < 250; ++k)
        Tick(order, 3);
    int steps = 0;
    while (Back(order, 3) >= 0)
        ++steps;
    EXPECT_EQ(steps, static_cast<int>(TPlayOrder::HistoryLength) - 1);
}

// Every round shows each entry once; the first of a round is never the last of the one before.
TEST(TPlayOrder, ShuffleRoundsWithoutRepeats)
{
    for (std::uint32_t seed = 0; seed < 50; ++seed)
    {
        TPlayOrder order(seed);
        order.SetShuffle(true);
        std::int32_t last = -1;
        for (int round = 0; round < 6; ++round)
        {
            std::set<std::int32_t> seen;
            for (int k = 0; k < 7; ++k)
            {
                const std::int32_t entry = Tick(order, 7);
                ASSERT_TRUE(entry >= 0 && entry < 7);
                ASSERT_TRUE(seen.insert(entry).second) << "seed " << seed << ": " << entry << " twice";
                if (k == 0)
                {
                    ASSERT_NE(entry, last) << "seed " << seed;
                }
                last = entry;
            }
        }
    }
}

// Entries added while shuffling join the round being shown, deleted ones leave it; the pictures
// already shown are not shown again in it.
TEST(TPlayOrder, EntriesJoinAndLeaveTheCurrentRound)
{
    for (std::uint32_t seed = 0; seed < 30; ++seed)
    {
        TPlayOrder order(seed);
        order.SetShuffle(true);
        // Entries are pictures by name; `list` maps rows to names.
        std::vector<int> list{0, 1, 2, 3, 4};
        list.reserve(8);
        std::set<int> seen;
        const auto tick = [&] {
            const int picture =
                list.at(static_cast<std::size_t>(Tick(order, static_cast<std::int32_t>(list.size()))));
            EXPECT_TRUE(seen.insert(picture).second)
                << "seed " << seed << ": picture " << picture << " twice";
        };
        tick();
        tick();
        list = {6, 0, 1, 2, 3, 4, 5}; // one added before all others, one appended
        order.Inserted(5, 1);
        order.Inserted(0, 1);
        const auto gone =
            std::find_if(list.begin(), list.end(), [&](int p) { return !seen.count(p) && p != 6; });
        const int removed = *gone;
        order.Removed(static_cast<std::int32_t>(gone - list.begin()));
        list.erase(gone);
        // The round: seven pictures less the removed one, two of them shown already.
        for (int k = 0; k < 4; ++k)
            tick();
        EXPECT_EQ(seen.size(), 6u);
        EXPECT_FALSE(seen.count(removed));
    }
}

// Stop starts the walk over; switching shuffle off goes on after the picture on the desktop.
TEST(TPlayOrder, StopAndLeavingShuffle)
{
    TPlayOrder order(7);
    Tick(order, 4);
    Tick(order, 4);
    order.Restart();
    EXPECT_EQ(Tick(order, 4), 0);
    order.SetShuffle(true);
    const std::int32_t shown = Tick(order, 4);
    order.SetShuffle(false);
    EXPECT_EQ(Tick(order, 4), (shown + 1) % 4);
}

// A stored state that does not fit the list (another list, a hand-edited file) still gives a
// sound position: the round holds every entry once.
TEST(TPlayOrder, RestoreRepairsAStateThatDoesNotFit)
{
    TPlayOrder::TState state;
    state.Shuffle = true;
    state.Round = {4, 4, 9, -3, 1};
    state.RoundPosition = 40;
    state.History = {8, 1, 1, 2};
    state.Forward = {12};
    state.Current = 17;
    TPlayOrder order(3);
    order.Restore(state, 5);
    EXPECT_EQ(order.Current(), -1);
    EXPECT_EQ(order.State().History, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(order.State().Forward.empty());
    std::vector<std::int32_t> round = order.State().Round;
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    // The rest of the round shows what it has not shown yet, each once.
    const std::vector<std::int32_t> full = order.State().Round;
    const std::size_t position = order.State().RoundPosition;
    ASSERT_LE(position, 5u);
    std::set<std::int32_t> shown(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t k = position; k < 5; ++k)
        EXPECT_TRUE(shown.insert(Tick(order, 5)).second);
    EXPECT_EQ(shown.size(), 5u);

    // A walk's position outside the list, below or past it, starts at the first entry.
    for (const std::int32_t index : {-3, 5, 70})
    {
        TPlayOrder::TState walk;
        walk.ChangeIndex = index;
        order.Restore(walk, 5);
        EXPECT_EQ(order.Upcoming(5), 0) << index;
    }
}
