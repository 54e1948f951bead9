#pragma once

#include "utils/Geometry.h"

#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QSize>

// The program's emblem, one vector drawing for every size it is shown at.

// The drawing's own size in its units.
QSize EmblemSize();

// Draws the emblem filling place, with its proportions as they come.
void DrawEmblem(QPainter& painter, const QRectF& place);

// Where the emblem goes in target: the largest size with its proportions kept (truncated to
// whole pixels), centred or at the top-left.
TRect FitEmblem(QSize target, bool center);

// The emblem at the largest size that fits canvas with its proportions kept (truncated to whole
// pixels), centred, on transparency; dpr keeps it sharp on scaled screens.
QPixmap RenderEmblem(QSize canvas, qreal dpr);
