#include "utils/AtomicFile.h"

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

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view data)
{
    const std::string sibling = path + ".tmp~";
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail(path, errno);
    // Keep the previous file's permissions where there is one.
    struct stat previous{};
    if (::stat(path.c_str(), &previous) == 0)
        (void)::fchmod(fd, previous.st_mode & 07777);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(sibling.c_str());
            Fail(path, error);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(sibling.c_str());
        Fail(path, error);
    }
    if (::rename(sibling.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(sibling.c_str());
        Fail(path, error);
    }
}
