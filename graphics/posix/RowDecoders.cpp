/*
 * Finds the decoder that reads a format row by row. The table here is asked first, and a kind it
 * lacks goes on to the linked codecs' lookup.
 */
#include "graphics/RowDecoders.h"

#include "graphics/BmpRows.h"
#include "graphics/CodecDecoders.h"
#include "graphics/DecoderTable.h"
#include "graphics/FileOrientation.h"
#include "graphics/GifRows.h"
#include "graphics/PngRows.h"

namespace {
// Each entry fills TRowDecoder in order: size, cost, orientation, decoding.
constexpr std::array<TDecoderOfFormat<TRowDecoder>, 3> Decoders{{
    {TPictureKind::Png, {PngRowsSize, PngRowsCost, FileOrientation, DecodePngRows}},
    {TPictureKind::Gif, {GifRowsSize, GifRowsCost, FileOrientation, DecodeGifRows}},
    {TPictureKind::Bitmap, {BmpRowsSize, BmpRowsCost, FileOrientation, DecodeBmpRows}},
}};
} // namespace

const TRowDecoder* RowDecoderFor(TPictureKind kind)
{
    // TIFF's through libtiff, which only the executables that decode link.
    if (const TRowDecoder* decoder = DecoderFor(Decoders, kind))
        return decoder;
    return CodecRowDecoderFor(kind);
}
