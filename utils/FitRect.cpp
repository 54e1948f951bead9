/*
 * Computes where a picture lands inside a target area. The size is settled first: kept, stretched
 * to the target, or scaled by the aspect ratio. The optional centring then works from that final
 * size, so the order matters. Fractions are cut off, not rounded, and the offsets are computed in
 * 64 bits before they are narrowed.
 */
#include "utils/FitRect.h"

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "FitRect needs the x87 80-bit long double (g++ or MinGW on x86)");

namespace {

// Truncates toward zero; saturates instead of leaving the range, which only absurd (negative)
// targets can reach.
std::int32_t Trunc(long double v)
{
    constexpr auto Lowest = static_cast<long double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto Highest = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
    // Converting a floating-point value outside the integer's range is undefined behaviour, so
    // both ends are tested first.
    if (v < Lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (v > Highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// Two's complement wrap, as the 32-bit original did, without signed overflow.
std::int32_t Wrap(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

} // namespace

TRect FitRect(std::int32_t w, std::int32_t h, std::int32_t tw, std::int32_t th, bool AlwaysResize,
              bool Proportional, bool Center)
{
    std::int32_t nw = w;
    std::int32_t nh = h;
    if (AlwaysResize || (Proportional && (w > tw || h > th)))
    {
        if (Proportional && w > 0 && h > 0)
        {
            const auto ratio = static_cast<double>(static_cast<long double>(w) / static_cast<long double>(h));
            const auto r = static_cast<long double>(ratio);
            const auto ltw = static_cast<long double>(tw);
            const auto lth = static_cast<long double>(th);
            if (w > h)
            {
                nw = tw;
                // For 800 x 600 into 1920 x 1080 this gives 1440, which is too tall. The height
                // becomes 1080, and 1080 times a ratio just below 4/3 is cut to 1439.
                nh = Trunc(ltw / r);
                if (nh > th)
                {
                    nh = th;
                    nw = Trunc(lth * r);
                }
            }
            else
            {
                nh = th;
                nw = Trunc(lth * r);
                if (nw > tw)
                {
                    nw = tw;
                    nh = Trunc(ltw / r);
                }
            }
        }
        else
        {
            nw = tw;
            nh = th;
        }
    }
    if (!Center)
        return {0, 0, nw, nh};
    // The division truncates toward zero: a picture 5 pixels wider than the target starts at -2.
    // In the 1439-wide case, 481 / 2 gives a left edge of 240.
    const std::int64_t dx = (std::int64_t{tw} - nw) / 2;
    const std::int64_t dy = (std::int64_t{th} - nh) / 2;
    return {Wrap(dx), Wrap(dy), Wrap(dx + nw), Wrap(dy + nh)};
}
