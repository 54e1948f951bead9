#include "utils/ExecutablePath.h"

#include <stdexcept>
#include <windows.h>

std::string ExecutablePath()
{
    // In UTF-8 a name takes up to three bytes a character, and long paths may pass MAX_PATH.
    std::string buffer(MAX_PATH, '\0');
    for (;;)
    {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            throw std::runtime_error("Cannot find the program's own path");
        if (n < buffer.size())
            return buffer.substr(0, n);
        if (buffer.size() >= 32768 * 3)
            throw std::runtime_error("The program's own path is too long");
        buffer.resize(buffer.size() * 2);
    }
}
