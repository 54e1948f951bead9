#include "graphics/RowDecoders.h"

#include "graphics/BmpRows.h"
#include "graphics/DecoderTable.h"
#include "graphics/FileOrientation.h"

namespace {
// The Windows toolkit keeps its libpng inside and there is no giflib or libtiff: its readers read those.
constexpr std::array<TDecoderOfFormat<TRowDecoder>, 1> Decoders{{
    {TPictureKind::Bitmap, {BmpRowsSize, BmpRowsCost, FileOrientation, DecodeBmpRows}},
}};
} // namespace

const TRowDecoder* RowDecoderFor(TPictureKind kind)
{
    return DecoderFor(Decoders, kind);
}
