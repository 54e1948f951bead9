#pragma once

#include "graphics/TDecodeBudget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <chrono>

class QSvgRenderer;

// Draws an SVG drawing (a translated metafile's, or an SVG file) onto a transparent picture of the
// target size, within bounds: the drawing is clipped to the picture, and in a decoder worker a
// drawing that uses more CPU time than the limit ends the worker (TCpuTimeLimit), so its picture
// is refused as the decoder stopped. The limit is of CPU time, so a busy machine never refuses a
// good file. A translation's absurd coordinates are refused by its caller before drawing
// (HasAbsurdCoordinates).
class TMetafileDrawing
{
public:
    // Any coordinate beyond this, in the drawing's own units, is no drawing.
    static constexpr double MaxCoordinate = 1e7;
    // Of the worker's CPU time while it draws.
    static constexpr std::chrono::milliseconds DefaultLimit{1500};

    static bool HasAbsurdCoordinates(const QByteArray& svg);
    static QImage Draw(const QByteArray& svg, QSize target, TDecodeBudget::TReservation held,
                       std::chrono::milliseconds limit = DefaultLimit);
    // The same for a drawing read already (an SVG file, read once for its size and its drawing).
    static QImage Draw(QSvgRenderer& renderer, QSize target, TDecodeBudget::TReservation held,
                       std::chrono::milliseconds limit = DefaultLimit);

private:
    static QImage Painted(QSvgRenderer& renderer, QSize target);
};
