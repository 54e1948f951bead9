#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// JPEG XL through libjxl, which turns the picture itself.
QSize JxlSize(const QByteArray& data);
std::int64_t JxlCost(const QByteArray& data, QSize own);
QImage DecodeJxl(const QByteArray& data, QSize wanted);
