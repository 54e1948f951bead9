#pragma once

#include <QPixmap>
#include <QSize>

// The program's emblem, one vector drawing for every size it is shown at.

// The drawing's own size in its units.
QSize EmblemSize();

// The emblem at the largest size that fits canvas with its proportions kept (truncated to whole
// pixels), centred, on transparency; dpr keeps it sharp on scaled screens.
QPixmap RenderEmblem(QSize canvas, qreal dpr);
