#include "utils/TFileReader.h"

#include "utils/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

TFileReader::TFileReader(const std::string& path)
{
    // Asked before opening, as opening a device can already do something; then asked again of
    // what was opened, which cannot block (O_NONBLOCK), in case the name changed meanwhile.
    RegularFileSize(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::string("Cannot open the file: ") + std::strerror(errno));
    struct stat info
    {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        throw std::runtime_error("Cannot open the file: it is not a regular file");
    }
    FHandle = fd;
    FSize = static_cast<std::uint64_t>(info.st_size);
}

TFileReader::~TFileReader()
{
    ::close(static_cast<int>(FHandle));
}

std::size_t TFileReader::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    std::size_t done = 0;
    while (done < count)
    {
        const ssize_t n =
            ::pread(static_cast<int>(FHandle), out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}
