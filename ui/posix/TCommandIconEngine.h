#pragma once

#include <QByteArray>
#include <QIconEngine>
#include <QString>

// A command picture drawn from its SVG at every size, its outline in a colour that reads on the
// application palette's window colour: dark on light palettes as designed, light on dark ones.
// The palette is read at each paint, so a palette change while running repaints the pictures.
class TCommandIconEngine final : public QIconEngine
{
public:
    explicit TCommandIconEngine(QString resource);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QString FResource;
    QByteArray FSvg;
};
