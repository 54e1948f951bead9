#include "ui/Emblem.h"

#include <QImage>

// Without the SVG renderer the drawing comes rendered at build time, large enough for every size
// it is shown at, and is scaled down from that; the build names its own size.
static void InitEmblemResource()
{
    Q_INIT_RESOURCE(about);
}

namespace {

const QImage& Rendered()
{
    static const QImage image = [] {
        InitEmblemResource();
        return QImage(QStringLiteral(":/about/emblem.png"));
    }();
    return image;
}

} // namespace

QSize EmblemSize()
{
    return QSize(ORVANE_EMBLEM_WIDTH, ORVANE_EMBLEM_HEIGHT);
}

void DrawEmblem(QPainter& painter, const QRectF& place)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, Rendered());
    painter.restore();
}
