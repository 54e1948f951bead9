#include "ui/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& from, const QColor& to, double t)
{
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // The channels come as float; the sum is taken in double.
    return 0.2126 * Linear(static_cast<double>(rgb.redF())) +
           0.7152 * Linear(static_cast<double>(rgb.greenF())) +
           0.0722 * Linear(static_cast<double>(rgb.blueF()));
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableColor(const QColor& designed, const QColor& background)
{
    // A little above the minimum: styles tint group boxes and panels a shade off the palette's
    // colour the text is chosen against.
    constexpr double Target = 5.0;
    const QColor opaque = designed.toRgb();
    if (ContrastRatio(opaque, background) >= Target)
        return opaque;
    const QColor black(Qt::black), white(Qt::white);
    const QColor toward =
        ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    // Contrast first falls where the designed colour lies beyond the background's luminance,
    // so the mix is walked from the designed end rather than bisected.
    constexpr int Steps = 256;
    for (int step = 1; step < Steps; ++step)
    {
        const QColor mixed = Mix(opaque, toward, static_cast<double>(step) / Steps);
        if (ContrastRatio(mixed, background) >= Target)
            return mixed;
    }
    return toward;
}
