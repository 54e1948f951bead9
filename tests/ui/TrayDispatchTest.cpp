#include "ui/TrayDispatch.h"

#include <gtest/gtest.h>

namespace {

struct TCase
{
    std::intptr_t Message;
    bool MenuPopsUp;
    bool HasMouseDown;
    TTrayEvent Event;
    std::intptr_t Result;
};

TEST(TrayDispatch, MouseMessagesMapToEventsAndOthersAreRefused)
{
    using E = TTrayEvent;
    const TCase cases[] = {
        // The main window's icon: a menu, only OnClick.
        {0x201, true, false, E::Click, 0},
        {0x207, true, false, E::Click, 0},
        {0x204, true, false, E::PopupMenu, 0},
        {0x203, true, false, E::DblClick, 0},
        {0x206, true, false, E::DblClick, 0},
        {0x209, true, false, E::DblClick, 0},
        {0x202, true, false, E::MouseUp, 0},
        {0x205, true, false, E::MouseUp, 0},
        {0x208, true, false, E::MouseUp, 0},
        {0x200, true, false, E::MouseMove, 0},
        // Without a menu a right press is a press like the others.
        {0x204, false, false, E::Click, 0},
        // OnMouseDown takes every press from OnClick.
        {0x201, true, true, E::MouseDown, 0},
        {0x204, false, true, E::MouseDown, 0},
        {0x204, true, true, E::PopupMenu, 0},
        // Outside the mouse range nothing runs and the result is 1.
        {0x1FF, true, false, E::None, 1},
        {0x20A, true, false, E::None, 1},
        {0, false, false, E::None, 1},
        {0x401, true, false, E::None, 1},
    };
    for (const TCase& c : cases)
    {
        const TTrayDispatch d = DispatchTrayMouseMessage(c.Message, c.MenuPopsUp, c.HasMouseDown);
        EXPECT_EQ(d.Event, c.Event) << std::hex << c.Message << " menu " << c.MenuPopsUp << " down "
                                    << c.HasMouseDown;
        EXPECT_EQ(d.Result, c.Result) << std::hex << c.Message;
    }
}

} // namespace
