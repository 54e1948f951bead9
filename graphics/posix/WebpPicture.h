#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// WebP through libwebp, which reduces a still picture while it decodes it, a few rows at a time,
// and leaves the EXIF orientation to the caller: applied here. An animation shows its first frame.
QSize WebpSize(const QByteArray& data);
std::int64_t WebpCost(const QByteArray& data, QSize own);
QImage DecodeWebp(const QByteArray& data, QSize wanted);
