/*
 * Reads a WebP picture's size, reckons the memory its decoding takes, and decodes it no larger
 * than asked. Callers see upright sizes, while libwebp works in stored ones, so the orientation is
 * applied to the size going out, to the wanted size coming in and to the finished image. Still
 * pictures are scaled by libwebp as they decode; an animation's first frame is composed whole and
 * then reduced row by row. Failures to decode are thrown as std::runtime_error.
 */
#include "graphics/posix/WebpPicture.h"

#include "graphics/ExifOrientation.h"
#include "graphics/TRowReducer.h"
#include "graphics/UprightImage.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <stdexcept>

namespace {

const std::uint8_t* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

WebPBitstreamFeatures Features(const QByteArray& data)
{
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(Bytes(data), static_cast<std::size_t>(data.size()), &features) != VP8_STATUS_OK ||
        features.width <= 0 || features.height <= 0)
        throw std::runtime_error("Not a WebP picture");
    return features;
}

int Orientation(const QByteArray& data)
{
    return ExifOrientation({Bytes(data), static_cast<std::size_t>(data.size())});
}

struct TAnimDecoderDeleter
{
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// An animation's first frame on its canvas, reduced to `target`.
QImage FirstFrame(const QByteArray& data, QSize canvas, QSize target)
{
    // The options are set before the decoder is made, which reads them then. The decoder also
    // reads the file's bytes in place, so `data` must outlive it.
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        throw std::runtime_error("No WebP decoder");
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData bytes{Bytes(data), static_cast<std::size_t>(data.size())};
    const std::unique_ptr<WebPAnimDecoder, TAnimDecoderDeleter> decoder(WebPAnimDecoderNew(&bytes, &options));
    std::uint8_t* pixels = nullptr;
    int timestamp = 0;
    if (!decoder || !WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp) || !pixels)
        throw std::runtime_error("The WebP animation is damaged");
    TRowReducer reducer(canvas, target);
    // The pixels belong to the decoder, so they are reduced while it is still alive. Its rows are
    // packed without padding, four bytes a pixel.
    for (int y = 0; y < canvas.height(); ++y)
        reducer.Add(y, pixels + std::ptrdiff_t{y} * canvas.width() * 4);
    return reducer.Take();
}

} // namespace

QSize WebpSize(const QByteArray& data)
{
    const WebPBitstreamFeatures features = Features(data);
    return UprightSize(QSize(features.width, features.height), Orientation(data));
}

std::int64_t WebpCost(const QByteArray& data, QSize own)
{
    const WebPBitstreamFeatures features = Features(data);
    const std::int64_t pixels = std::int64_t{own.width()} * own.height();
    // An animation's canvas and the frame before it; a lossless picture is decoded whole, with
    // its transforms' data. A lossy one holds a few rows of macroblocks and the rescaler's rows.
    if (features.has_animation)
        return pixels * 8;
    if (features.format == 2)
        return pixels * 6;
    // The longer side is used because `own` is upright and the stored width may be either side.
    // For 4000 by 3000 this is 1,024,000 bytes, against 72,000,000 for a lossless picture and
    // 96,000,000 for an animation.
    return std::int64_t{std::max(own.width(), own.height())} * 16 * 4 * 4;
}

QImage DecodeWebp(const QByteArray& data, QSize wanted)
{
    const WebPBitstreamFeatures features = Features(data);
    const int orientation = Orientation(data);
    const QSize stored(features.width, features.height);
    // The reduction is made before the picture is turned.
    const QSize target = (wanted.isValid() ? UprightSize(wanted, orientation) : stored).boundedTo(stored);
    if (features.has_animation)
        return UprightImage(FirstFrame(data, stored, target), orientation);
    QImage image(target, features.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw std::runtime_error("No memory for the picture");
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw std::runtime_error("No WebP decoder");
    if (target != stored)
    {
        config.options.use_scaling = 1;
        config.options.scaled_width = target.width();
        config.options.scaled_height = target.height();
    }
    // Straight into the image: the toolkit's 32-bit formats are blue, green, red, alpha in memory.
    config.output.colorspace = MODE_BGRA;
    // libwebp writes into the image's own buffer and allocates no output, so there is none to
    // free. The stride comes from the image, whose rows may be padded.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
    config.output.u.RGBA.size = static_cast<std::size_t>(image.sizeInBytes());
    if (WebPDecode(Bytes(data), static_cast<std::size_t>(data.size()), &config) != VP8_STATUS_OK)
        throw std::runtime_error("The WebP picture is damaged");
    return UprightImage(image, orientation);
}
