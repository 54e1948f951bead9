/*
 * Turns stored pictures and their sizes upright by orientation number, 1 to 8, using mirroring and
 * clockwise quarter turns. Both functions must agree on which orientations swap the sides, or a
 * target sized by one will not fit the other.
 */
#include "graphics/UprightImage.h"

#include "graphics/ExifOrientation.h"

#include <QTransform>

QSize UprightSize(QSize stored, int orientation)
{
    return SwapsSides(orientation) ? stored.transposed() : stored;
}

QImage UprightImage(const QImage& stored, int orientation)
{
    switch (orientation)
    {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5: // transposed: flipped, then turned a quarter clockwise
        return stored.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7: // transverse: mirrored, then turned a quarter clockwise
        return stored.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
        return stored.transformed(QTransform().rotate(270));
    // Orientation 1 and any number out of range leave the picture as it is.
    default:
        return stored;
    }
}
