#include "graphics/RowDecoders.h"

#include "graphics/BmpRows.h"

namespace {
constexpr TRowDecoder Bmp{BmpRowsSize, BmpRowsCost, DecodeBmpRows};
} // namespace

// The Windows toolkit keeps its libpng inside and there is no giflib: its readers read those.
const TRowDecoder* RowDecoderFor(TPictureKind kind)
{
    return kind == TPictureKind::Bitmap ? &Bmp : nullptr;
}
