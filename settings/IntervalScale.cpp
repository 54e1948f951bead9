/*
 * Converts between a position of the interval slider, the interval in milliseconds and the label
 * text. Both directions share one linear scale, minutes = position * 359.5 / 7200 + 0.5, and the
 * label is built from the position by way of whole seconds.
 */
#include "settings/IntervalScale.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 64, "the interval scale needs the 80-bit extended long double");

namespace {
// Minutes per track-bar step and its inverse.
constexpr long double K1 = 359.5L / 7200.0L;
constexpr long double K2 = 7200.0L / 359.5L;

// Nearest integer, ties to even: the default rounding mode.
long long RoundEven(long double value)
{
    return std::llrint(value);
}
} // namespace

std::uint32_t PositionToInterval(int position)
{
    const long double minutes = static_cast<long double>(position) * K1 + 0.5L;
    // Position 90 gives 4.99375 minutes, so 299625 ms.
    return static_cast<std::uint32_t>(RoundEven(minutes * 60000.0L));
}

int IntervalToPosition(std::uint32_t ms)
{
    // 300000 ms gives 4.5 * 7200 / 359.5 = 90.125, so position 90; 0 ms gives -10.
    const long double minutes = static_cast<long double>(ms) / 60000.0L - 0.5L;
    return static_cast<int>(RoundEven(minutes * K2));
}

std::int64_t PositionToSeconds(int position)
{
    const long double minutes = static_cast<long double>(position) * K1 + 0.5L;
    return RoundEven(minutes * 60.0L);
}

std::string FormatRemainder(std::int64_t value, std::int64_t unit, std::int64_t subunit,
                            const std::string& suffix)
{
    const std::int64_t q = value / unit;
    // For 3690 seconds in hours and minutes r is 90 and t is 1: the result is " 1min", and the
    // last 30 seconds are dropped.
    const std::int64_t r = value - q * unit;
    const std::int64_t t = r / subunit;
    if (t > 0)
        return " " + std::to_string(t) + suffix;
    return {};
}

std::string IntervalText(int position, const TIntervalUnits& units)
{
    const std::int64_t s = PositionToSeconds(position);
    if (s < 60)
        return std::to_string(s) + units.Seconds;
    if (s >= 3600)
        return std::to_string(s / 3600) + units.Hours + FormatRemainder(s, 3600, 60, units.Minutes);
    return std::to_string(s / 60) + units.Minutes + FormatRemainder(s, 60, 1, units.Seconds);
}
