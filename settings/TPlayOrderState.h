#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Everything that makes a play order's position, as the state file keeps it: the playback walks
// it, the state file stores it.
struct TPlayOrderState
{
    std::int32_t ChangeIndex = 0;
    std::int32_t Current = -1; // the entry on the desktop now, -1 for none
    bool Shuffle = false;
    std::vector<std::int32_t> Round; // the round's whole order
    std::size_t RoundPosition = 0;   // how many of it have been shown
    std::vector<std::int32_t> History;
    std::vector<std::int32_t> Forward; // last element first
};
