/*
 * Keeps symbolic links to wallpaper files under plain names in a folder that only the current user
 * may enter. The folder is found first, the link's path is built from it and an index, and the
 * link is then made or replaced there. The folder is looked up afresh on each call, so paths and
 * indexes agree only while the environment and that folder's state stay the same.
 */
#include "wallpaper/desktop/posix/WallpaperAlias.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

bool IsPlainPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    for (const char ch : path)
    {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '/' || ch == '.' || ch == '_' || ch == '-' || ch == '+';
        if (!plain)
            return false;
    }
    return true;
}

namespace {

// Whether the folder is ours alone: a folder, not a link, of our user, that no one else may enter.
bool IsPrivateFolder(const std::string& path)
{
    // lstat judges the name itself, so a link to a private folder fails the folder test. Mode 0700
    // passes the mask, while 0750 leaves 050 and is refused.
    struct stat info
    {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// The session's runtime folder where it is private, as the XDG base directory rules ask; else a
// folder of ours in the temporary folder, made private. A name someone else took there is passed
// over for the next.
std::string PrivateFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/' && IsPrivateFolder(runtime))
        return runtime;
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") +
                             "/orvane-wallpaper-" + std::to_string(::geteuid());
    // Tries the base name, then "-1" to "-9" behind it, and gives up after ten names.
    for (int k = 0; k < 10; ++k)
    {
        const std::string folder = k == 0 ? base : base + "-" + std::to_string(k);
        ::mkdir(folder.c_str(), 0700); // or it is there already: whose it is decides
        if (IsPrivateFolder(folder))
            return folder;
    }
    throw std::runtime_error("Cannot make a private folder for the wallpaper's link in " +
                             base.substr(0, base.rfind('/')));
}

} // namespace

std::string WallpaperAliasPath(std::size_t index)
{
    return PrivateFolder() + "/orvane-wallpaper-" + std::to_string(::getuid()) +
           (index == 0 ? std::string() : "-" + std::to_string(index)) + ".bmp";
}

std::size_t WallpaperAliasIndex(const std::string& path)
{
    const std::string first = WallpaperAliasPath(1);
    // Cutting after the last dash turns ".../orvane-wallpaper-1000-1.bmp" into the prefix
    // ".../orvane-wallpaper-1000-". The link of index 0 has no such dash, so it falls through to 0
    // like a foreign path.
    const std::string prefix = first.substr(0, first.rfind('-') + 1), suffix = ".bmp";
    if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    // Nine digits fit even a 32-bit unsigned long, so stoul cannot throw.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<std::size_t>(std::stoul(digits));
}

std::string WallpaperAlias(const std::string& bmpPath, const std::string& desktop, std::size_t index)
{
    const std::string alias = WallpaperAliasPath(index);
    const std::string folder = alias.substr(0, alias.rfind('/'));
    if (!IsPlainPath(alias))
        throw std::runtime_error("The wallpaper path \"" + bmpPath + "\" cannot be given to " + desktop +
                                 " safely.");
    std::string current(4096, '\0');
    // readlink adds no terminator and returns -1 when there is no link, so the length is compared
    // before the text.
    const ssize_t length = ::readlink(alias.c_str(), current.data(), current.size());
    if (length >= 0 && static_cast<std::size_t>(length) == bmpPath.size() &&
        current.compare(0, bmpPath.size(), bmpPath) == 0)
        return alias;
    // symlink refuses an existing name, so a leftover is removed first. The rename then replaces
    // the old link in one step, and the alias is never absent in between.
    const std::string staged = alias + ".new";
    ::unlink(staged.c_str());
    if (::symlink(bmpPath.c_str(), staged.c_str()) != 0 || ::rename(staged.c_str(), alias.c_str()) != 0)
    {
        // Saved before the clean-up, whose unlink may overwrite errno.
        const int error = errno;
        ::unlink(staged.c_str());
        throw std::runtime_error("Cannot make a link to the wallpaper for " + desktop + " in " + folder +
                                 ": " + std::strerror(error));
    }
    return alias;
}
