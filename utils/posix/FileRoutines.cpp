/*
 * Implements the folder and file queries with POSIX calls. Failures come back as empty lists,
 * false, -1 or a probe result, never as exceptions raised for a failed system call. Directory
 * handles are closed by their owning pointer on every way out. The two write probes differ in what
 * they do to a file already there: one empties and deletes it, the other refuses to open it.
 */
#include "utils/FileRoutines.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

struct TDirCloser
{
    void operator()(DIR* d) const { ::closedir(d); }
};

// Follows links: a link to a regular file is listed like the file, as the Windows listing does.
bool IsRegularFile(const std::string& path, unsigned char type)
{
    // The type from the directory entry spares a stat call for each ordinary file. Links need one
    // to see their target, and some file systems report no type at all.
    if (type == DT_REG)
        return true;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return false;
    struct stat st
    {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void ListFilesInDir(const std::string& folder, std::vector<std::string>& list)
{
    std::vector<std::string> found;
    if (!folder.empty())
    {
        const std::unique_ptr<DIR, TDirCloser> dir(::opendir(folder.c_str()));
        if (dir)
        {
            const std::string prefix = SetTrailingBackslash(folder, true);
            while (const dirent* entry = ::readdir(dir.get()))
            {
                std::string path = prefix + entry->d_name;
                if (IsRegularFile(path, entry->d_type))
                    found.push_back(std::move(path));
            }
        }
    }
    // Assigned last, so the old contents are dropped even when the folder cannot be opened, and
    // folder may refer to an element of list.
    list = std::move(found);
}

std::vector<std::string> FolderEntryNames(const std::string& folder)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, TDirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

bool PathExists(const std::string& path)
{
    struct stat st
    {};
    // lstat looks at the link itself, so a dangling link still counts as present.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

std::int32_t GetFileSize(const std::string& name)
{
    struct stat st
    {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0)
        return -1;
    if (S_ISDIR(st.st_mode))
        return 0;
    // Sizes from 2 GiB up wrap: 3 GiB gives -1073741824, and 5 GiB gives 1073741824.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size)));
}

bool IsFileWritable(const std::string& name)
{
    // O_TRUNC empties an existing file as soon as the open succeeds, so callers must not probe a
    // file they want to keep.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // 1234 as a little-endian 32-bit integer; the probe only needs the write attempted.
    const unsigned char probe[4] = {0xD2, 0x04, 0x00, 0x00};
    (void)!::write(fd, probe, sizeof probe);
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

TProbe WriteProbeFile(const std::string& path, std::string_view data)
{
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    // O_EXCL makes the open fail on a taken name, so the write and the unlink below are reached
    // only after this call created the file.
    if (fd < 0)
        return errno == EEXIST ? TProbe::Exists : TProbe::Failed;
    bool written = true;
    for (std::size_t done = 0; written && done < data.size();)
    {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A short write advances by what was taken and the loop continues; a result of zero counts
        // as failure, which also ends the loop.
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // close stands first so that it runs even after a failed write; an error it reports also turns
    // the result into Failed.
    written = ::close(fd) == 0 && written;
    ::unlink(path.c_str());
    return written ? TProbe::Written : TProbe::Failed;
}

std::int64_t FolderFreeSpace(const std::string& folder)
{
    struct statvfs fs
    {};
    if (folder.empty() || ::statvfs(folder.c_str(), &fs) != 0)
        return -1;
    // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize: 1000
    // blocks of 4096 give 4096000 bytes.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize);
}
