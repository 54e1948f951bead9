/*
 * Adds or strips one trailing separator, judging by the path's last character alone.
 */
#include "utils/FileRoutines.h"

std::string SetTrailingBackslash(const std::string& path, bool add)
{
    if (path.empty())
        return path;
    const bool has = path.back() == PathSeparator();
    if (add)
        return has ? path : path + PathSeparator();
    return has ? path.substr(0, path.size() - 1) : path;
}
