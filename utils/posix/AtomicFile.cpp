#include "utils/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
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

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a link may be followed, by the kernel's rule for protected links: in a folder that
// everyone may write and only owners may delete from (a shared temporary folder), only a link of
// ours or of the folder's owner. Another user's link there would make us write their target.
bool MayFollow(const std::string& link, const struct stat& info)
{
    struct stat folder
    {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid;
}

// The file a save replaces: the end of a chain of links, so that a link stays a link and its
// target gets the new contents. A relative link is read from the link's own folder.
std::string ResolveLinks(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info
        {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        if (!MayFollow(current, info))
            throw std::runtime_error("Cannot write the file \"" + path + "\": \"" + current +
                                     "\" is a link another user made in a shared folder");
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            Fail(path, length < 0 ? errno : ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        if (target.empty() || target[0] != '/')
            target = FolderOf(current) + "/" + target;
        current = std::move(target);
    }
    Fail(path, ELOOP);
}

struct TDirCloser
{
    void operator()(DIR* d) const { ::closedir(d); }
};

// The process id in a sibling's name ("name.tmp~PID-N"), or 0 when the name is not one.
pid_t SiblingProcess(const std::string& name)
{
    const std::size_t mark = name.rfind(".tmp~");
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::size_t dash = name.find('-', mark + 5);
    if (dash == std::string::npos || dash == mark + 5 || dash + 1 == name.size())
        return 0;
    for (std::size_t k = mark + 5; k < name.size(); ++k)
        if (k != dash && (name[k] < '0' || name[k] > '9'))
            return 0;
    if (dash - (mark + 5) > 9)
        return 0;
    return static_cast<pid_t>(std::stol(name.substr(mark + 5, dash - mark - 5)));
}

// Siblings left by saves that were killed: their process is gone, so nobody writes them any more.
void RemoveStaleSiblings(const std::string& folder)
{
    const std::unique_ptr<DIR, TDirCloser> dir(::opendir(folder.c_str()));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        const pid_t owner = SiblingProcess(name);
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = folder + "/" + name;
        struct stat info
        {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.c_str());
    }
}

// Makes the rename itself durable.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void WriteFileAtomically(const std::string& name, std::string_view data)
{
    WriteFileAtomically(name, std::span<const std::string_view>(&data, 1), true);
}

void WriteFileAtomically(const std::string& name, std::span<const std::string_view> parts, bool durable)
{
    const std::string path = ResolveLinks(name);
    RemoveStaleSiblings(FolderOf(path));
    const std::string sibling = SiblingOf(path);
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail(name, errno);
    // Keep the previous file's permissions where there is one, but never its setuid, setgid
    // or sticky bits: a picture or a list is no program.
    struct stat previous
    {};
    if (::stat(path.c_str(), &previous) == 0)
        (void)::fchmod(fd, previous.st_mode & 0777);
    for (const std::string_view data : parts)
    {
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
                Fail(name, error);
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if ((durable && ::fsync(fd) != 0) || ::close(fd) != 0)
    {
        const int error = errno;
        ::unlink(sibling.c_str());
        Fail(name, error);
    }
    if (::rename(sibling.c_str(), path.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(sibling.c_str());
        Fail(name, error);
    }
    if (durable)
        SyncFolderOf(path);
}
