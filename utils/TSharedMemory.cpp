/*
 * Moves a block's descriptor, mapping and size together, leaving -1, null and 0 behind so that one
 * object alone releases them.
 */
#include "utils/TSharedMemory.h"

#include <utility>

TSharedMemory::TSharedMemory(TSharedMemory&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)), FData(std::exchange(other.FData, nullptr)),
      FSize(std::exchange(other.FSize, 0))
{}

TSharedMemory& TSharedMemory::operator=(TSharedMemory&& other) noexcept
{
    if (this != &other)
    {
        // The block held until now goes first, or it would leak.
        Free();
        FFd = std::exchange(other.FFd, -1);
        FData = std::exchange(other.FData, nullptr);
        FSize = std::exchange(other.FSize, 0);
    }
    return *this;
}

TSharedMemory::~TSharedMemory()
{
    Free();
}
