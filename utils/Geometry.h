#pragma once

#include <cstdint>
#include <iosfwd>

// A rectangle in the window system's sense: Right and Bottom lie just outside the area.
struct TRect
{
    std::int32_t Left, Top, Right, Bottom;

    friend bool operator==(const TRect&, const TRect&) = default;
};

// Where a point carries a size, X is the width and Y the height.
struct TPoint
{
    std::int32_t X, Y;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// The rectangle's area in pixels, wide enough for any desktop.
std::int64_t Area(const TRect& r);
// Whether `inner` lies wholly inside `outer`.
bool Contains(const TRect& outer, const TRect& inner);
// Whether the two share a pixel.
bool Overlap(const TRect& a, const TRect& b);
// The rectangle moved by (dx, dy).
TRect Offset(const TRect& r, std::int32_t dx, std::int32_t dy);

std::ostream& operator<<(std::ostream& out, const TRect& r);
std::ostream& operator<<(std::ostream& out, const TPoint& p);
