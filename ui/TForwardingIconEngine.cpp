/*
 * Answers each drawing and measuring request by asking Current() for an icon and passing the
 * request on, so a subclass can choose afresh at every call.
 */
#include "ui/TForwardingIconEngine.h"

#include <QPainter>

void TForwardingIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // The engine interface carries no alignment, so the icon is centred.
    Current().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap TForwardingIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Current().pixmap(size, mode, state);
}

QPixmap TForwardingIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                            qreal scale)
{
    // This overload takes the scale as its second argument, before mode and state.
    return Current().pixmap(size, scale, mode, state);
}

QSize TForwardingIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Current().actualSize(size, mode, state);
}

QList<QSize> TForwardingIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return Current().availableSizes(mode, state);
}
