#include "graphics/posix/AvifPicture.h"

#include "graphics/TRowReducer.h"
#include "graphics/posix/CodecThreads.h"

#include <avif/avif.h>

#include <QTransform>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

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
    decoder->maxThreads = CodecThreads();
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

std::int64_t AvifCost(const QByteArray& data, QSize own)
{
    // The decoded planes as the header gives them, and half as much again for the decoder's own
    // (measured: 49 MB for a 12-megapixel picture of 8-bit 4:4:4 planes, 37 MB of them the
    // planes); the RGB rows are made a strip at a time.
    const TDecoder decoder = Parsed(data);
    const avifImage& image = *decoder->image;
    const int chroma = image.yuvFormat == AVIF_PIXEL_FORMAT_YUV444   ? 4
                       : image.yuvFormat == AVIF_PIXEL_FORMAT_YUV422 ? 2
                       : image.yuvFormat == AVIF_PIXEL_FORMAT_YUV420 ? 1
                                                                     : 0; // quarters of a sample
    const std::int64_t quarters = 4 + 2 * chroma + (image.alphaPlane || decoder->alphaPresent ? 4 : 0);
    const std::int64_t planes =
        std::int64_t{own.width()} * own.height() * quarters / 4 * (image.depth > 8 ? 2 : 1);
    return planes * 3 / 2;
}

QImage DecodeAvif(const QByteArray& data, QSize wanted)
{
    const TDecoder decoder = Parsed(data);
    if (avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK)
        throw std::runtime_error("The AVIF picture is damaged");
    const avifImage& frame = *decoder->image;
    const QSize stored(static_cast<int>(frame.width), static_cast<int>(frame.height));
    // The reduction is made before the picture is turned.
    const bool turned = Turned(frame);
    TRowReducer reducer(stored, wanted.isValid() ? (turned ? wanted.transposed() : wanted) : stored);
    // The planes are turned into RGB a strip at a time (strips of an even height, as chroma
    // subsampling asks) and each strip's rows reduced.
    constexpr std::uint32_t StripRows = 16;
    std::vector<std::uint8_t> strip(std::size_t{frame.width} * 4 * StripRows);
    for (std::uint32_t top = 0; top < frame.height; top += StripRows)
    {
        const std::uint32_t rows = std::min(StripRows, frame.height - top);
        avifImage view{};
        const avifCropRect rect{0, top, frame.width, rows};
        if (avifImageSetViewRect(&view, &frame, &rect) != AVIF_RESULT_OK)
            throw std::runtime_error("The AVIF picture could not be converted");
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, &view);
        rgb.format = AVIF_RGB_FORMAT_BGRA;
        rgb.depth = 8;
        rgb.pixels = strip.data();
        rgb.rowBytes = frame.width * 4;
        if (avifImageYUVToRGB(&view, &rgb) != AVIF_RESULT_OK)
            throw std::runtime_error("The AVIF picture could not be converted");
        for (std::uint32_t y = 0; y < rows; ++y)
            reducer.Add(static_cast<int>(top + y), strip.data() + std::size_t{y} * rgb.rowBytes);
    }
    QImage image = reducer.Take();
    // Rotation first, anticlockwise in quarter turns, then the mirror, as the format orders them.
    if ((frame.transformFlags & AVIF_TRANSFORM_IROT) && frame.irot.angle % 4 != 0)
        image = image.transformed(QTransform().rotate(-90.0 * (frame.irot.angle % 4)));
    if (frame.transformFlags & AVIF_TRANSFORM_IMIR)
        image = frame.imir.mode == 0 ? image.mirrored(false, true) : image.mirrored(true, false);
    return image;
}
