/*
 * Carries a picture through a message as width, height, format number, pixel ratio and then the
 * bare rows. Writer and reader must agree on the order and type of these fields, as nothing in the
 * message labels them. The reader checks the header before it allocates anything.
 */
#include "graphics/ImageMessage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace {

// Each of these takes whole bytes a pixel, 3 or 4, which the depth / 8 row sizes below depend on.
constexpr QImage::Format SentFormats[] = {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32,
                                          QImage::Format_ARGB32_Premultiplied};

bool Sent(QImage::Format format)
{
    return std::find(std::begin(SentFormats), std::end(SentFormats), format) != std::end(SentFormats);
}

// The format a message names, if it is one a worker sends: any other number is no format.
std::optional<QImage::Format> SentFormat(std::int32_t code)
{
    for (const QImage::Format format : SentFormats)
        if (static_cast<std::int32_t>(format) == code)
            return format;
    return std::nullopt;
}

} // namespace

void PutImage(TMessageWriter& writer, const QImage& original)
{
    const QImage image = original.isNull() || Sent(original.format())
                             ? original
                             : original.convertToFormat(original.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                   : QImage::Format_RGB32);
    writer.Put<std::int32_t>(image.width())
        .Put<std::int32_t>(image.height())
        .Put<std::int32_t>(static_cast<std::int32_t>(image.format()))
        .Put<double>(image.isNull() ? 1.0 : image.devicePixelRatio());
    // QImage pads scan lines to four bytes: an RGB888 row 5 pixels wide occupies 16 bytes, of
    // which 15 are sent.
    const auto rowBytes =
        static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.depth() / 8);
    for (int y = 0; y < image.height(); ++y)
        writer.PutBytes(image.constScanLine(y), rowBytes);
}

QImage GetImage(TMessageReader& reader, int maxSide)
{
    const auto width = reader.Get<std::int32_t>(), height = reader.Get<std::int32_t>();
    const std::optional<QImage::Format> format = SentFormat(reader.Get<std::int32_t>());
    const auto ratio = reader.Get<double>();
    // A null picture is written as 0 by 0 without rows; it must return before the format check,
    // which its invalid format would fail.
    if (width == 0 && height == 0)
        return {};
    // The ratio test is written as a negation so that NaN is refused too.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || !format ||
        !(ratio > 0 && ratio <= 16))
        throw std::runtime_error("A decoder's answer holds no picture");
    QImage image(width, height, *format);
    if (image.isNull())
        throw std::runtime_error("Not enough memory for the picture");
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(image.depth() / 8);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), reader.GetBytes(rowBytes), rowBytes);
    image.setDevicePixelRatio(ratio);
    return image;
}
