/*
 * Looks up a picture kind's size, cost and decode functions in a constant table that names them
 * directly, so whatever links this code links the AVIF, HEIF, JPEG XL and WebP decoders too.
 */
#include "graphics/CodecDecoders.h"

#include "graphics/DecoderTable.h"
#include "graphics/posix/AvifPicture.h"
#include "graphics/posix/HeifPicture.h"
#include "graphics/posix/JxlPicture.h"
#include "graphics/posix/WebpPicture.h"

namespace {
constexpr std::array<TDecoderOfFormat<TCodecDecoder>, 4> Decoders{{
    {TPictureKind::Avif, {AvifSize, AvifCost, DecodeAvif}},
    {TPictureKind::Heif, {HeifSize, HeifCost, DecodeHeif}},
    {TPictureKind::Jxl, {JxlSize, JxlCost, DecodeJxl}},
    {TPictureKind::Webp, {WebpSize, WebpCost, DecodeWebp}},
}};
} // namespace

const TCodecDecoder* CodecDecoderFor(TPictureKind kind)
{
    return DecoderFor(Decoders, kind);
}
