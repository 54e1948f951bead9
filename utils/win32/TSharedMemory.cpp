#include "utils/TSharedMemory.h"

#include <stdexcept>

// Windows runs no decoder workers yet, so nothing is shared with one.

TSharedMemory TSharedMemory::Create(std::size_t)
{
    throw std::runtime_error("This system shares no memory with decoder processes");
}

TSharedMemory TSharedMemory::Map(int, std::size_t)
{
    throw std::runtime_error("This system shares no memory with decoder processes");
}

void TSharedMemory::Close(int) {}

void TSharedMemory::Free() {}
