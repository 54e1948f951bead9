#include "ui/win32/TNotifyIconWin32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>

// The first structure form is what every shell accepts; its size follows the pointer width.
static_assert(NOTIFYICONDATAA_V1_SIZE == (sizeof(void*) == 8 ? 104 : 88));

namespace {

void ProcessPendingMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Fire(const TNotifyIconWin32::TNotifyEvent& event)
{
    if (event)
        event();
}

} // namespace

TNotifyIconWin32::TNotifyIconWin32(HWND owner, UINT id) : FOwnerHandle(owner), FIconId(owner ? id : 0)
{
    // The subclass id keeps several icons on one window apart and lets each be removed alone.
    if (FOwnerHandle)
        FHooked = SetWindowSubclass(FOwnerHandle, &SubclassProc, FIconId, reinterpret_cast<DWORD_PTR>(this));
}

TNotifyIconWin32::~TNotifyIconWin32()
{
    Notify(NIM_DELETE);
    if (FIcon)
        DestroyIcon(FIcon);
    if (FHooked)
        RemoveWindowSubclass(FOwnerHandle, &SubclassProc, FIconId);
}

bool TNotifyIconWin32::Notify(DWORD message)
{
    // Some shells take an icon without a window, which could then never be clicked or removed.
    if (!FOwnerHandle)
        return false;
    NOTIFYICONDATAA data;
    std::memset(&data, 0, sizeof data);
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = FOwnerHandle;
    data.uID = FIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = CallbackMessage();
    data.hIcon = FIcon ? FIcon : LoadIconA(nullptr, IDI_WINLOGO);
    if (!FTip.empty())
    {
        data.uFlags |= NIF_TIP;
        std::memcpy(data.szTip, FTip.c_str(), FTip.size() + 1);
    }
    return Shell_NotifyIconA(message, &data) != FALSE;
}

void TNotifyIconWin32::SetIcon(HICON icon)
{
    HICON copy = icon ? CopyIcon(icon) : nullptr;
    if (FIcon)
        DestroyIcon(FIcon);
    FIcon = copy;
    Notify(NIM_MODIFY);
}

void TNotifyIconWin32::SetTip(const std::string& tip)
{
    FTip = tip.substr(0, MaxTipLength);
    Notify(NIM_MODIFY);
}

LRESULT CALLBACK TNotifyIconWin32::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                UINT_PTR, DWORD_PTR self)
{
    auto* icon = reinterpret_cast<TNotifyIconWin32*>(self);
    if (message == icon->CallbackMessage())
        return icon->IconCallback(lParam);
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT TNotifyIconWin32::IconCallback(LPARAM mouseMessage)
{
    switch (mouseMessage)
    {
    case WM_MOUSEMOVE:
        Fire(OnMouseMove);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        Press();
        return 0;
    case WM_RBUTTONDOWN:
        if (FPopupMenu && FAutoPopup)
            PopupAtCursor();
        else
            Press();
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Fire(OnMouseUp);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        Fire(OnDblClick);
        return 0;
    default:
        return 1;
    }
}

void TNotifyIconWin32::Press()
{
    // A press handler replaces the click: the click fires on the press, not the release.
    if (OnMouseDown)
        OnMouseDown();
    else
        Fire(OnClick);
}

void TNotifyIconWin32::PopupAtCursor()
{
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(FOwnerHandle);
    ProcessPendingMessages();
    POINT cursor{};
    GetCursorPos(&cursor);
    TrackPopupMenu(FPopupMenu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, FOwnerHandle, nullptr);
    ProcessPendingMessages();
}
