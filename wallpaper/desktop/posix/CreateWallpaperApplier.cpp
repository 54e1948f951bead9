/*
 * Picks the way to set the wallpaper for the running session and builds the object that does it.
 * The session's facts come from environment variables, the choice itself is made by
 * ChooseWallpaperDesktop, and the switch turns its answer into an applier that the caller then
 * owns. The X root pixmap is the fallback when no desktop is chosen.
 */
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include "wallpaper/desktop/DetectDesktop.h"
#include "wallpaper/desktop/posix/FindDesktopWindow.h"
#include "wallpaper/desktop/posix/TGSettingsApplier.h"
#include "wallpaper/desktop/posix/TLayerShellApplier.h"
#include "wallpaper/desktop/posix/TPcmanfmApplier.h"
#include "wallpaper/desktop/posix/TPlasmaApplier.h"
#include "wallpaper/desktop/posix/TRootPixmapApplier.h"
#include "wallpaper/desktop/posix/TSwayApplier.h"
#include "wallpaper/desktop/posix/TXfceApplier.h"
#include "wallpaper/desktop/posix/WaylandGlobals.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {
// An unset variable and an empty one look the same to the callers, and the null from getenv never
// reaches std::string.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TSessionFacts SessionFromEnvironment()
{
    // The values follow the field order of TSessionFacts. Of the last two variables only whether
    // they are set to something counts.
    return {Variable("XDG_CURRENT_DESKTOP"), Variable("XDG_SESSION_TYPE"), !Variable("SWAYSOCK").empty(),
            !Variable("WAYLAND_DISPLAY").empty()};
}
} // namespace

std::unique_ptr<TWallpaperApplier> CreateWallpaperApplier(bool changeOldFashioned)
{
    // The two probes are passed as functions and not called here, which leaves it to the choice
    // whether to ask the display servers.
    const std::optional<TDesktopKind> desktop = ChooseWallpaperDesktop(
        SessionFromEnvironment(), changeOldFashioned, FindDesktopWindow, WaylandGlobals);
    if (!desktop)
        return std::make_unique<TRootPixmapApplier>();
    // Without a default label the compiler can warn when a new TDesktopKind has no case.
    switch (*desktop)
    {
    case TDesktopKind::Gnome:
        return std::make_unique<TGSettingsApplier>(TGSettingsApplier::Gnome());
    case TDesktopKind::Budgie:
        return std::make_unique<TGSettingsApplier>(TGSettingsApplier::Budgie());
    case TDesktopKind::Cinnamon:
        return std::make_unique<TGSettingsApplier>(TGSettingsApplier::Cinnamon());
    case TDesktopKind::Mate:
        return std::make_unique<TGSettingsApplier>(TGSettingsApplier::Mate());
    case TDesktopKind::Xfce:
        return std::make_unique<TXfceApplier>();
    case TDesktopKind::Plasma:
        return std::make_unique<TPlasmaApplier>();
    case TDesktopKind::Sway:
        return std::make_unique<TSwayApplier>();
    case TDesktopKind::Lxqt:
        return std::make_unique<TPcmanfmApplier>(TPcmanfmApplier::Lxqt());
    case TDesktopKind::Lxde:
        return std::make_unique<TPcmanfmApplier>(TPcmanfmApplier::Lxde());
    case TDesktopKind::LayerShell:
        return std::make_unique<TLayerShellApplier>();
    case TDesktopKind::Unknown:
        break;
    }
    throw std::logic_error("No wallpaper applier for the chosen desktop.");
}
