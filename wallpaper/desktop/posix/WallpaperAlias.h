#pragma once

#include <string>

// True for an absolute path of letters, digits and "/._-+" only: no quoting, expansion or text
// encoding can change what it names.
bool IsPlainPath(const std::string& path);

// A symbolic link to the wallpaper under a plain name in the user's runtime folder, for a desktop
// that cannot be given the path itself (a name that is not UTF-8, or one its commands would
// misread). Made again only when it points elsewhere; `index` tells the links of several files
// apart (0: the plain name). Throws std::runtime_error naming `desktop`.
std::string WallpaperAlias(const std::string& bmpPath, const std::string& desktop, std::size_t index = 0);

// Where the link of that index is (no link is made), and the index of such a link's path (0 for
// any other path).
std::string WallpaperAliasPath(std::size_t index);
std::size_t WallpaperAliasIndex(const std::string& path);
