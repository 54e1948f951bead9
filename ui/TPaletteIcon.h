#pragma once

#include <QColor>
#include <QIcon>
#include <QIconEngine>

// One of two pictures of a command, chosen at each paint by the application palette: the one
// whose outline stands out more on the window colour. For platforms whose pictures are rendered
// ahead (no SVG renderer at run time); a palette change while running repaints them.
class TPaletteIcon final : public QIconEngine
{
public:
    TPaletteIcon(QIcon darkOutline, QColor darkColor, QIcon lightOutline, QColor lightColor);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    const QIcon& Current() const;

    QIcon FDark, FLight;
    QColor FDarkColor, FLightColor;
};
