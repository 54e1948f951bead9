#pragma once

#include <QByteArray>
#include <QSize>

#include <cstdint>

// The coefficients libjpeg keeps for a multi-scan file: 64 values of 2 bytes per block of every
// component, whatever the output size; 0 for a baseline file, which decodes row group by row
// group. A file whose header cannot be read costs as a three-component progressive one.
std::int64_t JpegCoefficientBytes(const QByteArray& data, QSize own);
