#include "utils/FolderTree.h"

#include "utils/FileRoutines.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace {

using TIdentity = std::tuple<DWORD, DWORD, DWORD>; // volume, file index high and low

// The identity of the folder a path leads to, through any links; false where it cannot be opened.
bool FolderIdentity(const std::string& path, TIdentity& identity)
{
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}

} // namespace

std::vector<std::string> FilesInFolderTree(const std::string& folder)
{
    std::vector<std::string> files;
    std::set<TIdentity> entered;
    // What is still to be looked at, the next last: a folder's entries go on in reverse order.
    std::vector<std::string> pending{folder};
    while (!pending.empty())
    {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            files.push_back(path);
            continue;
        }
        TIdentity identity;
        if (!FolderIdentity(path, identity) || !entered.insert(identity).second)
            continue;
        std::vector<std::string> names = FolderEntryNames(path);
        std::sort(names.begin(), names.end());
        const std::string base = SetTrailingBackslash(path, true);
        for (auto it = names.rbegin(); it != names.rend(); ++it)
        {
            const DWORD entry = GetFileAttributesA((base + *it).c_str());
            if (entry != INVALID_FILE_ATTRIBUTES && !(entry & FILE_ATTRIBUTE_HIDDEN))
                pending.push_back(base + *it);
        }
    }
    return files;
}
