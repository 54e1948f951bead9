/*
 * Reads a whole disk file into memory up to a size limit, throwing std::runtime_error when it
 * cannot. RegularFileSize and ReadRegularFile both go through OpenRegular, which does the checks
 * and returns an open handle for a THandle to close. IsRegularFile looks at the attributes alone
 * and answers false where the others throw.
 */
#include "utils/RegularFile.h"

#include <algorithm>
#include <stdexcept>
#include <windows.h>

namespace {

[[noreturn]] void CannotOpen(DWORD error)
{
    throw std::runtime_error("Cannot open the file (error " + std::to_string(error) + ")");
}

void CheckSize(std::uint64_t size, std::uint64_t limit)
{
    if (size > limit)
        throw std::runtime_error("The file is too large (" + std::to_string(size) + " bytes)");
}

// Closes the handle when the scope ends, also by an exception. A copy would close the same handle
// a second time.
struct THandle
{
    HANDLE Handle;
    ~THandle() { CloseHandle(Handle); }
};

// Opens for reading, sharing reads only, and refuses anything but a file on a disk (pipes,
// consoles and devices answer other types).
HANDLE OpenRegular(const std::string& path, std::uint64_t* size)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        CannotOpen(GetLastError());
    // Tested before opening, since CreateFileA with these flags refuses a folder with a mere
    // access error.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        throw std::runtime_error("Cannot open the file: it is not a regular file (a folder)");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        CannotOpen(GetLastError());
    LARGE_INTEGER length{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length))
    {
        // No THandle owns the handle yet, so it is closed by hand before the throw.
        CloseHandle(file);
        throw std::runtime_error("Cannot open the file: it is not a regular file (a device)");
    }
    *size = static_cast<std::uint64_t>(length.QuadPart);
    return file;
}

} // namespace

bool IsRegularFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_DEVICE);
}

std::uint64_t RegularFileSize(const std::string& path)
{
    std::uint64_t size = 0;
    const THandle file{OpenRegular(path, &size)};
    return size;
}

std::string ReadRegularFile(const std::string& path, std::uint64_t limit)
{
    std::uint64_t size = 0;
    const THandle file{OpenRegular(path, &size)};
    // Checked before the allocation, so a file over the limit costs no memory. The open handle
    // keeps others from opening the file for writing while it is read.
    CheckSize(size, limit);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < bytes.size())
    {
        DWORD n = 0;
        // ReadFile takes a 32-bit count, so at most 1 MiB is asked for at a time; a file of 2.5
        // MiB needs at least three calls.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 20));
        if (!ReadFile(file.Handle, bytes.data() + got, ask, &n, nullptr))
            throw std::runtime_error("Cannot read the file (error " + std::to_string(GetLastError()) + ")");
        // Success with no bytes is the end of the file; the resize below then cuts off the
        // unfilled rest.
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}
