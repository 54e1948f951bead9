#pragma once

#include <functional>
#include <string>

#include <windows.h>

// One icon in the Windows notification area on behalf of an owner window. The owner's messages
// are intercepted (a window subclass, undone on destruction) so that the icon's callback message,
// WM_USER + id, becomes the events below; every other message goes on unchanged. Nothing shows
// between construction and ShowIcon. Events receive no button or position, only that they
// happened; a handler may delete the icon, which this object does not touch after calling it.
class TNotifyIconWin32
{
public:
    using TNotifyEvent = std::function<void()>;

    // `id` is this icon's number among its owner's icons (1 for the first). A null owner gets
    // no hook and the id 0, and every request is refused without asking the shell.
    TNotifyIconWin32(HWND owner, UINT id);
    ~TNotifyIconWin32();
    TNotifyIconWin32(const TNotifyIconWin32&) = delete;
    TNotifyIconWin32& operator=(const TNotifyIconWin32&) = delete;

    // NIM_ADD, NIM_MODIFY or NIM_DELETE; true when the shell accepted it.
    bool Notify(DWORD message);
    bool ShowIcon() { return Notify(NIM_ADD); }
    bool HideIcon() { return Notify(NIM_DELETE); }

    // A copy of `icon` is kept; a null icon shows the system's Windows-logo icon.
    void SetIcon(HICON icon);
    HICON Icon() const { return FIcon; }
    // Tips longer than the first structure form holds are cut to 63 characters.
    void SetTip(const std::string& tip);
    const std::string& Tip() const { return FTip; }
    // Opened at the cursor on a right-button press while AutoPopup is on; not owned.
    void SetPopupMenu(HMENU menu) { FPopupMenu = menu; }
    void SetAutoPopup(bool on) { FAutoPopup = on; }

    UINT IconId() const { return FIconId; }
    UINT CallbackMessage() const { return WM_USER + FIconId; }

    TNotifyEvent OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp;

    static constexpr std::size_t MaxTipLength = 63;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR subclassId, DWORD_PTR self);
    LRESULT IconCallback(LPARAM mouseMessage);
    void Press();
    void PopupAtCursor();

    HWND FOwnerHandle;
    UINT FIconId;
    bool FHooked = false;
    std::string FTip;
    HICON FIcon = nullptr;
    HMENU FPopupMenu = nullptr;
    bool FAutoPopup = true;
};
