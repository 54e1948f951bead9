#include "graphics/CodecDecoders.h"

#include "graphics/DecoderTable.h"
#include "graphics/posix/AvifPicture.h"
#include "graphics/posix/HeifPicture.h"
#include "graphics/posix/JxlPicture.h"

namespace {
constexpr std::array<TDecoderOfFormat<TCodecDecoder>, 3> Decoders{{
    {TPictureKind::Avif, {AvifSize, AvifCost, DecodeAvif}},
    {TPictureKind::Heif, {HeifSize, HeifCost, DecodeHeif}},
    {TPictureKind::Jxl, {JxlSize, JxlCost, DecodeJxl}},
}};
} // namespace

const TCodecDecoder* CodecDecoderFor(TPictureKind kind)
{
    return DecoderFor(Decoders, kind);
}
