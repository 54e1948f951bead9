#pragma once

#include "ui/TNotifyArea.h"

#include <windows.h>

// The notification area through the shell's own call. The icon's messages reach a hidden window
// of ours and go to the callback as they come; when the shell starts again (its taskbar is
// created anew) a shown icon is added again.
class TWin32NotifyArea final : public TNotifyArea
{
public:
    TWin32NotifyArea();
    ~TWin32NotifyArea() override;
    TWin32NotifyArea(const TWin32NotifyArea&) = delete;
    TWin32NotifyArea& operator=(const TWin32NotifyArea&) = delete;

    bool IsAvailable() const override;
    bool Notify(TNotifyMessage message, const TNotifyIconData& data) override;
    void SetCallback(TCallback callback) override { FCallback = std::move(callback); }
    // The shell opens no menu by itself: the icon's owner opens it on the right button's message.
    void SetMenu(QMenu*) override {}

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Send(DWORD message);
    void SetIcon(const std::vector<TIconImage>& images);

    HWND FWindow = nullptr;
    UINT FTaskbarCreated = 0;
    HICON FIcon = nullptr;
    TNotifyIconData FData;
    bool FShown = false;
    TCallback FCallback;
};
