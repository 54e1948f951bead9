/*
 * Checks, opens and reads regular files under a size limit. IsRegularFile answers false on
 * failure, while the other functions throw std::runtime_error. ReadRegularFile gets its descriptor
 * and the expected size from OpenRegularFile, then counts the bytes it really reads against the
 * limit, since the file may change in between.
 */
#include "utils/RegularFile.h"

#include "utils/posix/OpenRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void CannotOpen(int error)
{
    throw std::runtime_error(std::string("Cannot open the file: ") + std::strerror(error));
}

void CheckRegular(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return;
    const char* kind = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                       : S_ISSOCK(info.st_mode)                         ? "a socket"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "not a file";
    throw std::runtime_error(std::string("Cannot open the file: it is not a regular file (") + kind + ")");
}

void CheckSize(std::uint64_t size, std::uint64_t limit)
{
    if (size > limit)
        throw std::runtime_error("The file is too large (" + std::to_string(size) + " bytes)");
}

// Closes the descriptor at the end of the scope, also when a check throws; -1 means there is
// nothing to close.
struct TDescriptor
{
    int Fd;
    ~TDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

} // namespace

bool IsRegularFile(const std::string& path)
{
    struct stat info
    {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t RegularFileSize(const std::string& path)
{
    struct stat info
    {};
    if (::stat(path.c_str(), &info) != 0)
        CannotOpen(errno);
    CheckRegular(info);
    return static_cast<std::uint64_t>(info.st_size);
}

int OpenRegularFile(const std::string& path, std::uint64_t limit, std::uint64_t& size)
{
    // Asked before opening, as opening a device can already do something; then asked again of
    // what was opened, which cannot block (O_NONBLOCK), in case the name changed meanwhile.
    CheckSize(RegularFileSize(path), limit);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        CannotOpen(errno);
    TDescriptor guard{fd};
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        CannotOpen(errno);
    CheckRegular(info);
    CheckSize(static_cast<std::uint64_t>(info.st_size), limit);
    // A shared lock: other readers go on, cooperating writers wait until we are done.
    (void)::flock(fd, LOCK_SH | LOCK_NB);
    size = static_cast<std::uint64_t>(info.st_size);
    // From here on the descriptor is the caller's, so the guard must let go of it.
    guard.Fd = -1;
    return fd;
}

std::string ReadRegularFile(const std::string& path, std::uint64_t limit)
{
    std::uint64_t size = 0;
    const TDescriptor guard{OpenRegularFile(path, limit, size)};
    const int fd = guard.Fd;
    // One byte more than the size, so that a file that grew since is noticed.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t got = 0;
    for (;;)
    {
        // A full buffer means more came than the size promised. It must grow before the next read,
        // as a read into no room returns 0 and would pass for the end of the file.
        if (got == bytes.size())
        {
            CheckSize(got, limit);
            // With a limit of 1000 and a file that grew from 100 bytes, the full 101 bytes become
            // min(1001, 65687) = 1001: one byte past the limit is enough for CheckSize to refuse
            // the file.
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, got + 65536 + got / 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::runtime_error(std::string("Cannot read the file: ") + std::strerror(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    CheckSize(got, limit);
    // Cuts off the spare byte, or more if the file shrank.
    bytes.resize(got);
    return bytes;
}
