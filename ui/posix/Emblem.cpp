#include "ui/Emblem.h"

#include <QSvgRenderer>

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

void DrawEmblem(QPainter& painter, const QRectF& place)
{
    Renderer().render(&painter, place);
}
