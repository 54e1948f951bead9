#pragma once

#include <cstdint>

// The mouse messages a notification icon reports through its callback (the callback's LParam).
namespace TrayMouse {
constexpr std::intptr_t MouseMove = 0x200;
constexpr std::intptr_t LButtonDown = 0x201;
constexpr std::intptr_t LButtonUp = 0x202;
constexpr std::intptr_t LButtonDblClk = 0x203;
constexpr std::intptr_t RButtonDown = 0x204;
constexpr std::intptr_t RButtonUp = 0x205;
constexpr std::intptr_t RButtonDblClk = 0x206;
constexpr std::intptr_t MButtonDown = 0x207;
constexpr std::intptr_t MButtonUp = 0x208;
constexpr std::intptr_t MButtonDblClk = 0x209;
} // namespace TrayMouse

// The window message number at which a window's own messages start; an icon's callback is this + its id.
constexpr std::uint32_t TrayUserMessage = 0x400;

enum class TTrayEvent
{
    None,
    MouseMove,
    MouseDown,
    Click,
    MouseUp,
    DblClick,
    PopupMenu
};

struct TTrayDispatch
{
    TTrayEvent Event;
    std::intptr_t Result; // 0 for a mouse message, 1 for anything else
};

// What one mouse message of the icon does. A press runs OnMouseDown when there is one, else
// OnClick; a right press opens the menu instead when the icon has one that pops up by itself.
TTrayDispatch DispatchTrayMouseMessage(std::intptr_t mouseMessage, bool menuPopsUp, bool hasMouseDown);
