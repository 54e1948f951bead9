#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TDesktopKind
{
    Unknown,
    Gnome, // also Unity, Pantheon: they draw org.gnome.desktop.background
    Cinnamon,
    Mate,
    Xfce,
    Plasma,
    Sway,
    Budgie, // GNOME's keys, drawn by budgie-wm
    Lxqt,
    Lxde,
    LayerShell, // any other Wayland compositor that offers the layer shell: a background of our own
};

// The desktop named by XDG_CURRENT_DESKTOP (a ":"-separated list, most specific first, matched
// without regard to case); sway sets none but exports SWAYSOCK.
TDesktopKind DetectDesktop(std::string_view xdgCurrentDesktop, bool haveSwaySocket);

// The desktop whose program shows a desktop window of this WM_CLASS class (without regard to
// case): for a desktop drawn under a window manager that names no desktop.
TDesktopKind DesktopOfWindowClass(std::string_view windowClass);

// What the session's environment tells about its desktop.
struct TSessionFacts
{
    std::string CurrentDesktop;  // XDG_CURRENT_DESKTOP
    std::string SessionType;     // XDG_SESSION_TYPE
    bool SwaySocket = false;     // SWAYSOCK is set
    bool WaylandDisplay = false; // WAYLAND_DISPLAY is set
};

// The WM_CLASS class of a desktop window that covers the X root, or nothing.
using TDesktopWindowProbe = std::function<std::optional<std::string>()>;
// The interfaces the Wayland compositor offers, or nothing when it cannot be reached.
using TWaylandGlobalsProbe = std::function<std::optional<std::vector<std::string>>()>;

// The Wayland compositor's interface that a background of our own needs.
constexpr std::string_view LayerShellInterface = "zwlr_layer_shell_v1";

// Whose wallpaper setting a change uses: the desktop's own wherever a desktop draws the
// background (a known desktop, a desktop window over the root, any Wayland session: a compositor
// with the layer shell gets a background of our own); none (the X root window) only in classic
// mode under a bare window manager. "Use Active Desktop" (`changeOldFashioned` false) always
// wants the desktop's setting. Raises std::runtime_error, naming what was found, where the
// desktop is needed and not one we know. The probes run only when the environment names no
// known desktop: the window probe on X, the globals probe on Wayland.
std::optional<TDesktopKind> ChooseWallpaperDesktop(const TSessionFacts& session, bool changeOldFashioned,
                                                   const TDesktopWindowProbe& desktopWindowClass,
                                                   const TWaylandGlobalsProbe& waylandGlobals);
