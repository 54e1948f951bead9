/*
 * Hands out the decoders linked with this code as one set of three lookup functions, returned by
 * value. Each lookup searches its own constant table by picture kind: whole-picture codecs,
 * metafile translators to SVG, or the TIFF row decoder. No kind stands in two tables.
 */
#include "graphics/posix/CodecLibraries.h"

#include "graphics/DecoderTable.h"
#include "graphics/TiffRows.h"
#include "graphics/posix/AvifPicture.h"
#include "graphics/posix/HeifPicture.h"
#include "graphics/posix/JxlPicture.h"
#include "graphics/posix/TEmfDecoder.h"
#include "graphics/posix/TWmfDecoder.h"
#include "graphics/posix/WebpPicture.h"

namespace {
constexpr std::array<TDecoderOfFormat<TCodecDecoder>, 4> Decoders{{
    {TPictureKind::Avif, {AvifSize, AvifCost, DecodeAvif}},
    {TPictureKind::Heif, {HeifSize, HeifCost, DecodeHeif}},
    {TPictureKind::Jxl, {JxlSize, JxlCost, DecodeJxl}},
    {TPictureKind::Webp, {WebpSize, WebpCost, DecodeWebp}},
}};
constexpr std::array<TDecoderOfFormat<TMetafileTranslator>, 2> Translators{{
    {TPictureKind::Wmf, TWmfDecoder::ToSvg},
    {TPictureKind::Emf, TEmfDecoder::ToSvg},
}};
constexpr std::array<TDecoderOfFormat<TRowDecoder>, 1> RowDecoders{{
    {TPictureKind::Tiff, {TiffRowsSize, TiffRowsCost, TiffRowsOrientation, DecodeTiffRows}},
}};

const TCodecDecoder* DecoderOf(TPictureKind kind)
{
    return DecoderFor(Decoders, kind);
}

TMetafileTranslator TranslatorOf(TPictureKind kind)
{
    // The lookup gives a pointer to the table's entry, and the entry is the translator itself, so
    // it is followed only when not null: Avif has no entry here and yields null.
    const TMetafileTranslator* translator = DecoderFor(Translators, kind);
    return translator != nullptr ? *translator : nullptr;
}

const TRowDecoder* RowDecoderOf(TPictureKind kind)
{
    return DecoderFor(RowDecoders, kind);
}

} // namespace

TCodecLibraries LinkedCodecLibraries()
{
    return {DecoderOf, TranslatorOf, RowDecoderOf};
}
