#pragma once

#include <QImage>
#include <QSize>

// A picture's size and pixels as it is meant to be seen, given the orientation its metadata
// names (see ExifOrientation). Transposing is its own inverse: UprightSize also turns an
// upright size back into the stored one.
QSize UprightSize(QSize stored, int orientation);
QImage UprightImage(const QImage& stored, int orientation);
