/*
 * Returns the running program's own path; a result that fills the buffer was cut short and counts
 * as failure.
 */
#include "utils/ExecutablePath.h"

#include <stdexcept>
#include <windows.h>

std::string ExecutablePath()
{
    char buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        throw std::runtime_error("Cannot find the program's own path");
    return std::string(buffer, n);
}
