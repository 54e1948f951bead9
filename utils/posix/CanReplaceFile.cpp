#include "utils/CanReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool CanReplaceFile(const std::string& path)
{
    // No O_TRUNC: the probe must leave the stored file as it is. O_NONBLOCK keeps a FIFO from
    // blocking the probe.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    else if (errno != ENOENT)
        return false;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // The kernel's own answer for creating an entry there, read-only mounts and ACLs included.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}
