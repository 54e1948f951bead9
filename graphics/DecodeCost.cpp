#include "graphics/DecodeCost.h"

#include "graphics/jpeg/Jpeg.h"

#include <algorithm>

namespace {

std::int64_t Area(QSize size)
{
    return std::int64_t{size.width()} * size.height();
}

struct TPngHeader
{
    int Depth = 8;
    int ColourType = 0;
    bool Interlaced = false;
};

TPngHeader PngHeader(const QByteArray& data)
{
    TPngHeader header;
    // Signature (8), IHDR length and type (8), width, height (8), depth, colour type,
    // compression, filter, interlace.
    if (data.size() >= 29)
    {
        header.Depth = static_cast<unsigned char>(data[24]);
        header.ColourType = static_cast<unsigned char>(data[25]);
        header.Interlaced = data[28] != 0;
    }
    return header;
}

} // namespace

bool PngScalesRowByRow(const QByteArray& data)
{
    const TPngHeader header = PngHeader(data);
    return (header.ColourType == 2 || header.ColourType == 6) && header.Depth == 8 && !header.Interlaced;
}

QSize GifScreenSize(const QByteArray& data)
{
    if (data.size() < 10)
        return {};
    const auto word = [&](int at) {
        return static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8);
    };
    return QSize(word(6), word(8));
}

std::int64_t DecodeCost(TPictureKind kind, const QByteArray& data, QSize own, QSize decoded)
{
    const std::int64_t full = Area(own);
    const std::int64_t out = Area(decoded) * 4;
    const bool scaled = decoded != own;
    switch (kind)
    {
    case TPictureKind::Jpeg:
        // Scaled: the decoder's output at the nearest eighth above the size, then the copy.
        return JpegCoefficientBytes(data, own) + (scaled ? 5 * out : out);
    case TPictureKind::Png: {
        // The reader scales row by row only 8-bit colour without interlacing; every other kind
        // is read whole, and grey, palette and 16-bit pictures then take a converted copy too.
        if (scaled && PngScalesRowByRow(data))
            return 2 * out + 8 * std::int64_t{own.width()};
        const TPngHeader header = PngHeader(data);
        const bool colour = header.ColourType == 2 || header.ColourType == 6;
        const std::int64_t pixel = header.Depth == 16 ? 8 : colour ? 4 : 6;
        return full * pixel + (scaled ? out : 0);
    }
    case TPictureKind::Gif: {
        // Frames are drawn on a canvas of the logical screen, kept beside the frame handed out.
        const std::int64_t screen = std::max(full, Area(GifScreenSize(data)));
        return 2 * screen * 4 + (scaled ? full + out : 0);
    }
    default:
        // Read whole at four bytes a pixel; a scaled copy halves it first.
        return full * 4 + (scaled ? full + out : 0);
    }
}

std::int64_t MetafileCost(std::int64_t fileBytes, std::int64_t maxRenderedPixels)
{
    // The translation and its drawing's document take a few dozen times the file.
    return 32 * fileBytes + 4 * maxRenderedPixels;
}
