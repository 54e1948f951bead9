/*
 * Decides whether a path can be passed on as it is, and otherwise keeps a symbolic link with a
 * predictable name pointing to it. The link stays after the call, so the desktop can open it
 * later.
 */
#include "wallpaper/desktop/posix/WallpaperAlias.h"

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

std::string WallpaperAlias(const std::string& bmpPath, const std::string& desktop, std::size_t index)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
    // For user 1000, index 0 ends in "-1000.bmp" and index 2 in "-1000-2.bmp".
    const std::string alias = folder + "/orvane-wallpaper-" + std::to_string(::getuid()) +
                              (index == 0 ? std::string() : "-" + std::to_string(index)) + ".bmp";
    // The folder comes from the environment and may itself hold characters that are not plain.
    if (!IsPlainPath(alias))
        throw std::runtime_error("The wallpaper path \"" + bmpPath + "\" cannot be given to " + desktop +
                                 " safely.");
    std::string current(4096, '\0');
    const ssize_t length = ::readlink(alias.c_str(), current.data(), current.size());
    // readlink adds no terminating zero, so its length is compared first; a missing link gives -1
    // and falls through.
    if (length >= 0 && static_cast<std::size_t>(length) == bmpPath.size() &&
        current.compare(0, bmpPath.size(), bmpPath) == 0)
        return alias;
    // symlink cannot replace an existing name, but rename can, in one step: the alias is never
    // absent during a change.
    const std::string staged = alias + ".new";
    ::unlink(staged.c_str());
    if (::symlink(bmpPath.c_str(), staged.c_str()) != 0 || ::rename(staged.c_str(), alias.c_str()) != 0)
    {
        // Saved first, as the unlink may overwrite errno.
        const int error = errno;
        ::unlink(staged.c_str());
        throw std::runtime_error("Cannot make a link to the wallpaper for " + desktop + " in " + folder +
                                 ": " + std::strerror(error));
    }
    return alias;
}
