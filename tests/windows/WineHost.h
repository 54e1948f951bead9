#pragma once

#include <windows.h>

#include <cstdlib>

// Under Wine a few shell objects are stubs and Unix programs can be started; the tests that
// depend on that ask here.
inline bool RunningUnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The X display Wine draws on, when there is one.
inline bool HaveXDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}
