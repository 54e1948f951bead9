#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The integer text form of the settings file and dialog: optional leading blanks, an optional
// sign, then decimal digits or hexadecimal digits behind "$", "0x", "0X", "x" or "X", ending at
// the last digit. Decimal must fit a signed 32-bit integer; unsigned hexadecimal may give the
// full 32-bit pattern ($FFFFFFFF is -1), so that every colour written as "$" + eight digits
// reads back. Gives nothing for any other text.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but raises EConvertError ("'text' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);
