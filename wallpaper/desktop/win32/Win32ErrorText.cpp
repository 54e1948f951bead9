/*
 * Looks up a code's system message and tidies it for use inside a longer error line.
 */
#include "wallpaper/desktop/win32/Win32ErrorText.h"

#include <windows.h>

#include <cstdio>

std::string Win32ErrorText(std::uint32_t code)
{
    char* raw = nullptr;
    // The system allocates this buffer, hence LocalFree once the text is copied.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPSTR>(&raw), 0, nullptr);
    std::string text(raw ? raw : "", raw ? length : 0);
    LocalFree(raw);
    // "Access is denied.\r\n" for code 5 becomes "Access is denied (0x00000005)".
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    return text.empty() ? std::string("error ") + hex : text + " (" + hex + ")";
}
