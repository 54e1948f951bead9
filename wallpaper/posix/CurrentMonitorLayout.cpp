/*
 * Builds the monitor layout in device pixels from the screens Qt reports, marking the primary one.
 * It needs a running QGuiApplication, and throws when there are no screens.
 */
#include "wallpaper/CurrentMonitorLayout.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <stdexcept>
#include <vector>

TMonitorLayout CurrentMonitorLayout()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<TMonitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
    {
        // The toolkit keeps a screen's top-left corner in device pixels and scales only its size.
        const QRect logical = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        // A logical width of 1280 at ratio 1.5 gives 1920; rounding absorbs fractional ratios.
        const auto width = static_cast<std::int32_t>(std::lround(logical.width() * ratio));
        const auto height = static_cast<std::int32_t>(std::lround(logical.height() * ratio));
        // Right and bottom are origin plus size, so they lie one past the last pixel.
        monitors.push_back({screen->name().toStdString(),
                            {logical.x(), logical.y(), logical.x() + width, logical.y() + height},
                            screen == primary});
    }
    TMonitorLayout layout(std::move(monitors));
    if (layout.Monitors().empty())
        throw std::runtime_error("There is no screen to make a wallpaper for.");
    return layout;
}
