#include "ui/win32/TNotifyIconWin32.h"

#include "tests/windows/WineHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT OwnMessage = WM_APP + 7;
constexpr LRESULT OwnResult = 42;

// What reached the owner's own window procedure, to tell passed-on messages from eaten ones.
std::vector<UINT> gOwnerMessages;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    gOwnerMessages.push_back(message);
    if (message == OwnMessage || message == WM_USER + 2)
        return OwnResult;
    return DefWindowProcA(window, message, wParam, lParam);
}

class NotifyIcon : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &OwnerProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvaneNotifyIconTestOwner";
        RegisterClassA(&windowClass);
        FOwner = CreateWindowExA(0, windowClass.lpszClassName, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(FOwner, nullptr);
        gOwnerMessages.clear();
    }
    void TearDown() override { DestroyWindow(FOwner); }

    // Records every event of the icon by name.
    void Record(TNotifyIconWin32& icon, bool withMouseDown)
    {
        icon.OnClick = [this] { FEvents.push_back("Click"); };
        icon.OnDblClick = [this] { FEvents.push_back("DblClick"); };
        icon.OnMouseMove = [this] { FEvents.push_back("MouseMove"); };
        icon.OnMouseUp = [this] { FEvents.push_back("MouseUp"); };
        if (withMouseDown)
            icon.OnMouseDown = [this] { FEvents.push_back("MouseDown"); };
    }

    LRESULT Callback(UINT id, LPARAM mouseMessage)
    {
        return SendMessageA(FOwner, WM_USER + id, id, mouseMessage);
    }

    HWND FOwner = nullptr;
    std::vector<std::string> FEvents;
};

struct TDispatchCase
{
    LPARAM mouseMessage;
    const char* withMouseDown; // the event with every handler assigned, "" for none
    const char* clickOnly;     // the event with only OnClick assigned
    LRESULT result;
};

} // namespace

TEST_F(NotifyIcon, CallbackMouseMessagesBecomeEvents)
{
    const TDispatchCase cases[] = {
        {WM_MOUSEMOVE, "MouseMove", "", 0},
        {WM_LBUTTONDOWN, "MouseDown", "Click", 0},
        {WM_LBUTTONUP, "MouseUp", "", 0},
        {WM_LBUTTONDBLCLK, "DblClick", "", 0},
        {WM_RBUTTONDOWN, "MouseDown", "Click", 0}, // no menu: the press rule
        {WM_RBUTTONUP, "MouseUp", "", 0},
        {WM_RBUTTONDBLCLK, "DblClick", "", 0},
        {WM_MBUTTONDOWN, "MouseDown", "Click", 0},
        {WM_MBUTTONUP, "MouseUp", "", 0},
        {WM_MBUTTONDBLCLK, "DblClick", "", 0},
        {0x20A, "", "", 1},
        {0x1FF, "", "", 1},
        {WM_USER, "", "", 1},
    };
    for (const bool withMouseDown : {true, false})
    {
        TNotifyIconWin32 icon(FOwner, 1);
        ASSERT_EQ(icon.CallbackMessage(), 0x401u);
        if (withMouseDown)
            Record(icon, true);
        else
            icon.OnClick = [this] { FEvents.push_back("Click"); };
        for (const TDispatchCase& c : cases)
        {
            FEvents.clear();
            const std::string expected = withMouseDown ? c.withMouseDown : c.clickOnly;
            EXPECT_EQ(Callback(1, c.mouseMessage), c.result) << std::hex << c.mouseMessage;
            EXPECT_EQ(FEvents,
                      expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
                << std::hex << c.mouseMessage << " withMouseDown " << withMouseDown;
        }
    }
    EXPECT_EQ(std::find(gOwnerMessages.begin(), gOwnerMessages.end(), WM_USER + 1u), gOwnerMessages.end())
        << "an icon callback reached the owner's own procedure";
}

TEST_F(NotifyIcon, OtherMessagesAndOtherIconsPassToTheOwnerUnchanged)
{
    TNotifyIconWin32 first(FOwner, 1);
    Record(first, false);
    EXPECT_EQ(SendMessageA(FOwner, OwnMessage, 0, 0), OwnResult);
    EXPECT_EQ(Callback(2, WM_LBUTTONDOWN), OwnResult) << "icon 1 took icon 2's message";
    {
        TNotifyIconWin32 second(FOwner, 2);
        int secondClicks = 0;
        second.OnClick = [&] { ++secondClicks; };
        EXPECT_EQ(Callback(2, WM_LBUTTONDOWN), 0);
        EXPECT_EQ(secondClicks, 1);
        EXPECT_TRUE(FEvents.empty());
    }
    // The second hook is gone and the first still works.
    EXPECT_EQ(Callback(2, WM_LBUTTONDOWN), OwnResult);
    Callback(1, WM_LBUTTONDOWN);
    EXPECT_EQ(FEvents, std::vector<std::string>{"Click"});
}

TEST_F(NotifyIcon, RightPressOpensTheMenuAndCallsNoEvent)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Exit");
    TNotifyIconWin32 icon(FOwner, 1);
    Record(icon, true);
    icon.SetPopupMenu(menu);
    // The menu runs a modal loop: a timer inside it closes the menu again.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
    EXPECT_EQ(Callback(1, WM_RBUTTONDOWN), 0);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(FEvents.empty());
    EXPECT_NE(std::find(gOwnerMessages.begin(), gOwnerMessages.end(), WM_ENTERMENULOOP), gOwnerMessages.end())
        << "the menu did not open";

    icon.SetAutoPopup(false);
    Callback(1, WM_RBUTTONDOWN);
    EXPECT_EQ(FEvents, std::vector<std::string>{"MouseDown"});
    DestroyMenu(menu);
}

TEST_F(NotifyIcon, TipIsCutToWhatTheStructureHolds)
{
    TNotifyIconWin32 icon(FOwner, 1);
    icon.SetTip(std::string(63, 't'));
    EXPECT_EQ(icon.Tip(), std::string(63, 't'));
    icon.SetTip(std::string(70, 'u'));
    EXPECT_EQ(icon.Tip(), std::string(63, 'u'));
}

TEST_F(NotifyIcon, WithoutAnOwnerTheShellRefusesEverything)
{
    TNotifyIconWin32 icon(nullptr, 1);
    EXPECT_EQ(icon.IconId(), 0u);
    EXPECT_FALSE(icon.ShowIcon());
}

// The only test that puts an icon into the notification area, so parallel test processes never
// share the tray.
TEST_F(NotifyIcon, ShellAddsModifiesAndDeletesTheIconAndReportsAClick)
{
    if (!FindWindowA("Shell_TrayWnd", nullptr))
        GTEST_SKIP() << "no notification area (Wine without an X display)";
    TNotifyIconWin32 icon(FOwner, 1);
    icon.OnClick = [this] { FEvents.push_back("Click"); };
    icon.OnMouseUp = [this] { FEvents.push_back("MouseUp"); };
    EXPECT_FALSE(icon.Notify(NIM_MODIFY)) << "an absent icon was modified";
    ASSERT_TRUE(icon.ShowIcon());
    icon.SetTip("Click to show Orvane Wallpaper Changer");
    EXPECT_TRUE(icon.Notify(NIM_MODIFY));

    // Wine shows the icons in a tray window of its own when there is no X tray host; a real
    // click on its first slot must come back as the icon's callback.
    const bool canClick = RunningUnderWine() && HaveXDisplay() &&
                          GetFileAttributesA("/usr/bin/xdotool") != INVALID_FILE_ATTRIBUTES;
    if (canClick)
    {
        // The tray's place comes from the Windows side: searching the X windows with xdotool
        // races with the windows that parallel test processes create and destroy.
        HWND tray = nullptr;
        const ULONGLONG shown = GetTickCount64() + 10000;
        while (!((tray = FindWindowA(nullptr, "Wine System Tray")) && IsWindowVisible(tray)) &&
               GetTickCount64() < shown)
            Sleep(20);
        POINT slot{10, 10}; // the middle of the first icon's place in the tray's client area
        ASSERT_TRUE(tray && ClientToScreen(tray, &slot));
        char command[128];
        std::snprintf(command, sizeof command, "/usr/bin/xdotool mousemove %ld %ld click 1", slot.x, slot.y);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process));
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        const ULONGLONG deadline = GetTickCount64() + 20000;
        while (std::find(FEvents.begin(), FEvents.end(), "MouseUp") == FEvents.end() &&
               GetTickCount64() < deadline)
        {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
        }
        EXPECT_EQ(FEvents, (std::vector<std::string>{"Click", "MouseUp"}));
    }

    EXPECT_TRUE(icon.HideIcon());
    EXPECT_FALSE(icon.HideIcon()) << "an absent icon was deleted";
    if (!canClick)
        GTEST_SKIP() << "added, modified and deleted; no scripted click outside Wine with xdotool";
}
