/*
 * Turns the toolkit's logical size of the primary screen into physical pixels, rounding to the
 * nearest: 1536 by 864 at a ratio of 1.25 gives 1920 by 1080.
 */
#include "wallpaper/PrimaryScreenSize.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <stdexcept>

TPoint PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        throw std::runtime_error("There is no screen to make a wallpaper for.");
    const QSize logical = screen->size();
    const double ratio = screen->devicePixelRatio();
    return {static_cast<std::int32_t>(std::lround(logical.width() * ratio)),
            static_cast<std::int32_t>(std::lround(logical.height() * ratio))};
}
