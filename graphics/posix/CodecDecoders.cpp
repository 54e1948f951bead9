#include "graphics/CodecDecoders.h"

#include "graphics/posix/AvifPicture.h"
#include "graphics/posix/HeifPicture.h"
#include "graphics/posix/JxlPicture.h"

namespace {
constexpr TCodecDecoder Avif{AvifSize, AvifCost, DecodeAvif};
constexpr TCodecDecoder Heif{HeifSize, HeifCost, DecodeHeif};
constexpr TCodecDecoder Jxl{JxlSize, JxlCost, DecodeJxl};
} // namespace

const TCodecDecoder* CodecDecoderFor(TPictureKind kind)
{
    switch (kind)
    {
    case TPictureKind::Avif:
        return &Avif;
    case TPictureKind::Heif:
        return &Heif;
    case TPictureKind::Jxl:
        return &Jxl;
    default:
        return nullptr;
    }
}
