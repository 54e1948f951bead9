#include "wallpaper/desktop/win32/TActiveDesktopApplier.h"

#include "wallpaper/desktop/win32/Win32ErrorText.h"

// The shell headers need this order.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shlguid.h>
// The shell declares the Active Desktop interface only after the internet header.
#include <wininet.h>
#include <shlobj.h>
// clang-format on

#include <array>
#include <stdexcept>

namespace {

// Balances its own initialisation; a thread already in another apartment is used as it is.
class TComApartment
{
public:
    TComApartment() : FInitialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComApartment()
    {
        if (FInitialised)
            CoUninitialize();
    }
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    bool FInitialised;
};

template <typename T> class TComRef
{
public:
    TComRef() = default;
    ~TComRef()
    {
        if (FPtr)
            FPtr->Release();
    }
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;
    T* operator->() const { return FPtr; }
    void** Out() { return reinterpret_cast<void**>(&FPtr); }

private:
    T* FPtr = nullptr;
};

void Check(HRESULT result, const std::string& bmpPath)
{
    if (FAILED(result))
        throw std::runtime_error("Cannot set the wallpaper \"" + bmpPath + "\" through the Active Desktop: " +
                                 Win32ErrorText(static_cast<std::uint32_t>(result)));
}

} // namespace

void TActiveDesktopApplier::Apply(const TWallpaper& wallpaper)
{
    const std::string& bmpPath = wallpaper.Path;
    // The object takes a wide path of at most MAX_PATH - 1 characters; a longer one is refused
    // rather than cut, which would name another file.
    std::array<wchar_t, MAX_PATH> path{};
    if (bmpPath.empty() || MultiByteToWideChar(CP_ACP, 0, bmpPath.data(), static_cast<int>(bmpPath.size()),
                                               path.data(), static_cast<int>(path.size() - 1)) == 0)
        throw std::runtime_error("The wallpaper path \"" + bmpPath + "\" is too long for the Active Desktop");

    TComApartment apartment;
    TComRef<IUnknown> object;
    Check(CoCreateInstance(CLSID_ActiveDesktop, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                           IID_IUnknown, object.Out()),
          bmpPath);
    TComRef<IActiveDesktop> desktop;
    Check(object->QueryInterface(IID_IActiveDesktop, desktop.Out()), bmpPath);
    Check(desktop->SetWallpaper(path.data(), 0), bmpPath);
    Check(desktop->ApplyChanges(AD_APPLY_ALL | AD_APPLY_FORCE), bmpPath);
}
