/*
 * Answers decoder lookups from a shared library, loaded when a kind it serves is first asked for.
 * UseCodecModule only registers the three lookups; each gives null for a kind not listed, or when
 * the library or its entry function is not found.
 */
#include "graphics/CodecModule.h"

#include "graphics/CodecDecoders.h"
#include "utils/ExecutablePath.h"

#include <dlfcn.h>

namespace {

constexpr char ModuleName[] = "orvane-codecs.so";

bool InModule(TPictureKind kind)
{
    switch (kind)
    {
    case TPictureKind::Avif:
    case TPictureKind::Heif:
    case TPictureKind::Jxl:
    case TPictureKind::Webp:
    case TPictureKind::Tiff:
    case TPictureKind::Wmf:
    case TPictureKind::Emf:
        return true;
    default:
        return false;
    }
}

// The module's decoders, opened once for the process's life; none where it cannot be opened.
const TCodecLibraries& Module()
{
    static const TCodecLibraries libraries = [] {
        // RTLD_NOW makes an unresolved function fail here, not in the middle of a decode. The
        // handle is never closed, as the pointers handed out lead into the module.
        void* module = dlopen((ProgramFolder() + ModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return TCodecLibraries{};
        using TEntry = TCodecLibraries (*)();
        const auto entry = reinterpret_cast<TEntry>(dlsym(module, "OrvaneCodecLibraries"));
        return entry != nullptr ? entry() : TCodecLibraries{};
    }();
    return libraries;
}

const TCodecDecoder* ModuleDecoderFor(TPictureKind kind)
{
    // The kind is tested first, so an unlisted one never loads the module.
    return InModule(kind) && Module().DecoderFor != nullptr ? Module().DecoderFor(kind) : nullptr;
}

TMetafileTranslator ModuleTranslatorFor(TPictureKind kind)
{
    return InModule(kind) && Module().TranslatorFor != nullptr ? Module().TranslatorFor(kind) : nullptr;
}

const TRowDecoder* ModuleRowsFor(TPictureKind kind)
{
    return InModule(kind) && Module().RowsFor != nullptr ? Module().RowsFor(kind) : nullptr;
}

} // namespace

void UseCodecModule()
{
    RegisterCodecLibraries({ModuleDecoderFor, ModuleTranslatorFor, ModuleRowsFor});
}
