/*
 * Matches names against wildcard masks and filters lists by them. The mask list is cut at
 * semicolons, and each piece is tried in turn until one accepts the whole name. Within a piece, a
 * loop walks name and mask side by side and falls back to the latest star on a mismatch. Letter
 * case is folded for ASCII only, byte by byte.
 */
#include "utils/MaskList.h"

#include <string_view>

namespace {

unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

unsigned char OtherCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + ('a' - 'A'));
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - ('a' - 'A'));
    return c;
}

bool InSet(std::string_view set, unsigned char c)
{
    // Ranges compare byte values, where upper and lower case lie apart, so both cases are tried:
    // "Q" falls in "a-z" through its "q".
    const unsigned char other = OtherCase(c);
    for (std::size_t k = 0; k < set.size();)
    {
        const auto first = static_cast<unsigned char>(set[k]);
        // A dash forms a range only with a character on both sides; in "a-" it is an ordinary
        // member.
        if (k + 2 < set.size() && set[k + 1] == '-')
        {
            const auto last = static_cast<unsigned char>(set[k + 2]);
            if ((first <= c && c <= last) || (first <= other && other <= last))
                return true;
            k += 3;
        }
        else
        {
            if (Lower(first) == Lower(c))
                return true;
            ++k;
        }
    }
    return false;
}

// Matches the one-character element at mask[m] against c; next receives the element's end.
bool MatchesElement(std::string_view mask, std::size_t m, unsigned char c, std::size_t& next)
{
    if (mask[m] == '?')
    {
        next = m + 1;
        return true;
    }
    if (mask[m] == '[')
    {
        std::size_t start = m + 1;
        const bool negate = start < mask.size() && mask[start] == '!';
        if (negate)
            ++start;
        // The search starts right after the bracket or "!", so "[]" is an empty set that matches
        // nothing, and "[!]" accepts any character.
        const std::size_t close = mask.find(']', start);
        if (close != std::string_view::npos)
        {
            next = close + 1;
            return InSet(mask.substr(start, close - start), c) != negate;
        }
    }
    next = m + 1;
    return Lower(static_cast<unsigned char>(mask[m])) == Lower(c);
}

// Every element but "*" takes exactly one character, so going back to the last "*" and letting
// it take one more character is enough (linear in the mask times the name).
bool MatchesMask(std::string_view name, std::string_view mask)
{
    constexpr auto NoStar = std::string_view::npos;
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = NoStar;
    std::size_t starName = 0;
    while (n < name.size())
    {
        if (m < mask.size())
        {
            if (mask[m] == '*')
            {
                // The star takes no characters at first. A later star replaces an earlier one as
                // the place to return to.
                starMask = ++m;
                starName = n;
                continue;
            }
            std::size_t next = 0;
            if (MatchesElement(mask, m, static_cast<unsigned char>(name[n]), next))
            {
                m = next;
                ++n;
                continue;
            }
        }
        if (starMask == NoStar)
            return false;
        // With "*ab" on "aab", the first "a" matches but the second fails against "b"; the star
        // then takes one "a" and the rest matches.
        m = starMask;
        n = ++starName;
    }
    // The name is used up, so only stars, which can match nothing, may remain: "a*" accepts "a".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesMaskList(const std::string& name, const std::string& masks)
{
    const std::string_view list(masks);
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = list.find(';', start);
        if (MatchesMask(name, list.substr(start, end == std::string_view::npos ? end : end - start)))
            return true;
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

void FilterByMaskList(std::vector<std::string>& list, const std::string& masks)
{
    std::erase_if(list, [&masks](const std::string& entry) { return !MatchesMaskList(entry, masks); });
}
