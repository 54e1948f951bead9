#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The platform's path separator: the one the folder routines add and look for.
constexpr char PathSeparator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

// Replaces list with the full paths (folder + separator + name) of the folder's plain files,
// hidden ones included, in the order the file system reports them; subfolders are not entered.
// On POSIX "plain" means a regular file, or a link to one; dot files are the hidden files there.
// A missing or empty folder, or an empty folder name, yields an empty list.
void ListFilesInDir(const std::string& folder, std::vector<std::string>& list);

// The names of every entry of the folder (files, folders, links; not "." or ".."), as the file
// system holds them; none for a missing folder.
std::vector<std::string> FolderEntryNames(const std::string& folder);

// Whether anything is there under the name (a link is there even when what it names is not).
bool PathExists(const std::string& path);

// add: the path with one trailing separator (unchanged when it has one); !add: the path with its
// last character removed when that is a separator (one only). Only PathSeparator() counts. An
// empty path is returned unchanged.
std::string SetTrailingBackslash(const std::string& path, bool add);

// The low 32 bits of the file's size as a signed number, 0 for a folder, -1 when not found.
std::int32_t GetFileSize(const std::string& name);

// Write probe: creates the file anew (an existing one is replaced and its contents lost), writes
// four bytes, closes and deletes it, and gives true. False when it cannot be created (read-only
// file, no access to the folder, missing folder, on Windows also held open elsewhere); nothing
// has changed then.
bool IsFileWritable(const std::string& name);

// The play test's probe: creates `path` anew (never opening a file already there, never through a
// link), writes `data`, closes and deletes it. Exists when the name is taken, Failed when the
// file cannot be created or written.
enum class TProbe
{
    Written,
    Exists,
    Failed
};
TProbe WriteProbeFile(const std::string& path, std::string_view data);

#ifdef _WIN32
// Bytes free for the calling user on the drive named by letter ("a" and "A" alike; "@" is the
// current drive), -1 when it cannot be queried (no such drive, not a drive letter). Windows only:
// POSIX has no drive letters, so portable callers use FolderFreeSpace.
std::int64_t DriveFreeSpace(char letter);
#endif

// Bytes free for the calling user on the file system that holds folder, -1 when the query fails
// (also for a missing folder). POSIX: statvfs of the folder. Windows: the drive of the folder's
// full path (DriveFreeSpace), or the share of a network path.
std::int64_t FolderFreeSpace(const std::string& folder);
