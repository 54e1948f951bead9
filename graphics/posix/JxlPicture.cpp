#include "graphics/posix/JxlPicture.h"

#include <jxl/decode.h>

#include <memory>
#include <stdexcept>

namespace {

struct TDecoderDeleter
{
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
using TDecoder = std::unique_ptr<JxlDecoder, TDecoderDeleter>;

// A decoder over the whole file, telling the events asked for.
TDecoder Opened(const QByteArray& data, int events)
{
    TDecoder decoder(JxlDecoderCreate(nullptr));
    if (!decoder)
        throw std::runtime_error("No memory for the JPEG XL decoder");
    if (JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const std::uint8_t*>(data.constData()),
                           static_cast<std::size_t>(data.size())) != JXL_DEC_SUCCESS)
        throw std::runtime_error("Not a JPEG XL picture");
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

// The size once turned by its orientation, as the decoder turns it.
QSize UprightSize(const JxlBasicInfo& info)
{
    const QSize stored(static_cast<int>(info.xsize), static_cast<int>(info.ysize));
    return info.orientation >= JXL_ORIENT_TRANSPOSE ? stored.transposed() : stored;
}

} // namespace

QSize JxlSize(const QByteArray& data)
{
    const TDecoder decoder = Opened(data, JXL_DEC_BASIC_INFO);
    JxlBasicInfo info{};
    if (JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        throw std::runtime_error("Not a JPEG XL picture");
    return UprightSize(info);
}

std::int64_t JxlCost(const QByteArray&, QSize own)
{
    // The decoder works on planes of floats, a picture of them and a few more of its own.
    return std::int64_t{own.width()} * own.height() * 24;
}

QImage DecodeJxl(const QByteArray& data, QSize)
{
    const TDecoder decoder = Opened(data, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE);
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage image;
    bool alpha = false;
    for (;;)
    {
        switch (JxlDecoderProcessInput(decoder.get()))
        {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info{};
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                throw std::runtime_error("The JPEG XL picture is damaged");
            alpha = info.alpha_bits > 0;
            image = QImage(UprightSize(info), QImage::Format_RGBA8888);
            if (image.isNull())
                throw std::runtime_error("No memory for the picture");
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t bytes = 0;
            if (image.isNull() ||
                JxlDecoderImageOutBufferSize(decoder.get(), &format, &bytes) != JXL_DEC_SUCCESS ||
                bytes != static_cast<std::size_t>(image.sizeInBytes()) ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &format, image.bits(), bytes) != JXL_DEC_SUCCESS)
                throw std::runtime_error("The JPEG XL picture is damaged");
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            // The first frame of an animation is enough.
            return image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        default:
            throw std::runtime_error("The JPEG XL picture is damaged");
        }
    }
}
