#pragma once

#include <cstdint>
#include <string>

// The interval track bar runs linearly from half a minute (position 0) to six hours (position
// 7200). The mappings use 80-bit extended precision, one operation at a time, and round ties to
// even, so that every build (and the Windows one) lands on the same grid of intervals.

inline constexpr int IntervalPositionMax = 7200;

// Interval in milliseconds for a track-bar position.
std::uint32_t PositionToInterval(int position);

// Track-bar position for an interval in milliseconds, not yet limited to 0 .. 7200.
int IntervalToPosition(std::uint32_t ms);

// Whole seconds shown in the label for a track-bar position.
std::int64_t PositionToSeconds(int position);

// " <t><suffix>" with t = (value mod unit) / subunit, or "" when t is 0.
std::string FormatRemainder(std::int64_t value, std::int64_t unit, std::int64_t subunit,
                            const std::string& suffix);

// The units the label writes after its numbers, in the user's language.
struct TIntervalUnits
{
    std::string Hours = "h";
    std::string Minutes = "min";
    std::string Seconds = "s";
};

// The label text of a track-bar position: "30s", "1min 3s", "1h 1min", "6h".
std::string IntervalText(int position, const TIntervalUnits& units = {});
