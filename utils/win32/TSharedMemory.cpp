#include "utils/TSharedMemory.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include <windows.h>

// A section of the paging file; the int the block keeps is its handle's value, which Windows
// keeps within 32 bits so that processes of either width can share it.

namespace {

HANDLE AsHandle(int value)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value));
}

[[noreturn]] void Fail(const char* what, HANDLE section)
{
    const DWORD error = GetLastError();
    if (section != nullptr)
        CloseHandle(section);
    throw std::runtime_error(std::string(what) + " (error " + std::to_string(error) + ")");
}

} // namespace

TSharedMemory TSharedMemory::Create(std::size_t size)
{
    // A section cannot be empty: an empty block still has one byte behind it.
    const auto bytes = static_cast<std::uint64_t>(size > 0 ? size : 1);
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                        static_cast<DWORD>(bytes >> 32), static_cast<DWORD>(bytes), nullptr);
    if (section == nullptr)
        Fail("Not enough memory for the wallpaper bitmap", nullptr);
    void* data = size > 0 ? MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, size) : nullptr;
    if (size > 0 && data == nullptr)
        Fail("Not enough memory for the wallpaper bitmap", section);
    return TSharedMemory(static_cast<int>(reinterpret_cast<std::intptr_t>(section)),
                         static_cast<unsigned char*>(data), size);
}

TSharedMemory TSharedMemory::Map(int fd, std::size_t size)
{
    HANDLE section = AsHandle(fd);
    if (fd < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        Fail("A decoder's bitmap is missing or short", nullptr);
    }
    // Read only: the program never writes what a worker made. A view past the section's end is
    // refused, so a short block never maps.
    void* data = MapViewOfFile(section, FILE_MAP_READ, 0, 0, size > 0 ? size : 1);
    if (data == nullptr)
        Fail("A decoder's bitmap is missing or short", section);
    if (size == 0)
    {
        UnmapViewOfFile(data);
        data = nullptr;
    }
    return TSharedMemory(fd, static_cast<unsigned char*>(data), size);
}

void TSharedMemory::Close(int fd)
{
    if (fd >= 0)
        CloseHandle(AsHandle(fd));
}

void TSharedMemory::Free()
{
    if (FData != nullptr)
        UnmapViewOfFile(FData);
    Close(FFd);
    FData = nullptr;
    FFd = -1;
    FSize = 0;
}
