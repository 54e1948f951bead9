#include "graphics/posix/AvifPicture.h"

#include <avif/avif.h>

#include <QTransform>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

struct TDecoderDeleter
{
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
using TDecoder = std::unique_ptr<avifDecoder, TDecoderDeleter>;

// The file parsed, its first picture's header read; nothing decoded yet.
TDecoder Parsed(const QByteArray& data)
{
    TDecoder decoder(avifDecoderCreate());
    if (!decoder)
        throw std::runtime_error("No memory for the AVIF decoder");
    decoder->maxThreads = 1;
    if (avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const std::uint8_t*>(data.constData()),
                               static_cast<std::size_t>(data.size())) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK)
        throw std::runtime_error("Not an AVIF picture");
    return decoder;
}

bool Turned(const avifImage& image)
{
    return (image.transformFlags & AVIF_TRANSFORM_IROT) && image.irot.angle % 2 == 1;
}

} // namespace

QSize AvifSize(const QByteArray& data)
{
    const TDecoder decoder = Parsed(data);
    const QSize stored(static_cast<int>(decoder->image->width), static_cast<int>(decoder->image->height));
    return Turned(*decoder->image) ? stored.transposed() : stored;
}

std::int64_t AvifCost(const QByteArray&, QSize own)
{
    // The decoded planes (up to 16 bits a sample, three samples and alpha), the RGB copy and the
    // turned one.
    return std::int64_t{own.width()} * own.height() * 16;
}

QImage DecodeAvif(const QByteArray& data, QSize)
{
    const TDecoder decoder = Parsed(data);
    if (avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK)
        throw std::runtime_error("The AVIF picture is damaged");
    const avifImage& frame = *decoder->image;
    QImage image(static_cast<int>(frame.width), static_cast<int>(frame.height), QImage::Format_ARGB32);
    if (image.isNull())
        throw std::runtime_error("No memory for the picture");
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoder->image);
    rgb.format = AVIF_RGB_FORMAT_BGRA; // the toolkit's ARGB32 in memory
    rgb.depth = 8;
    rgb.pixels = image.bits();
    rgb.rowBytes = static_cast<std::uint32_t>(image.bytesPerLine());
    if (avifImageYUVToRGB(decoder->image, &rgb) != AVIF_RESULT_OK)
        throw std::runtime_error("The AVIF picture could not be converted");
    if (!frame.alphaPlane)
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
    // Rotation first, anticlockwise in quarter turns, then the mirror, as the format orders them.
    if ((frame.transformFlags & AVIF_TRANSFORM_IROT) && frame.irot.angle % 4 != 0)
        image = image.transformed(QTransform().rotate(-90.0 * (frame.irot.angle % 4)));
    if (frame.transformFlags & AVIF_TRANSFORM_IMIR)
        image = frame.imir.mode == 0 ? image.mirrored(false, true) : image.mirrored(true, false);
    return image;
}
