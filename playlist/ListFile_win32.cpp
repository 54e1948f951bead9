/*
 * Reads a list file through the Win32 file API in 64 KB pieces, gathers them in memory and parses
 * them only after the handle is closed.
 */
#include "playlist/ListFile.h"

#include <stdexcept>
#include <windows.h>

namespace {

[[noreturn]] void Fail(const std::string& path, DWORD error)
{
    throw std::runtime_error("Cannot open file \"" + path + "\" (error " + std::to_string(error) + ")");
}

} // namespace

std::vector<std::string> ReadListFile(const std::string& path)
{
    // Share for reading only while we read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail(path, GetLastError());
    std::string bytes;
    char buffer[65536];
    for (;;)
    {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr))
        {
            // Taken before CloseHandle, which may replace the thread's last error. The handle must
            // be closed here, because Fail throws.
            const DWORD error = GetLastError();
            CloseHandle(file);
            Fail(path, error);
        }
        // A successful read of zero bytes means end of file.
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    CloseHandle(file);
    return ParseListFile(bytes);
}
