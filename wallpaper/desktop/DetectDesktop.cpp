/*
 * Works out whose wallpaper setting a change uses, from the session's environment first and from
 * two probes after that. ChooseWallpaperDesktop takes the first answer in a fixed order: a known
 * desktop name or sway's socket, the layer shell on Wayland, the owner of a desktop window on X,
 * and last the bare X root window in classic mode. Where none of them applies, it raises an error
 * that tells what was found.
 */
#include "wallpaper/desktop/DetectDesktop.h"

#include "utils/SameText.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace {
// Names are compared whole, so a variant such as GNOME-Classic needs its own row. The count in the
// type has to grow with the table, or an added row does not compile.
constexpr std::array<std::pair<std::string_view, TDesktopKind>, 14> KnownNames{{
    {"GNOME", TDesktopKind::Gnome},
    {"GNOME-Classic", TDesktopKind::Gnome},
    {"GNOME-Flashback", TDesktopKind::Gnome},
    {"Budgie", TDesktopKind::Budgie},
    {"Unity", TDesktopKind::Gnome},
    {"Pantheon", TDesktopKind::Gnome},
    {"X-Cinnamon", TDesktopKind::Cinnamon},
    {"Cinnamon", TDesktopKind::Cinnamon},
    {"MATE", TDesktopKind::Mate},
    {"XFCE", TDesktopKind::Xfce},
    {"KDE", TDesktopKind::Plasma},
    {"sway", TDesktopKind::Sway},
    {"LXQt", TDesktopKind::Lxqt},
    {"LXDE", TDesktopKind::Lxde},
}};

// The classes of the desktop windows that xfdesktop, caja, plasmashell, pcmanfm-qt and pcmanfm
// show.
constexpr std::array<std::pair<std::string_view, TDesktopKind>, 5> DesktopWindowClasses{{
    {"Xfdesktop", TDesktopKind::Xfce},
    {"Caja", TDesktopKind::Mate},
    {"plasmashell", TDesktopKind::Plasma},
    {"pcmanfm-qt", TDesktopKind::Lxqt},
    {"Pcmanfm", TDesktopKind::Lxde},
}};

// A variable set to an empty string is reported as not set, too.
std::string Described(const char* variable, const std::string& value)
{
    return std::string(variable) + (value.empty() ? " is not set" : " is \"" + value + "\"");
}

std::string WhatWasFound(const TSessionFacts& session)
{
    return Described("XDG_CURRENT_DESKTOP", session.CurrentDesktop) + ", " +
           Described("XDG_SESSION_TYPE", session.SessionType);
}
} // namespace

// The order of the list decides, not that of the table: "Budgie:GNOME" gives Budgie, while
// "ubuntu:GNOME" passes over the unknown first name and gives Gnome. The socket counts only when
// no name matched.
TDesktopKind DetectDesktop(std::string_view xdgCurrentDesktop, bool haveSwaySocket)
{
    std::string_view rest = xdgCurrentDesktop;
    while (!rest.empty())
    {
        const auto colon = rest.find(':');
        const std::string_view name = rest.substr(0, colon);
        // Without a further colon the rest becomes empty and ends the loop; a trailing colon ends
        // it too, as substr at the very end gives an empty view.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        for (const auto& [known, kind] : KnownNames)
            if (SameText(name, known))
                return kind;
    }
    return haveSwaySocket ? TDesktopKind::Sway : TDesktopKind::Unknown;
}

TDesktopKind DesktopOfWindowClass(std::string_view windowClass)
{
    for (const auto& [known, kind] : DesktopWindowClasses)
        if (SameText(windowClass, known))
            return kind;
    return TDesktopKind::Unknown;
}

std::optional<TDesktopKind> ChooseWallpaperDesktop(const TSessionFacts& session, bool changeOldFashioned,
                                                   const TDesktopWindowProbe& desktopWindowClass,
                                                   const TWaylandGlobalsProbe& waylandGlobals)
{
    // Holds in both modes. Sway is settled here, so it gets its own setting and not the layer
    // shell.
    if (const TDesktopKind named = DetectDesktop(session.CurrentDesktop, session.SwaySocket);
        named != TDesktopKind::Unknown)
        return named;

    // Either sign of Wayland is enough. This branch returns or raises in every case, so the window
    // probe and the classic mode play no part in a Wayland session.
    if (session.WaylandDisplay || SameText(session.SessionType, "wayland"))
    {
        const std::optional<std::vector<std::string>> globals = waylandGlobals();
        if (globals && std::find(globals->begin(), globals->end(), LayerShellInterface) != globals->end())
            return TDesktopKind::LayerShell;
        const std::string unknown = "The wallpaper cannot be set: this Wayland session runs no desktop whose "
                                    "wallpaper setting is known (" +
                                    WhatWasFound(session) + ")";
        // No list means that no compositor was reached; an empty list means that one answered and
        // offers nothing, which the message further down reports.
        if (!globals)
            throw std::runtime_error(unknown + ", and no Wayland compositor answers at WAYLAND_DISPLAY" +
                                     (session.WaylandDisplay ? "" : " (it is not set)") + ".");
        std::string offered;
        for (const std::string& global : *globals)
            offered += (offered.empty() ? "" : ", ") + global;
        throw std::runtime_error(
            unknown + ", and its compositor does not offer the layer shell (" +
            std::string(LayerShellInterface) + ") that the program draws a background with. It offers: " +
            (offered.empty() ? std::string("nothing") : offered) +
            ". The wallpaper can be set on GNOME, KDE Plasma, sway and any compositor with "
            "the layer shell (Wayfire, Hyprland, river, labwc, niri).");
    }

    // A window with an empty class still counts, since it covers the root: it leads to the error
    // below even in classic mode.
    if (const std::optional<std::string> windowClass = desktopWindowClass())
    {
        if (const TDesktopKind owner = DesktopOfWindowClass(*windowClass); owner != TDesktopKind::Unknown)
            return owner;
        const std::string window = windowClass->empty() ? std::string("a desktop window")
                                                        : "the desktop window of \"" + *windowClass + '"';
        throw std::runtime_error("The wallpaper cannot be set: " + window +
                                 " covers the X root window, and its wallpaper setting is not known (" +
                                 WhatWasFound(session) + ").");
    }

    // No value stands for the X root window, chosen only after the probe reported no desktop
    // window.
    if (changeOldFashioned)
        return std::nullopt;
    if (session.CurrentDesktop.empty())
        throw std::runtime_error(
            "No desktop environment was found to set the wallpaper on (XDG_CURRENT_DESKTOP is not "
            "set). Turn off \"Use Active Desktop\" in the settings to set the X root window.");
    throw std::runtime_error(
        "The desktop \"" + session.CurrentDesktop +
        "\" is not supported for setting the wallpaper. Turn off \"Use Active Desktop\" in the "
        "settings to set the X root window.");
}
