#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// HEIF and HEIC through libheif, which turns the picture itself; a thumbnail the file holds is
// taken where it covers the size wanted.
QSize HeifSize(const QByteArray& data);
std::int64_t HeifCost(const QByteArray& data, QSize own);
QImage DecodeHeif(const QByteArray& data, QSize wanted);
