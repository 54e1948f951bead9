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

std::ostream& operator<<(std::ostream& out, const TRect& r);
std::ostream& operator<<(std::ostream& out, const TPoint& p);
