#include "playlist/ListFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(error));
}

// Closes the descriptor (which also drops the shared lock) on every path out.
struct TDescriptor
{
    int fd;
    ~TDescriptor() { ::close(fd); }
};

} // namespace

std::vector<std::string> ReadListFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(path, errno);
    const TDescriptor guard{fd};
    // A shared lock: other readers go on, cooperating writers wait until we are done.
    (void)::flock(fd, LOCK_SH | LOCK_NB);
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        Fail(path, errno);
    if (S_ISDIR(info.st_mode))
        Fail(path, EISDIR);
    std::string bytes;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(path, errno);
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return ParseListFile(bytes);
}
