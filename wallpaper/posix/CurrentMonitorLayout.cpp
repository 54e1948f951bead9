#include "wallpaper/CurrentMonitorLayout.h"

#include "wallpaper/desktop/posix/XMonitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

TMonitorLayout CurrentMonitorLayout()
{
    // On X the server's own list: the toolkit's sizes at a fractional scale are rounded.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (std::optional<TMonitorLayout> monitors = XMonitors())
            return std::move(*monitors);
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<TMonitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
    {
        // The toolkit keeps a screen's top-left corner in device pixels and scales only its size.
        const QRect logical = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        const auto width = static_cast<std::int32_t>(std::lround(logical.width() * ratio));
        const auto height = static_cast<std::int32_t>(std::lround(logical.height() * ratio));
        monitors.push_back({screen->name().toStdString(),
                            {logical.x(), logical.y(), logical.x() + width, logical.y() + height},
                            screen == primary});
    }
    TMonitorLayout layout(std::move(monitors));
    if (layout.Monitors().empty())
        throw std::runtime_error("There is no screen to make a wallpaper for.");
    return layout;
}
