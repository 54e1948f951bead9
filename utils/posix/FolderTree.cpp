/*
 * Lists the regular files of a tree depth first, keeping a stack of paths instead of recursing;
 * links are followed, and a path that cannot be examined is skipped.
 */
#include "utils/FolderTree.h"

#include "utils/FileRoutines.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

std::vector<std::string> FilesInFolderTree(const std::string& folder)
{
    std::vector<std::string> files;
    std::set<std::pair<dev_t, ino_t>> entered;
    // What is still to be looked at, the next last: a folder's entries go on in reverse order.
    std::vector<std::string> pending{folder};
    while (!pending.empty())
    {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        struct stat status
        {};
        if (path.empty() || stat(path.c_str(), &status) != 0) // follows links
            continue;
        if (S_ISREG(status.st_mode))
        {
            files.push_back(path);
            continue;
        }
        // A folder is known by its device and inode, so one reached again, say through a link to
        // its own parent, is not entered twice and the walk ends.
        if (!S_ISDIR(status.st_mode) || !entered.insert({status.st_dev, status.st_ino}).second)
            continue;
        std::vector<std::string> names = FolderEntryNames(path);
        std::sort(names.begin(), names.end());
        const std::string base = SetTrailingBackslash(path, true);
        // Names with a leading dot are left out, but `folder` itself may have one.
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            if (it->front() != '.')
                pending.push_back(base + *it);
    }
    return files;
}
