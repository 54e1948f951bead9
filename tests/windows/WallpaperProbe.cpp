// Prints the desktop wallpaper's path as the system reports it (UTF-8), for the end-to-end test;
// with "profile", as the user profile keeps it for the next login.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    wchar_t path[MAX_PATH] = {};
    if (argc > 1 && std::strcmp(argv[1], "profile") == 0)
    {
        DWORD size = sizeof path - sizeof path[0];
        if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"Wallpaper", RRF_RT_REG_SZ, nullptr,
                         path, &size) != ERROR_SUCCESS)
            return 1;
    }
    else if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0))
        return 1;
    char utf8[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%s\n", utf8);
    return 0;
}
