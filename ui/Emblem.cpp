/*
 * Places the emblem inside a given size and renders it into a pixmap with a transparent
 * background.
 */
#include "ui/Emblem.h"

#include "utils/FitRect.h"

#include <QPainter>

#include <cmath>

TRect FitEmblem(QSize target, bool center)
{
    const QSize emblem = EmblemSize();
    return FitRect(emblem.width(), emblem.height(), target.width(), target.height(), true, true, center);
}

QPixmap RenderEmblem(QSize canvas, qreal dpr)
{
    const QSize device(static_cast<int>(std::lround(canvas.width() * dpr)),
                       static_cast<int>(std::lround(canvas.height() * dpr)));
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    const TRect place = FitEmblem(device, true);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawEmblem(painter, QRectF(place.Left, place.Top, place.Right - place.Left, place.Bottom - place.Top));
    painter.end();
    // Set only after drawing, which works in device pixels: a 64 x 64 canvas at 1.5 is painted as
    // 96 x 96, then shown as 64 x 64.
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}
