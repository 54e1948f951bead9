#include "graphics/CodecDecoders.h"

namespace {
// Constant-initialised, so that a registration from another file's start-up finds it ready. The
// cross build registers none: the loader refuses those formats by name and GDI plays metafiles.
TCodecLibraries Registered{};
} // namespace

void RegisterCodecLibraries(const TCodecLibraries& libraries)
{
    Registered = libraries;
}

const TCodecDecoder* CodecDecoderFor(TPictureKind kind)
{
    return Registered.DecoderFor != nullptr ? Registered.DecoderFor(kind) : nullptr;
}

TMetafileTranslator MetafileTranslatorFor(TPictureKind kind)
{
    return Registered.TranslatorFor != nullptr ? Registered.TranslatorFor(kind) : nullptr;
}

const TRowDecoder* CodecRowDecoderFor(TPictureKind kind)
{
    return Registered.RowsFor != nullptr ? Registered.RowsFor(kind) : nullptr;
}
