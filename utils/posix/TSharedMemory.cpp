/*
 * Shares a bitmap's memory through a descriptor. Create makes an anonymous file and maps it for
 * writing, Map maps a descriptor it is given, and Free undoes both the mapping and the descriptor.
 * Either way the descriptor is taken over, and is closed on failure too.
 */
#include "utils/TSharedMemory.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what, int fd)
{
    // Kept first, as close may overwrite errno.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    throw std::runtime_error(std::string(what) + ": " + std::strerror(error));
}

} // namespace

TSharedMemory TSharedMemory::Create(std::size_t size)
{
    const int fd = ::memfd_create("orvane-bitmap", MFD_CLOEXEC);
    if (fd < 0)
        Fail("Cannot make shared memory for the bitmap", fd);
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        Fail("Not enough memory for the wallpaper bitmap", fd);
    // mmap refuses a length of zero, so an empty bitmap has a null pointer and no mapping.
    void* data = size > 0 ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : nullptr;
    if (data == MAP_FAILED)
        Fail("Not enough memory for the wallpaper bitmap", fd);
    return TSharedMemory(fd, static_cast<unsigned char*>(data), size);
}

TSharedMemory TSharedMemory::Map(int fd, std::size_t size)
{
    struct stat status
    {};
    // Touching a mapped page past the end of the file raises SIGBUS, so a short file is refused
    // here.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) < size)
    {
        // A failed size or type check sets no errno for Fail to report.
        errno = EINVAL;
        Fail("A decoder's bitmap is missing or short", fd);
    }
    // Read only: the program never writes what a worker made.
    void* data = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : nullptr;
    if (data == MAP_FAILED)
        Fail("Cannot map a decoder's bitmap", fd);
    return TSharedMemory(fd, static_cast<unsigned char*>(data), size);
}

void TSharedMemory::Close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

void TSharedMemory::Free()
{
    if (FData != nullptr)
        ::munmap(FData, FSize);
    if (FFd >= 0)
        ::close(FFd);
    // Reset so that a second Free does nothing.
    FData = nullptr;
    FFd = -1;
    FSize = 0;
}
