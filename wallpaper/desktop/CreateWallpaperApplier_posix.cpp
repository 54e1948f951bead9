/*
 * Picks the applier from one flag and two environment variables, read anew at each call that needs
 * them. Classic mode returns before the environment is looked at; otherwise DetectDesktop turns
 * the variables into a kind and the switch makes the applier for it, which the caller then owns.
 * An unknown kind ends in an exception, so the returned pointer is never null.
 */
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include "wallpaper/desktop/DetectDesktop.h"
#include "wallpaper/desktop/TGSettingsApplier.h"
#include "wallpaper/desktop/TPlasmaApplier.h"
#include "wallpaper/desktop/TRootPixmapApplier.h"
#include "wallpaper/desktop/TSwayApplier.h"
#include "wallpaper/desktop/TXfceApplier.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

std::unique_ptr<TWallpaperApplier> CreateWallpaperApplier(bool changeOldFashioned)
{
    if (changeOldFashioned)
        return std::make_unique<TRootPixmapApplier>();

    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    const char* swaySocket = std::getenv("SWAYSOCK");
    // getenv gives null for an unset variable, and a std::string must not be built from null;
    // unset and empty both become "" here.
    const std::string desktop = current != nullptr ? current : "";
    switch (DetectDesktop(desktop, swaySocket != nullptr && *swaySocket != '\0'))
    {
    case TDesktopKind::Gnome:
        return std::make_unique<TGSettingsApplier>(TGSettingsApplier::Gnome());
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
    case TDesktopKind::Unknown:
        // Falls through to the errors below, which tell a missing name from an unsupported one.
        break;
    }
    if (desktop.empty())
        throw std::runtime_error(
            "No desktop environment was found to set the wallpaper on (XDG_CURRENT_DESKTOP is not "
            "set). Turn off \"Use Active Desktop\" in the settings to set the X root window.");
    throw std::runtime_error(
        "The desktop \"" + desktop +
        "\" is not supported for setting the wallpaper. Turn off \"Use Active Desktop\" in the "
        "settings to set the X root window.");
}
