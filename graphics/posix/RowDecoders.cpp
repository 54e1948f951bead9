#include "graphics/RowDecoders.h"

#include "graphics/BmpRows.h"
#include "graphics/GifRows.h"
#include "graphics/PngRows.h"

namespace {
constexpr TRowDecoder Png{PngRowsSize, PngRowsCost, DecodePngRows};
constexpr TRowDecoder Gif{GifRowsSize, GifRowsCost, DecodeGifRows};
constexpr TRowDecoder Bmp{BmpRowsSize, BmpRowsCost, DecodeBmpRows};
} // namespace

const TRowDecoder* RowDecoderFor(TPictureKind kind)
{
    switch (kind)
    {
    case TPictureKind::Png:
        return &Png;
    case TPictureKind::Gif:
        return &Gif;
    case TPictureKind::Bitmap:
        return &Bmp;
    default:
        return nullptr;
    }
}
