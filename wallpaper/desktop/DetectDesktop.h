#pragma once

#include <string_view>

enum class TDesktopKind
{
    Unknown,
    Gnome, // also Budgie, Unity, Pantheon: they share org.gnome.desktop.background
    Cinnamon,
    Mate,
    Xfce,
    Plasma,
    Sway,
};

// The desktop named by XDG_CURRENT_DESKTOP (a ":"-separated list, most specific first, matched
// without regard to case); sway sets none but exports SWAYSOCK.
TDesktopKind DetectDesktop(std::string_view xdgCurrentDesktop, bool haveSwaySocket);
