#include "settings/ResolveColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <cstdint>
#include <utility>

namespace {
using TRole = std::pair<QPalette::ColorGroup, QPalette::ColorRole>;
constexpr auto Active = QPalette::Active;
constexpr auto Inactive = QPalette::Inactive;

// Indexed by the window system's colour number.
constexpr std::array<TRole, 31> SystemRoles{{
    {Active, QPalette::Button},           // scroll bar
    {Active, QPalette::Dark},             // desktop background
    {Active, QPalette::Highlight},        // active caption
    {Inactive, QPalette::Mid},            // inactive caption
    {Active, QPalette::Window},           // menu
    {Active, QPalette::Base},             // window
    {Active, QPalette::Shadow},           // window frame
    {Active, QPalette::WindowText},       // menu text
    {Active, QPalette::Text},             // window text
    {Active, QPalette::HighlightedText},  // caption text
    {Active, QPalette::Button},           // active border
    {Inactive, QPalette::Button},         // inactive border
    {Active, QPalette::Dark},             // application work space
    {Active, QPalette::Highlight},        // highlight
    {Active, QPalette::HighlightedText},  // highlight text
    {Active, QPalette::Button},           // button face
    {Active, QPalette::Dark},             // button shadow
    {QPalette::Disabled, QPalette::Text}, // grey text
    {Active, QPalette::ButtonText},       // button text
    {Inactive, QPalette::WindowText},     // inactive caption text
    {Active, QPalette::Light},            // button highlight
    {Active, QPalette::Shadow},           // 3D dark shadow
    {Active, QPalette::Midlight},         // 3D light
    {Active, QPalette::ToolTipText},      // info text
    {Active, QPalette::ToolTipBase},      // info background
    {Active, QPalette::Button},           // (unused number)
    {Active, QPalette::Link},             // hot light
    {Active, QPalette::Highlight},        // gradient active caption
    {Inactive, QPalette::Mid},            // gradient inactive caption
    {Active, QPalette::Highlight},        // menu highlight
    {Active, QPalette::Window},           // menu bar
}};
} // namespace

QColor ResolveColor(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000u) == 0x80000000u)
    {
        const std::uint32_t index = value & 0xFFu;
        if (index < SystemRoles.size())
        {
            const auto [group, role] = SystemRoles[index];
            return QGuiApplication::palette().color(group, role);
        }
        return Qt::black;
    }
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}
