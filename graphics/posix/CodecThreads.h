#pragma once

#include <algorithm>
#include <thread>

// The threads a codec decodes one picture on: half the cores, as the decode budget lets a few
// whole-picture decodes run at once, each on threads of its own.
inline int CodecThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
}
