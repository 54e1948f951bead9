/*
 * Takes zero-filled pages from the system with VirtualAlloc and gives them back in Free.
 */
#include "utils/TZeroedPages.h"

#include <new>

#include <windows.h>

TZeroedPages::TZeroedPages(std::size_t bytes)
{
    if (bytes == 0)
        return;
    void* pages = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr)
        throw std::bad_alloc();
    FData = static_cast<std::uint8_t*>(pages);
    FSize = bytes;
}

void TZeroedPages::Free()
{
    // MEM_RELEASE frees the whole reservation and demands a size of 0.
    if (FData != nullptr)
        VirtualFree(FData, 0, MEM_RELEASE);
    FData = nullptr;
    FSize = 0;
}
