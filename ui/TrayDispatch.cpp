/*
 * Maps one raw mouse message of a tray icon to an event and a result value, firing nothing itself
 * and keeping no state between calls.
 */
#include "ui/TrayDispatch.h"

TTrayDispatch DispatchTrayMouseMessage(std::intptr_t mouseMessage, bool menuPopsUp, bool hasMouseDown)
{
    const TTrayEvent press = hasMouseDown ? TTrayEvent::MouseDown : TTrayEvent::Click;
    switch (mouseMessage)
    {
    case TrayMouse::MouseMove:
        return {TTrayEvent::MouseMove, 0};
    case TrayMouse::LButtonDown:
    case TrayMouse::MButtonDown:
        return {press, 0};
    case TrayMouse::RButtonDown:
        return {menuPopsUp ? TTrayEvent::PopupMenu : press, 0};
    case TrayMouse::LButtonUp:
    case TrayMouse::RButtonUp:
    case TrayMouse::MButtonUp:
        return {TTrayEvent::MouseUp, 0};
    case TrayMouse::LButtonDblClk:
    case TrayMouse::RButtonDblClk:
    case TrayMouse::MButtonDblClk:
        return {TTrayEvent::DblClick, 0};
    default:
        // Unlisted values, such as 0, give None with 1, so they stay distinguishable from mouse
        // moves.
        return {TTrayEvent::None, 1};
    }
}
