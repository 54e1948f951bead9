/*
 * Shows one tray icon through the Windows shell, on behalf of a hidden window created with the
 * object. A request stores its data and converts the best-fitting image to an icon handle; Send
 * then builds the shell structure from that stored state, so the state must be set first. The same
 * state lets the window procedure add the icon again after a taskbar restart. Mouse messages
 * travel the other way, from the shell to the hidden window and on to the callback.
 */
#include "ui/win32/TWin32NotifyArea.h"

#include <shellapi.h>

#include <cstring>
#include <string>

namespace {

const wchar_t WindowClass[] = L"OrvaneNotifyArea";

std::wstring Wide(const std::string& utf8)
{
    // The length passed leaves out the terminator, so the count does too; the wstring supplies its
    // own.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// The size the shell shows: the smallest image at least that large, else the largest.
const TIconImage* Chosen(const std::vector<TIconImage>& images)
{
    const int wanted = GetSystemMetrics(SM_CXSMICON);
    const TIconImage* best = nullptr;
    for (const TIconImage& image : images)
    {
        // ToIcon copies the whole pixel array into a bitmap of Width by Height, so an image whose
        // pixel count differs must not get through.
        if (image.Width <= 0 || image.Height <= 0 ||
            image.Argb.size() !=
                static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
            continue;
        const bool fits = image.Width >= wanted;
        // With 20 wanted and widths 16, 48, 24: 16 is taken first, 48 replaces it because 16 is
        // too small, and 24 replaces 48 as the closer fit.
        if (!best || (fits && (best->Width < wanted || image.Width < best->Width)) ||
            (!fits && best->Width < wanted && image.Width > best->Width))
            best = &image;
    }
    return best;
}

// An icon with the image's own transparency: a 32-bit colour bitmap and an empty mask.
HICON ToIcon(const TIconImage& image)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.Width;
    // A negative height makes the bitmap top-down, matching pixel rows stored from the top.
    header.bV5Height = -image.Height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    std::memcpy(bits, image.Argb.data(), image.Argb.size() * sizeof(std::uint32_t));
    HBITMAP mask = CreateBitmap(image.Width, image.Height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
    // The icon holds its own copies of both bitmaps, so these are deleted whether or not it was
    // made.
    DeleteObject(colour);
    if (mask)
        DeleteObject(mask);
    return icon;
}

} // namespace

TWin32NotifyArea::TWin32NotifyArea()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    // The class is registered once per process; a later object finds it and reuses it.
    if (!GetClassInfoW(instance, WindowClass, &windowClass))
    {
        windowClass.lpfnWndProc = &WindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = WindowClass;
        RegisterClassW(&windowClass);
    }
    // A plain hidden window, not a message-only one: only top-level windows hear that the
    // taskbar was created again.
    FWindow = CreateWindowExW(0, WindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (FWindow)
        SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
}

TWin32NotifyArea::~TWin32NotifyArea()
{
    // The icon is removed while its window still exists, since Send identifies it by window and
    // id.
    if (FShown)
        Send(NIM_DELETE);
    if (FWindow)
        DestroyWindow(FWindow);
    if (FIcon)
        DestroyIcon(FIcon);
}

bool TWin32NotifyArea::IsAvailable() const
{
    return FWindow && FindWindowW(L"Shell_TrayWnd", nullptr);
}

bool TWin32NotifyArea::Notify(TNotifyMessage message, const TNotifyIconData& data)
{
    switch (message)
    {
    case TNotifyMessage::Add:
        FData = data;
        SetIcon(data.Icon);
        // A refused add leaves the icon marked as not shown, and a later Modify then fails without
        // asking the shell.
        FShown = Send(NIM_ADD);
        return FShown;
    case TNotifyMessage::Modify:
        if (!FShown)
            return false;
        FData = data;
        SetIcon(data.Icon);
        return Send(NIM_MODIFY);
    case TNotifyMessage::Delete: {
        // Deletion uses the id stored by the last Add or Modify, not the one passed in. The shown
        // mark is cleared even if the shell refuses.
        const bool present = FShown && Send(NIM_DELETE);
        FShown = false;
        return present;
    }
    }
    return false;
}

void TWin32NotifyArea::SetIcon(const std::vector<TIconImage>& images)
{
    const TIconImage* image = Chosen(images);
    HICON icon = image ? ToIcon(*image) : nullptr;
    if (FIcon)
        DestroyIcon(FIcon);
    FIcon = icon;
}

bool TWin32NotifyArea::Send(DWORD message)
{
    if (!FWindow)
        return false;
    NOTIFYICONDATAW data;
    std::memset(&data, 0, sizeof data);
    // The first structure form: every shell takes it, and its tip holds what the data allows.
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = FWindow;
    data.uID = FData.Id;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = FData.CallbackMessage;
    // The fallback is a shared system icon; it is never stored in FIcon, which gets destroyed.
    data.hIcon = FIcon ? FIcon : LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WINLOGO));
    if ((FData.Flags & NotifyFlag::Tip) != 0)
    {
        // 63 units and the terminator fill the 64 places of this structure form's tip.
        const std::wstring tip = Wide(FData.Tip).substr(0, 63);
        data.uFlags |= NIF_TIP;
        std::memcpy(data.szTip, tip.c_str(), (tip.size() + 1) * sizeof(wchar_t));
    }
    return Shell_NotifyIconW(message, &data) != FALSE;
}

LRESULT CALLBACK TWin32NotifyArea::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<TWin32NotifyArea*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent during window creation arrive before the pointer is set and get default
    // handling.
    if (self)
    {
        if (message == self->FData.CallbackMessage && self->FData.CallbackMessage != 0 && self->FCallback)
            return self->FCallback(message, wParam, lParam);
        // A failed registration gives 0, which is also the number of WM_NULL, hence the check
        // against 0.
        if (message == self->FTaskbarCreated && self->FTaskbarCreated != 0 && self->FShown)
        {
            self->FShown = self->Send(NIM_ADD);
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
