/*
 * Prints points and rectangles as bracketed numbers in field order, such as (240, 0, 1679, 1080).
 */
#include "utils/Geometry.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const TRect& r)
{
    return out << '(' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
}

std::ostream& operator<<(std::ostream& out, const TPoint& p)
{
    return out << '(' << p.X << ", " << p.Y << ')';
}
