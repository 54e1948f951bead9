#include "graphics/posix/JxlPicture.h"

#include "graphics/TRowReducer.h"
#include "graphics/posix/CodecThreads.h"

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct TDecoderDeleter
{
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
using TDecoder = std::unique_ptr<JxlDecoder, TDecoderDeleter>;

struct TRunnerDeleter
{
    void operator()(void* runner) const { JxlThreadParallelRunnerDestroy(runner); }
};
using TRunner = std::unique_ptr<void, TRunnerDeleter>;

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

// The header's basic information.
JxlBasicInfo Info(const QByteArray& data)
{
    const TDecoder decoder = Opened(data, JXL_DEC_BASIC_INFO);
    JxlBasicInfo info{};
    if (JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        throw std::runtime_error("Not a JPEG XL picture");
    return info;
}

// RGB where the picture is opaque, RGBA where it has transparency.
std::uint32_t ChannelsOf(const JxlBasicInfo& info)
{
    return info.alpha_bits > 0 ? 4 : 3;
}

} // namespace

QSize JxlSize(const QByteArray& data)
{
    return UprightSize(Info(data));
}

std::int64_t JxlCost(const QByteArray& data, QSize own)
{
    // The picture the decoder writes into (RGB, or RGBA where it has transparency) and its own
    // planes and threads' buffers besides (measured: 41 MB of them for a 12-megapixel lossy photo
    // on six threads, 8 MB for a lossless one).
    const std::int64_t area = std::int64_t{own.width()} * own.height();
    return area * ChannelsOf(Info(data)) + area * 7 / 2;
}

QImage DecodeJxl(const QByteArray& data, QSize wanted)
{
    // A thumbnail of an eighth of the picture or less is made from the first pass, the averages
    // of 8 x 8 blocks, without the rest of the file's detail.
    const bool firstPass = [&] {
        const QSize own = UprightSize(Info(data));
        return wanted.isValid() && wanted.width() * 8 <= own.width() && wanted.height() * 8 <= own.height();
    }();
    const TDecoder decoder =
        Opened(data, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE | (firstPass ? JXL_DEC_FRAME_PROGRESSION : 0));
    if (firstPass && JxlDecoderSetProgressiveDetail(decoder.get(), kDC) != JXL_DEC_SUCCESS)
        throw std::runtime_error("The JPEG XL picture is damaged");
    const TRunner runner(JxlThreadParallelRunnerCreate(nullptr, static_cast<std::size_t>(CodecThreads())));
    if (runner &&
        JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
        throw std::runtime_error("No memory for the JPEG XL decoder");
    JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    // The decoder's whole-picture output: a buffer of its own, reduced once it is full. (Handed
    // over in rows instead, the library keeps a picture of floats, twice the memory.)
    std::vector<std::uint8_t> pixels;
    QSize size;
    const auto reduced = [&] {
        if (pixels.empty())
            throw std::runtime_error("The JPEG XL picture is damaged");
        TRowReducer reducer(size, wanted.isValid() ? wanted : size);
        const std::size_t rowBytes =
            std::size_t{format.num_channels} * static_cast<std::size_t>(size.width());
        for (int y = 0; y < size.height(); ++y)
            reducer.AddRgb(y, pixels.data() + rowBytes * static_cast<std::size_t>(y),
                           static_cast<int>(format.num_channels));
        return reducer.Take();
    };
    for (;;)
    {
        switch (JxlDecoderProcessInput(decoder.get()))
        {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info{};
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                throw std::runtime_error("The JPEG XL picture is damaged");
            size = UprightSize(info);
            format.num_channels = ChannelsOf(info);
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t bytes = 0;
            if (size.isEmpty() ||
                JxlDecoderImageOutBufferSize(decoder.get(), &format, &bytes) != JXL_DEC_SUCCESS ||
                bytes != std::size_t{format.num_channels} * static_cast<std::size_t>(size.width()) *
                             static_cast<std::size_t>(size.height()))
                throw std::runtime_error("The JPEG XL picture is damaged");
            pixels.resize(bytes);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(), bytes) != JXL_DEC_SUCCESS)
                throw std::runtime_error("The JPEG XL picture is damaged");
            break;
        }
        case JXL_DEC_FRAME_PROGRESSION:
            // Where the pass cannot be drawn, the decode goes on to the whole picture.
            if (JxlDecoderFlushImage(decoder.get()) == JXL_DEC_SUCCESS)
                return reduced();
            break;
        case JXL_DEC_FULL_IMAGE:
            // The first frame of an animation is enough.
            return reduced();
        default:
            throw std::runtime_error("The JPEG XL picture is damaged");
        }
    }
}
