/*
 * Saves a file by writing the data to a new sibling file and then renaming that over the target,
 * so the target keeps its old contents until the new ones are complete. The sibling lies in the
 * target's own folder and so on the same volume, where the last step is a rename, not a copy.
 */
#include "utils/AtomicFile.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

[[noreturn]] void Fail(const std::string& path, DWORD error)
{
    throw std::runtime_error("Cannot write the file \"" + path + "\" (error " + std::to_string(error) + ")");
}

// A sibling name of this process and call alone (two programs may save the same file).
std::string SiblingOf(const std::string& path)
{
    // Atomic, so that two threads saving at once draw different numbers: the first call in process
    // 812 for a.bmp gives a.bmp.tmp~812-0.
    static std::atomic<unsigned> calls{0};
    return path + ".tmp~" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(calls++);
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view data)
{
    WriteFileAtomically(path, std::span<const std::string_view>(&data, 1), true);
}

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> parts, bool durable)
{
    const std::string sibling = SiblingOf(path);
    HANDLE file =
        CreateFileA(sibling.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail(path, GetLastError());
    for (const std::string_view data : parts)
    {
        const char* p = data.data();
        std::size_t left = data.size();
        while (left > 0)
        {
            DWORD written = 0;
            // WriteFile takes a 32-bit count, so larger data goes in pieces of at most 1 GiB: 2.5
            // GiB is asked for as 1, 1 and 0.5.
            const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
            if (!WriteFile(file, p, chunk, &written, nullptr) || written == 0)
            {
                // Read before the clean-up, whose own calls may replace the error code.
                const DWORD error = GetLastError();
                CloseHandle(file);
                DeleteFileA(sibling.c_str());
                Fail(path, error);
            }
            p += written;
            left -= written;
        }
    }
    if ((durable && !FlushFileBuffers(file)) || !CloseHandle(file))
    {
        const DWORD error = GetLastError();
        DeleteFileA(sibling.c_str());
        Fail(path, error);
    }
    if (!MoveFileExA(sibling.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0)))
    {
        const DWORD error = GetLastError();
        DeleteFileA(sibling.c_str());
        Fail(path, error);
    }
}
