/*
 * Works out the next and the previous playlist entry in two steps: Upcoming and Previous name an
 * entry, Advance and WentBack commit it once it is shown. The position sits in FState: History is
 * the way back with its newest entry last, Forward is a stack of entries gone back over and is
 * asked first, and behind it comes either the change index or the shuffled round with
 * RoundPosition. When rows are inserted or removed, the stored entries are renumbered to stay on
 * the same pictures.
 */
#include "wallpaper/TPlayOrder.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

using TEntries = std::vector<std::int32_t>;

void DropOutOfRange(TEntries& entries, std::int32_t count)
{
    std::erase_if(entries, [count](std::int32_t e) { return e < 0 || e >= count; });
}

// A removed row: it leaves the list, and the rows after it move up by one.
void RemoveRow(TEntries& entries, std::int32_t index)
{
    // Erased before the renumbering, or the row moved up into this number would be erased too.
    // Removing 2 from 1 2 3 5 gives 1 3 5 and then 1 2 4.
    std::erase(entries, index);
    for (std::int32_t& e : entries)
        if (e > index)
            --e;
}

// Going back to an entry twice in a row would show nothing new.
void DropRepeats(TEntries& entries)
{
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
}

} // namespace

TPlayOrder::TPlayOrder(std::uint32_t seed) : FRandom(seed) {}

std::int32_t TPlayOrder::Upcoming(std::int32_t count)
{
    return Upcoming(count, [](std::int32_t) { return true; });
}

std::int32_t TPlayOrder::Upcoming(std::int32_t count, const std::function<bool(std::int32_t)>& accept)
{
    DropOutOfRange(FState.Forward, count);
    // A refused entry stays on top of Forward and the order itself supplies one; Advance then
    // finds another entry than the top and moves the order instead of Forward.
    if (!FState.Forward.empty() && accept(FState.Forward.back()))
        return FState.Forward.back();
    if (FState.Shuffle)
    {
        if (count <= 0)
            return -1;
        FitRound(count);
        // The first pass searches the rest of the current round, the second a newly drawn one.
        for (const bool fresh : {false, true})
        {
            // What is left of a round holds only refused entries: a new round begins.
            if (fresh || FState.RoundPosition >= FState.Round.size())
            {
                // From position 0 the first pass has already searched the whole round, and a new
                // one would hold the same entries.
                if (fresh && FState.RoundPosition == 0)
                    break;
                NewRound(count);
            }
            TEntries& round = FState.Round;
            // With the round 4 1 3 0 2 at position 1 and just 0 accepted, the swap makes it 4 0 3
            // 1 2. Advance then steps over 0 alone, and 3, 1 and 2 are still to come.
            for (std::size_t k = FState.RoundPosition; k < round.size(); ++k)
                if (accept(round[k]))
                {
                    // Taken next: the refused ones before it stay in the round.
                    std::swap(round[k], round[FState.RoundPosition]);
                    return round[FState.RoundPosition];
                }
        }
        return -1;
    }
    // Signed, as the walk always was: an index past the end starts over at the first entry.
    if (FState.ChangeIndex >= count)
        FState.ChangeIndex = 0;
    // With index 3 of 5 the entries are tried in the order 3 4 0 1 2. The change index stays put
    // here; Advance sets it to one past the entry shown.
    const std::int32_t start = std::max(FState.ChangeIndex, 0);
    for (std::int32_t k = 0; k < count; ++k)
        if (const std::int32_t entry = (start + k) % count; accept(entry))
            return entry;
    return -1;
}

std::int32_t TPlayOrder::Peek(std::int32_t count) const
{
    // Being const, this passes over entries outside the list where Upcoming erases them.
    for (auto it = FState.Forward.rbegin(); it != FState.Forward.rend(); ++it)
        if (*it >= 0 && *it < count)
            return *it;
    if (count <= 0)
        return -1;
    if (FState.Shuffle)
    {
        // A round of another size is refitted by the next Upcoming with entries put in at random
        // places, so what comes next is not settled yet.
        const bool fits = FState.Round.size() == static_cast<std::size_t>(count);
        return fits && FState.RoundPosition < FState.Round.size() ? FState.Round[FState.RoundPosition] : -1;
    }
    return FState.ChangeIndex >= count || FState.ChangeIndex < 0 ? 0 : FState.ChangeIndex;
}

void TPlayOrder::PrepareRound(std::int32_t count)
{
    if (!FState.Shuffle || count <= 0)
        return;
    // Fitted before the test for the end: a finished round of 3 entries gets a fourth one at
    // position 3 when the list has grown to 4, and so it goes on instead of being drawn anew.
    FitRound(count);
    if (FState.RoundPosition >= FState.Round.size())
        NewRound(count);
}

void TPlayOrder::Advance(std::int32_t entry)
{
    if (entry < 0)
    {
        // An empty list still moves the walk on by one.
        if (!FState.Shuffle)
            ++FState.ChangeIndex;
        return;
    }
    // An entry taken back from Forward was shown before, so the round does not move for it.
    if (!FState.Forward.empty() && FState.Forward.back() == entry)
        FState.Forward.pop_back();
    else if (FState.Shuffle)
        ++FState.RoundPosition;
    Remember(entry);
    if (!FState.Shuffle)
        FState.ChangeIndex = entry + 1;
}

void TPlayOrder::Remember(std::int32_t entry)
{
    FState.Current = entry;
    if (FState.History.empty() || FState.History.back() != entry)
        FState.History.push_back(entry);
    if (FState.History.size() > HistoryLength)
        FState.History.erase(FState.History.begin(),
                             FState.History.begin() +
                                 static_cast<std::ptrdiff_t>(FState.History.size() - HistoryLength));
}

std::int32_t TPlayOrder::Previous(std::int32_t count)
{
    // History is tidied here and not in WentBack, so WentBack has to follow a call of this with
    // the same list. With history 2 5 7 and 7 current the answer is 5; if 7 has been removed,
    // history is 2 5 and the answer is 5 again.
    DropOutOfRange(FState.History, count);
    DropRepeats(FState.History);
    // The last entry of the history is the one on the desktop, unless it has left the list.
    if (FState.History.empty() || FState.History.back() != FState.Current)
        return FState.History.empty() ? -1 : FState.History.back();
    return FState.History.size() >= 2 ? FState.History[FState.History.size() - 2] : -1;
}

void TPlayOrder::WentBack()
{
    // From history 2 5 7 with 7 current, 7 goes onto Forward and 5 becomes current, so that
    // Upcoming gives 7 next. A current picture that has left the list is not in the history, and
    // nothing goes onto Forward.
    if (!FState.History.empty() && FState.History.back() == FState.Current)
    {
        FState.Forward.push_back(FState.Current);
        FState.History.pop_back();
    }
    if (FState.History.empty())
        return;
    FState.Current = FState.History.back();
    if (!FState.Shuffle)
        FState.ChangeIndex = FState.Current + 1;
}

void TPlayOrder::Restart()
{
    // History and Current stay, so Previous still works after a stop and a new round still avoids
    // beginning with the picture shown.
    FState.ChangeIndex = 0;
    FState.Forward.clear();
    FState.Round.clear();
    FState.RoundPosition = 0;
}

void TPlayOrder::SetShuffle(bool shuffle)
{
    // Setting the same mode again must not throw away the round and the way forward.
    if (shuffle == FState.Shuffle)
        return;
    FState.Shuffle = shuffle;
    FState.Forward.clear();
    FState.Round.clear();
    FState.RoundPosition = 0;
    // Back in list order, the walk goes on after the picture on the desktop.
    if (!shuffle && FState.Current >= 0)
        FState.ChangeIndex = FState.Current + 1;
}

void TPlayOrder::NewRound(std::int32_t count)
{
    TEntries& round = FState.Round;
    round.resize(static_cast<std::size_t>(count));
    std::iota(round.begin(), round.end(), 0);
    std::shuffle(round.begin(), round.end(), FRandom);
    // The first of a round is never the picture already on the desktop.
    if (count > 1 && round.front() == FState.Current)
    {
        // The range from 1 leaves out the first place itself; it needs at least two entries, which
        // the test for count ensures.
        std::uniform_int_distribution<std::size_t> other(1, round.size() - 1);
        std::swap(round.front(), round[other(FRandom)]);
    }
    FState.RoundPosition = 0;
}

void TPlayOrder::FitRound(std::int32_t count)
{
    // The callers ensure a count above zero. An empty round is left empty, for NewRound to draw.
    // Example with count 5: the round 3 0 5 0 1 at position 3 loses the 5, which takes the
    // position to 2, and the second 0, which lies behind it. From 3 0 1 the missing 2 and 4 then
    // go in at random places from position 2 on.
    TEntries& round = FState.Round;
    if (round.empty())
        return;
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    std::size_t position = std::min(FState.RoundPosition, round.size());
    TEntries kept;
    kept.reserve(round.size());
    for (std::size_t k = 0; k < round.size(); ++k)
    {
        const std::int32_t e = round[k];
        if (e >= 0 && e < count && !seen[static_cast<std::size_t>(e)])
        {
            seen[static_cast<std::size_t>(e)] = true;
            kept.push_back(e);
        }
        else if (k < FState.RoundPosition)
            --position;
    }
    const bool whole = kept.size() == static_cast<std::size_t>(count);
    round = std::move(kept);
    FState.RoundPosition = position;
    if (whole)
        return;
    for (std::int32_t e = 0; e < count; ++e)
        if (!seen[static_cast<std::size_t>(e)])
        {
            std::uniform_int_distribution<std::size_t> at(FState.RoundPosition, round.size());
            round.insert(round.begin() + static_cast<std::ptrdiff_t>(at(FRandom)), e);
        }
}

void TPlayOrder::Inserted(std::int32_t index, std::int32_t count)
{
    if (count <= 0)
        return;
    const auto shift = [index, count](TEntries& entries) {
        for (std::int32_t& e : entries)
            if (e >= index)
                e += count;
    };
    // Two rows inserted at 1 turn the entries 0 1 2 into 0 3 4, which frees the numbers 1 and 2
    // for the new rows.
    shift(FState.History);
    shift(FState.Forward);
    shift(FState.Round);
    if (FState.Current >= index)
        FState.Current += count;
    // New entries join the part of the round still to come, each at a random place.
    if (FState.Round.empty())
        return;
    for (std::int32_t e = index; e < index + count; ++e)
    {
        std::uniform_int_distribution<std::size_t> at(FState.RoundPosition, FState.Round.size());
        FState.Round.insert(FState.Round.begin() + static_cast<std::ptrdiff_t>(at(FRandom)), e);
    }
}

void TPlayOrder::Removed(std::int32_t index)
{
    RemoveRow(FState.History, index);
    DropRepeats(FState.History);
    RemoveRow(FState.Forward, index);
    // Looked up before RemoveRow, which erases the entry and renumbers the others. Removing 0 from
    // the round 2 0 1 at position 2 gives 1 0 at position 1, so the same picture is still next.
    const auto at = std::find(FState.Round.begin(), FState.Round.end(), index);
    if (at != FState.Round.end() &&
        static_cast<std::size_t>(at - FState.Round.begin()) < FState.RoundPosition)
        --FState.RoundPosition;
    RemoveRow(FState.Round, index);
    if (FState.Current == index)
        FState.Current = -1;
    else if (FState.Current > index)
        --FState.Current;
}

void TPlayOrder::Cleared()
{
    // The change index and the shuffle mode outlive the list; the rest of the state refers to its
    // rows and goes.
    const std::int32_t changeIndex = FState.ChangeIndex;
    const bool shuffle = FState.Shuffle;
    FState = TState{};
    FState.ChangeIndex = changeIndex;
    FState.Shuffle = shuffle;
}

void TPlayOrder::Restore(TState state, std::int32_t count)
{
    DropOutOfRange(state.History, count);
    DropRepeats(state.History);
    if (state.History.size() > HistoryLength)
        state.History.erase(state.History.begin(),
                            state.History.begin() +
                                static_cast<std::ptrdiff_t>(state.History.size() - HistoryLength));
    DropOutOfRange(state.Forward, count);
    if (state.Current < -1 || state.Current >= count)
        state.Current = -1;
    // A walk that starts outside the list starts at its first entry, as one past its end does.
    if (state.ChangeIndex < 0 || state.ChangeIndex >= count)
        state.ChangeIndex = 0;
    state.RoundPosition = std::min(state.RoundPosition, state.Round.size());
    FState = std::move(state);
    // A round left empty by the stored state is drawn by the next Upcoming or PrepareRound.
    if (FState.Shuffle && count > 0)
        FitRound(count);
}
