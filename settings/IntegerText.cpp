/*
 * Parses an integer text in one pass from left to right: blanks, sign, prefix, then digits with a
 * range check after each one. TryStrToInt holds all the rules; StrToInt only turns its empty
 * result into an exception.
 */
#include "settings/IntegerText.h"

#include "settings/EConvertError.h"

#include <string>

namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than either base, so a character that is no digit fails the same test as "a" in a
    // decimal number.
    return 99;
}

} // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = true;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        ++i;
    else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    else
        hex = false;
    // A sign or prefix with no digit behind it, such as "-" or "$", is refused like the empty
    // text.
    if (i == text.size())
        return std::nullopt;

    const unsigned base = hex ? 16 : 10;
    // A negative number's magnitude may reach 2^31; positive hex may use all 32 bits.
    const std::uint64_t limit = negative ? 0x80000000u : hex ? 0xFFFFFFFFu : 0x7FFFFFFFu;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i)
    {
        const int digit = DigitValue(text[i]);
        if (digit >= static_cast<int>(base))
            return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        // Checked at every digit, so the value stays within 32 bits before the next multiplication
        // and cannot overflow 64 bits, however long the text.
        if (value > limit)
            return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::int32_t StrToInt(std::string_view text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}
