/*
 * Lists folders, probes files and measures free space through the ANSI Windows calls, reporting
 * system errors by return value instead of by exception. FolderFreeSpace expands a name with
 * FullPath, takes the drive or the network share from it and ends in QueryFreeSpace, which
 * DriveFreeSpace also uses for a single letter. Sizes and free space are in bytes, with -1 for
 * unknown.
 */
#include "utils/FileRoutines.h"

#include <windows.h>

namespace {

std::string FullPath(const std::string& name)
{
    // Without a buffer the call returns the size needed including the terminating null; the second
    // call returns the length without it. For a four-character path that is 5, then 4, so a length
    // of at least `needed` means the path grew between the calls.
    const DWORD needed = GetFullPathNameA(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::string full(needed, '\0');
    const DWORD length = GetFullPathNameA(name.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return {};
    full.resize(length);
    return full;
}

using TGetDiskFreeSpaceExA = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// The extended call is looked up at run time: systems without it get the classic one.
std::int64_t QueryFreeSpace(const char* root)
{
    if (HMODULE kernel = GetModuleHandleA("kernel32.dll"))
    {
        if (const FARPROC proc = GetProcAddress(kernel, "GetDiskFreeSpaceExA"))
        {
            // The step through a plain function pointer type keeps compilers from warning about a
            // cast between unrelated signatures.
            const auto getEx = reinterpret_cast<TGetDiskFreeSpaceExA>(reinterpret_cast<void (*)()>(proc));
            ULARGE_INTEGER available{};
            ULARGE_INTEGER total{};
            ULARGE_INTEGER totalFree{};
            if (!getEx(root, &available, &total, &totalFree))
                return -1;
            // What the calling user may still use, which under a disk quota can be less than
            // totalFree.
            return static_cast<std::int64_t>(available.QuadPart);
        }
    }
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return -1;
    // Widened before multiplying, as the product soon passes 32 bits: 2,000,000 clusters of 8
    // sectors of 512 bytes are 8,192,000,000 bytes.
    return static_cast<std::int64_t>(freeClusters) * sectorsPerCluster * bytesPerSector;
}

} // namespace

// Gives bare names, of subfolders as well as files, and takes an empty folder name as the current
// folder. A folder that cannot be searched gives the same empty result as one with nothing in it.
std::vector<std::string> FolderEntryNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    HANDLE search =
        FindFirstFileA((SetTrailingBackslash(folder.empty() ? "." : folder, true) + "*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::string name = data.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

// True for folders as well as files; a path whose attributes cannot be read counts as missing.
bool PathExists(const std::string& path)
{
    return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Gives files only, each with the folder in front. The old contents of `list` are replaced even
// when the search fails, and an empty folder name gives an empty list, not the current folder's
// files.
void ListFilesInDir(const std::string& folder, std::vector<std::string>& list)
{
    std::vector<std::string> found;
    if (!folder.empty())
    {
        const std::string prefix = SetTrailingBackslash(folder, true);
        WIN32_FIND_DATAA data{};
        // On Windows this pattern also matches names without a dot.
        HANDLE search = FindFirstFileA((prefix + "*.*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE)
        {
            do
            {
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    found.push_back(prefix + data.cFileName);
            } while (FindNextFileA(search, &data));
            FindClose(search);
        }
    }
    list = std::move(found);
}

std::int32_t GetFileSize(const std::string& name)
{
    const std::string full = FullPath(name);
    if (full.empty())
        return -1;
    WIN32_FIND_DATAA data{};
    // The size comes from the folder's entry, so the file itself need not be opened.
    HANDLE search = FindFirstFileA(full.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    FindClose(search);
    return static_cast<std::int32_t>(data.nFileSizeLow);
}

bool IsFileWritable(const std::string& name)
{
    HANDLE file =
        CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // 1234 as a little-endian 32-bit integer; the probe only needs the write attempted.
    const unsigned char probe[4] = {0xD2, 0x04, 0x00, 0x00};
    DWORD written = 0;
    WriteFile(file, probe, sizeof probe, &written, nullptr);
    CloseHandle(file);
    DeleteFileA(name.c_str());
    return true;
}

// A file that was already there is left alone, because the deletion is reached only when this call
// created the name itself.
TProbe WriteProbeFile(const std::string& path, std::string_view data)
{
    // CREATE_NEW fails on any name already there, a link included.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS ? TProbe::Exists
                                                                                             : TProbe::Failed;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(file);
    DeleteFileA(path.c_str());
    // A short write, as on a full disk, counts as a failure even if the call itself succeeded.
    return ok && written == data.size() ? TProbe::Written : TProbe::Failed;
}

std::int64_t DriveFreeSpace(char letter)
{
    char c = letter;
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - ('a' - 'A'));
    // Drive number 0 (the character before "A") is the current drive.
    if (c == '@')
        return QueryFreeSpace(nullptr);
    const char root[] = {c, ':', '\\', '\0'};
    return QueryFreeSpace(root);
}

std::int64_t FolderFreeSpace(const std::string& folder)
{
    if (folder.empty())
        return -1;
    const std::string full = FullPath(folder);
    // Asking a missing folder's drive would answer for a folder that is not there.
    const DWORD attributes = full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return -1;
    if (full.size() >= 2 && full[1] == ':')
        return DriveFreeSpace(full[0]);
    // A network path \\server\share\...: ask the share, whose root ends after the fourth "\".
    if (full.size() > 2 && full[0] == '\\' && full[1] == '\\')
    {
        // For \\server\share\pics the search finds the backslashes at 8 and 14, and the root is
        // the first 15 characters. A path that ends at the share name gets the closing backslash
        // added, and one without a share gives -1.
        const std::size_t share = full.find('\\', 2);
        if (share == std::string::npos || share + 1 >= full.size())
            return -1;
        const std::size_t end = full.find('\\', share + 1);
        const std::string root = end == std::string::npos ? full + '\\' : full.substr(0, end + 1);
        return QueryFreeSpace(root.c_str());
    }
    return -1;
}
