/*
 * Draws command icons from SVG text held in memory, recolouring their outline to stay readable on
 * the current window colour. Both paint and pixmap go through scaledPixmap, which looks in the
 * shared pixmap cache and renders only on a miss.
 */
#include "ui/posix/TCommandIconEngine.h"

#include "ui/TextContrast.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

namespace {
// The outline every command picture is drawn with.
constexpr char DesignedOutline[] = "#24324a";

QByteArray ReadResource(const QString& resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// FSvg is read through FResource because the parameter has been moved from by then; FResource must
// stay declared before FSvg.
TCommandIconEngine::TCommandIconEngine(QString resource)
    : FResource(std::move(resource)), FSvg(ReadResource(FResource))
{}

void TCommandIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // Rendering at the device's own pixel density keeps the lines sharp: a 24x24 rect at scale 1.5
    // is drawn as 36x36 pixels.
    const qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
}

QPixmap TCommandIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap TCommandIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    // The outline follows the palette and is part of the cache key, so a switch between light and
    // dark renders the picture anew.
    const QColor outline = ReadableColor(QColor(QLatin1String(DesignedOutline)), window);
    const QSize pixels = size * scale;
    const QString cacheKey = QStringLiteral("orvane-command:%1:%2x%3:%4:%5:%6")
                                 .arg(FResource)
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(static_cast<int>(mode))
                                 .arg(static_cast<int>(state))
                                 .arg(outline.rgb(), 0, 16);
    QPixmap cached;
    if (QPixmapCache::find(cacheKey, &cached))
        return cached;

    QByteArray svg = FSvg;
    // A plain byte replacement: only outlines spelled exactly like DesignedOutline change colour,
    // other spellings and colours stay.
    svg.replace(DesignedOutline, outline.name().toLatin1());
    QSvgRenderer renderer(svg);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is moved into the pixmap.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QPixmap result = QPixmap::fromImage(std::move(image));
    // The greyed look comes from the widget style, which needs a QApplication; without one the
    // disabled icon looks like the normal one.
    if (mode == QIcon::Disabled && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        result = QApplication::style()->generatedIconPixmap(mode, result, &option);
    }
    // Turns device pixels back into logical size: 36 pixels at 1.5 take up 24.
    result.setDevicePixelRatio(scale);
    QPixmapCache::insert(cacheKey, result);
    return result;
}

QIconEngine* TCommandIconEngine::clone() const
{
    // The copy takes over the SVG text already loaded, so the resource is not read again.
    return new TCommandIconEngine(*this);
}

QString TCommandIconEngine::key() const
{
    return QStringLiteral("TCommandIconEngine");
}

bool TCommandIconEngine::isNull()
{
    // A resource that could not be opened left the text empty, which makes the icon null.
    return FSvg.isEmpty();
}
