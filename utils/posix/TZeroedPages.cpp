/*
 * Takes zero-filled memory from the kernel as a private anonymous mapping and returns it with
 * munmap, which needs FSize as well as FData.
 */
#include "utils/TZeroedPages.h"

#include <new>

#include <sys/mman.h>

TZeroedPages::TZeroedPages(std::size_t bytes)
{
    if (bytes == 0)
        return;
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    FData = static_cast<std::uint8_t*>(pages);
    FSize = bytes;
}

void TZeroedPages::Free()
{
    if (FData != nullptr)
        munmap(FData, FSize);
    FData = nullptr;
    FSize = 0;
}
