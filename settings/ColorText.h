#pragma once

#include "settings/TSettings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// One named colour of the settings file's colour text form.
struct TColorName
{
    const char* Name;
    TColor Value;
};

// The 49 named colours in lookup order; no two share a value.
std::span<const TColorName> ColorNames();

// The value of a colour name, compared ignoring ASCII case ("clred" is clRed).
std::optional<TColor> IdentToColor(std::string_view ident);

// The name of a colour value, when it has one.
std::optional<std::string> ColorToIdent(TColor color);

// The colour's name, or "$" and eight upper-case hexadecimal digits ($00C08040).
std::string ColorToString(TColor color);

// A colour name or an integer text; raises EConvertError for anything else, the empty text
// included.
TColor StringToColor(const std::string& text);
