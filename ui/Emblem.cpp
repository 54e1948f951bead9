#include "ui/Emblem.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// The resource lives in a static library: without this its registration would be dropped at link time.
static void InitEmblemResource()
{
    Q_INIT_RESOURCE(about);
}

namespace {

QSvgRenderer& Renderer()
{
    static QSvgRenderer* renderer = [] {
        InitEmblemResource();
        return new QSvgRenderer(QStringLiteral(":/about/emblem.svg"));
    }();
    return *renderer;
}

} // namespace

QSize EmblemSize()
{
    return Renderer().defaultSize();
}

QPixmap RenderEmblem(QSize canvas, qreal dpr)
{
    const QSize device(static_cast<int>(std::lround(canvas.width() * dpr)),
                       static_cast<int>(std::lround(canvas.height() * dpr)));
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    const QSize picture = EmblemSize().scaled(device, Qt::KeepAspectRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Renderer().render(&painter, QRectF(QPointF((device.width() - picture.width()) / 2,
                                               (device.height() - picture.height()) / 2),
                                       picture));
    painter.end();
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}
