#include "utils/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw std::runtime_error("Cannot write the file \"" + path + "\": " + std::strerror(error));
}

// A sibling name of this process and call alone: two programs (there is no single-instance
// guard) or two threads saving the same file never write into each other's sibling.
std::string SiblingOf(const std::string& path)
{
    static std::atomic<unsigned> calls{0};
    return path + ".tmp~" + std::to_string(::getpid()) + "-" + std::to_string(calls++);
}

// Makes the rename itself durable.
void SyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view data)
{
    const std::string sibling = SiblingOf(path);
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail(path, errno);
    // Keep the previous file's permissions where there is one.
    struct stat previous
    {};
    if (::stat(path.c_str(), &previous) == 0)
        (void)::fchmod(fd, previous.st_mode & 07777);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0)
    {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(sibling.c_str());
            Fail(path, error);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        const int error = errno;
        ::unlink(sibling.c_str());
        Fail(path, error);
    }
    if (::rename(sibling.c_str(), path.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(sibling.c_str());
        Fail(path, error);
    }
    SyncFolderOf(path);
}
