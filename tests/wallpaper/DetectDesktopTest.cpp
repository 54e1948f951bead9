#include "wallpaper/desktop/DetectDesktop.h"

#include <gtest/gtest.h>

TEST(DetectDesktop, NamesFromXdgCurrentDesktop)
{
    struct TCase
    {
        const char* Value;
        bool SwaySocket;
        TDesktopKind Expected;
    };
    const TCase cases[] = {
        {"GNOME", false, TDesktopKind::Gnome},
        {"ubuntu:GNOME", false, TDesktopKind::Gnome},
        {"Budgie:GNOME", false, TDesktopKind::Gnome},
        {"X-Cinnamon", false, TDesktopKind::Cinnamon},
        {"MATE", false, TDesktopKind::Mate},
        {"xfce", false, TDesktopKind::Xfce},
        {"KDE", false, TDesktopKind::Plasma},
        {"sway", false, TDesktopKind::Sway},
        {"", true, TDesktopKind::Sway},
        {"LXQt", false, TDesktopKind::Unknown},
        {"", false, TDesktopKind::Unknown},
        {"GNOMEX:", false, TDesktopKind::Unknown},
        {"::KDE", false, TDesktopKind::Plasma},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectDesktop(c.Value, c.SwaySocket), c.Expected) << '"' << c.Value << '"';
}
