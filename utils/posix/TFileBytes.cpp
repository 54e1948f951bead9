#include "utils/TFileBytes.h"

#include "utils/RegularFile.h"
#include "utils/posix/OpenRegularFile.h"

#include <sys/mman.h>
#include <unistd.h>

TFileBytes::TFileBytes(const std::string& path, std::uint64_t limit)
{
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(path, limit, size);
    // Populated at once: the cached pages are mapped in one call rather than a fault at a time.
    void* mapped = size > 0 ? ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ,
                                     MAP_PRIVATE | MAP_POPULATE, fd, 0)
                            : MAP_FAILED;
    if (mapped != MAP_FAILED)
    {
        FData = static_cast<const char*>(mapped);
        FSize = static_cast<std::size_t>(size);
    }
    else if (size > 0)
    {
        // A file system that maps nothing is read instead.
        ::close(fd);
        FRead = ReadRegularFile(path, limit);
        FData = FRead.data();
        FSize = FRead.size();
        return;
    }
    ::close(fd);
}

TFileBytes::~TFileBytes()
{
    if (FRead.empty() && FSize > 0)
        ::munmap(const_cast<char*>(FData), FSize);
}
