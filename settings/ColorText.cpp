/*
 * Converts colours to and from text through one constant table, searched from the top in both
 * directions. Each conversion tries the names first and falls back to a number: ColorToString
 * writes "$" and eight hexadecimal digits, and StringToColor hands any text that is no name to
 * StrToInt. That parser accepts the full 32-bit pattern, so a text written here reads back as the
 * same value.
 */
#include "settings/ColorText.h"

#include "settings/IntegerText.h"
#include "utils/SameText.h"

#include <array>
#include <cstdio>

namespace {

// The top bit marks a system colour and the low bits carry its index: SystemColor(0x0F) is
// 0x8000000F.
constexpr TColor SystemColor(std::uint32_t index)
{
    return static_cast<TColor>(0x80000000u | index);
}

// Plain values hold red in the lowest byte, so clRed is 0x0000FF and clNavy 0x800000. The first 20
// entries must stay the plain colours, in this order, because TColorBox lists exactly that many
// from the front. Keep the array size equal to the number of entries: a spare one would be
// zero-filled, and the name search would read its null Name as text.
constexpr std::array<TColorName, 49> NamedColors{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", SystemColor(0x0A)},
    {"clActiveCaption", SystemColor(0x02)},
    {"clAppWorkSpace", SystemColor(0x0C)},
    {"clBackground", SystemColor(0x01)},
    {"clBtnFace", SystemColor(0x0F)},
    {"clBtnHighlight", SystemColor(0x14)},
    {"clBtnShadow", SystemColor(0x10)},
    {"clBtnText", SystemColor(0x12)},
    {"clCaptionText", SystemColor(0x09)},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", SystemColor(0x1B)},
    {"clGradientInactiveCaption", SystemColor(0x1C)},
    {"clGrayText", SystemColor(0x11)},
    {"clHighlight", SystemColor(0x0D)},
    {"clHighlightText", SystemColor(0x0E)},
    {"clInactiveBorder", SystemColor(0x0B)},
    {"clInactiveCaption", SystemColor(0x03)},
    {"clInactiveCaptionText", SystemColor(0x13)},
    {"clInfoBk", SystemColor(0x18)},
    {"clInfoText", SystemColor(0x17)},
    {"clMenu", SystemColor(0x04)},
    {"clMenuText", SystemColor(0x07)},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", SystemColor(0x00)},
    {"cl3DDkShadow", SystemColor(0x15)},
    {"cl3DLight", SystemColor(0x16)},
    {"clWindow", SystemColor(0x05)},
    {"clWindowFrame", SystemColor(0x06)},
    {"clWindowText", SystemColor(0x08)},
}};

} // namespace

std::span<const TColorName> ColorNames()
{
    // The span views the static table, so it stays valid for the whole run.
    return NamedColors;
}

std::optional<TColor> IdentToColor(std::string_view ident)
{
    for (const TColorName& entry : NamedColors)
        if (SameText(entry.Name, ident))
            return entry.Value;
    return std::nullopt;
}

std::optional<std::string> ColorToIdent(TColor color)
{
    for (const TColorName& entry : NamedColors)
        if (entry.Value == color)
            return std::string(entry.Name);
    return std::nullopt;
}

std::string ColorToString(TColor color)
{
    if (auto name = ColorToIdent(color))
        return *name;
    // "$", eight digits and the closing zero fill the ten characters exactly.
    char text[10];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

TColor StringToColor(const std::string& text)
{
    if (const auto color = IdentToColor(text))
        return *color;
    return StrToInt(text);
}
