#include "wallpaper/desktop/DetectDesktop.h"

#include "utils/SameText.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<std::string_view, TDesktopKind>, 12> KnownNames{{
    {"GNOME", TDesktopKind::Gnome},
    {"GNOME-Classic", TDesktopKind::Gnome},
    {"GNOME-Flashback", TDesktopKind::Gnome},
    {"Budgie", TDesktopKind::Gnome},
    {"Unity", TDesktopKind::Gnome},
    {"Pantheon", TDesktopKind::Gnome},
    {"X-Cinnamon", TDesktopKind::Cinnamon},
    {"Cinnamon", TDesktopKind::Cinnamon},
    {"MATE", TDesktopKind::Mate},
    {"XFCE", TDesktopKind::Xfce},
    {"KDE", TDesktopKind::Plasma},
    {"sway", TDesktopKind::Sway},
}};
} // namespace

TDesktopKind DetectDesktop(std::string_view xdgCurrentDesktop, bool haveSwaySocket)
{
    std::string_view rest = xdgCurrentDesktop;
    while (!rest.empty())
    {
        const auto colon = rest.find(':');
        const std::string_view name = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        for (const auto& [known, kind] : KnownNames)
            if (SameText(name, known))
                return kind;
    }
    return haveSwaySocket ? TDesktopKind::Sway : TDesktopKind::Unknown;
}
