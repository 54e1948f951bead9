#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// AVIF through libavif, which leaves its rotation and mirror to the caller: applied here.
QSize AvifSize(const QByteArray& data);
std::int64_t AvifCost(const QByteArray& data, QSize own);
QImage DecodeAvif(const QByteArray& data, QSize wanted);
