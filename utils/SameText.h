#pragma once

#include <string_view>

// Equal ignoring ASCII case, whatever the locale: names in the settings file, colour names,
// desktop names, file endings.
inline bool SameText(std::string_view a, std::string_view b)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}
