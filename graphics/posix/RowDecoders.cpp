#include "graphics/RowDecoders.h"

#include "graphics/BmpRows.h"
#include "graphics/DecoderTable.h"
#include "graphics/GifRows.h"
#include "graphics/PngRows.h"

namespace {
constexpr std::array<TDecoderOfFormat<TRowDecoder>, 3> Decoders{{
    {TPictureKind::Png, {PngRowsSize, PngRowsCost, DecodePngRows}},
    {TPictureKind::Gif, {GifRowsSize, GifRowsCost, DecodeGifRows}},
    {TPictureKind::Bitmap, {BmpRowsSize, BmpRowsCost, DecodeBmpRows}},
}};
} // namespace

const TRowDecoder* RowDecoderFor(TPictureKind kind)
{
    return DecoderFor(Decoders, kind);
}
