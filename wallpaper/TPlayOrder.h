#pragma once

#include "settings/TPlayOrderState.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

// Which playlist entry the playback shows next. In list order it is the change index, which
// wraps at the end; while shuffling it is the next of a round, a fresh random order of all
// entries. It also keeps the entries shown (for Previous) and those gone back over (so that
// Next returns to them first). Asking and committing are separate steps, so a change that
// fails moves nothing.
class TPlayOrder
{
public:
    static constexpr std::size_t HistoryLength = 100;

    using TState = TPlayOrderState;

    explicit TPlayOrder(std::uint32_t seed = std::random_device{}());

    // The entry the next change shows among `count` entries, -1 when there is none. Brings the
    // change index into range and begins a new round when the last one is through.
    std::int32_t Upcoming(std::int32_t count);
    // The same, passing over the entries `accept` refuses (pictures of another shape): in list
    // order the first accepted from the change index on, while shuffling the first accepted of
    // the round still to come. -1 when none is accepted.
    std::int32_t Upcoming(std::int32_t count, const std::function<bool(std::int32_t)>& accept);
    // `entry`, given by Upcoming (or -1 from it), is on the desktop now.
    void Advance(std::int32_t entry);
    // The entry shown before the current one, -1 when the history holds no other.
    std::int32_t Previous(std::int32_t count);
    // The entry Previous gave is on the desktop now.
    void WentBack();
    // Stop: the next walk starts from the beginning (list order) or with a new round.
    void Restart();
    void SetShuffle(bool shuffle);

    // Keeping the stored entries on the same pictures when the list changes. Rows
    // [index, index + count) were inserted; they join the round being shown.
    void Inserted(std::int32_t index, std::int32_t count);
    void Removed(std::int32_t index);
    void Cleared();

    bool Shuffle() const { return FState.Shuffle; }
    std::int32_t ChangeIndex() const { return FState.ChangeIndex; }
    std::int32_t Current() const { return FState.Current; }
    // The entry the next change would show, -1 when not known yet (a round not drawn).
    std::int32_t Peek(std::int32_t count) const;
    // While shuffling: draws the round to come now, so that its first entry is known.
    void PrepareRound(std::int32_t count);

    const TState& State() const { return FState; }
    // Takes a stored state for a list of `count` entries; what does not fit it is dropped and
    // the round completed, so any stored text gives a sound position.
    void Restore(TState state, std::int32_t count);

private:
    void NewRound(std::int32_t count);
    // The round holds every entry once: repairs one that does not (a state of another list).
    void FitRound(std::int32_t count);
    void Remember(std::int32_t entry);

    TState FState;
    std::mt19937 FRandom;
};
