#include "graphics/posix/JxlPicture.h"

#include "graphics/TRowReducer.h"

#include <jxl/decode.h>

#include <memory>
#include <stdexcept>
#include <vector>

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
    // The RGBA picture the decoder writes into and its own planes besides (measured: 37 MB for a
    // 12-megapixel lossy photo, 8 MB for a lossless one).
    return std::int64_t{own.width()} * own.height() * 7;
}

QImage DecodeJxl(const QByteArray& data, QSize wanted)
{
    const TDecoder decoder = Opened(data, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE);
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    // The decoder's whole-picture output: a buffer of its own, reduced once it is full. (Handed
    // over in pieces instead, the library keeps a picture of floats, twice the memory.)
    std::vector<std::uint8_t> pixels;
    QSize size;
    for (;;)
    {
        switch (JxlDecoderProcessInput(decoder.get()))
        {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info{};
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                throw std::runtime_error("The JPEG XL picture is damaged");
            size = UprightSize(info);
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t bytes = 0;
            if (size.isEmpty() ||
                JxlDecoderImageOutBufferSize(decoder.get(), &format, &bytes) != JXL_DEC_SUCCESS ||
                bytes != std::size_t{4} * static_cast<std::size_t>(size.width()) *
                             static_cast<std::size_t>(size.height()))
                throw std::runtime_error("The JPEG XL picture is damaged");
            pixels.resize(bytes);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(), bytes) != JXL_DEC_SUCCESS)
                throw std::runtime_error("The JPEG XL picture is damaged");
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            if (pixels.empty())
                throw std::runtime_error("The JPEG XL picture is damaged");
            // The first frame of an animation is enough.
            TRowReducer reducer(size, wanted.isValid() ? wanted : size);
            const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(size.width());
            for (int y = 0; y < size.height(); ++y)
                reducer.AddRgb(y, pixels.data() + rowBytes * static_cast<std::size_t>(y), 4);
            return reducer.Take();
        }
        default:
            throw std::runtime_error("The JPEG XL picture is damaged");
        }
    }
}
