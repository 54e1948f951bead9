/*
 * Keeps one read handle open for the object's lifetime and serves reads at given offsets through
 * it.
 */
#include "utils/TFileReader.h"

#include "utils/RegularFile.h"

#include <algorithm>
#include <stdexcept>
#include <windows.h>

TFileReader::TFileReader(const std::string& path)
{
    RegularFileSize(path);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("Cannot open the file (error " + std::to_string(GetLastError()) + ")");
    LARGE_INTEGER length{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length))
    {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        CloseHandle(file);
        throw std::runtime_error("Cannot open the file: it is not a regular file (a device)");
    }
    FHandle = reinterpret_cast<std::intptr_t>(file);
    FSize = static_cast<std::uint64_t>(length.QuadPart);
}

TFileReader::~TFileReader()
{
    CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

std::size_t TFileReader::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    std::size_t done = 0;
    while (done < count)
    {
        OVERLAPPED at{};
        // The offset travels with each call, split in two halves: 0x100000005 gives Offset 5 and
        // OffsetHigh 1.
        at.Offset = static_cast<DWORD>((offset + done) & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD n = 0;
        // ReadFile counts in 32 bits, so larger requests go in steps of at most 1 GiB.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        if (!ReadFile(reinterpret_cast<HANDLE>(FHandle), out + done, want, &n, &at) || n == 0)
            break;
        done += n;
    }
    // Less than `count` means the file ended or a read failed.
    return done;
}
