#include "utils/CanReplaceFile.h"

#include <windows.h>

bool CanReplaceFile(const std::string& path)
{
    // Asked first and on its own: CreateFileA would refuse such a file as well, but Wine run by
    // root maps the attribute to file modes that root ignores.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    // Write and delete access together succeed only when no other program holds the file in a
    // way that would stop it being replaced; OPEN_EXISTING leaves its contents alone.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND)
        return false;

    // Folder attributes say nothing about the right to create files: try it with a probe the
    // system removes when it is closed.
    const std::string probe = path + ".probe-" + std::to_string(GetCurrentProcessId()) + "~";
    HANDLE created = CreateFileA(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(created);
    return true;
}
