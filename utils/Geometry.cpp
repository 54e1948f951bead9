/*
 * Integer arithmetic on rectangles whose right and bottom edges are exclusive, plus stream output.
 */
#include "utils/Geometry.h"

#include <ostream>

std::int64_t Area(const TRect& r)
{
    // Widening one operand first keeps the subtractions and the product from overflowing 32 bits.
    return (std::int64_t{r.Right} - r.Left) * (std::int64_t{r.Bottom} - r.Top);
}

bool Contains(const TRect& outer, const TRect& inner)
{
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

bool Overlap(const TRect& a, const TRect& b)
{
    // Strict tests: spans 0..10 and 10..20 touch but share no pixel.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TRect Offset(const TRect& r, std::int32_t dx, std::int32_t dy)
{
    // Sums stay 32-bit, so the moved edges must fit.
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

std::ostream& operator<<(std::ostream& out, const TRect& r)
{
    return out << '(' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
}

std::ostream& operator<<(std::ostream& out, const TPoint& p)
{
    return out << '(' << p.X << ", " << p.Y << ')';
}
