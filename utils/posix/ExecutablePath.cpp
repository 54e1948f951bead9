/*
 * Reads the running program's path from Linux's /proc/self/exe link.
 */
#include "utils/ExecutablePath.h"

#include <climits>
#include <stdexcept>
#include <unistd.h>

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path silently, so a completely filled buffer counts as failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer)
        throw std::runtime_error("Cannot find the program's own path");
    return std::string(buffer, static_cast<std::size_t>(n));
}
