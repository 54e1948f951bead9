#include "ui/TPaletteIcon.h"

#include "ui/TextContrast.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <utility>

TPaletteIcon::TPaletteIcon(QIcon darkOutline, QColor darkColor, QIcon lightOutline, QColor lightColor)
    : FDark(std::move(darkOutline)), FLight(std::move(lightOutline)), FDarkColor(darkColor),
      FLightColor(lightColor)
{}

const QIcon& TPaletteIcon::Current() const
{
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    return ContrastRatio(FLightColor, window) > ContrastRatio(FDarkColor, window) ? FLight : FDark;
}

void TPaletteIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    Current().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap TPaletteIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Current().pixmap(size, mode, state);
}

QPixmap TPaletteIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return Current().pixmap(size, scale, mode, state);
}

QSize TPaletteIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Current().actualSize(size, mode, state);
}

QList<QSize> TPaletteIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return Current().availableSizes(mode, state);
}

QIconEngine* TPaletteIcon::clone() const
{
    return new TPaletteIcon(*this);
}

QString TPaletteIcon::key() const
{
    return QStringLiteral("TPaletteIcon");
}
