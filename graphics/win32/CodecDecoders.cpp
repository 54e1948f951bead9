#include "graphics/CodecDecoders.h"

#include "graphics/DecoderTable.h"

namespace {
// The cross build has none of the codecs' libraries: the loader refuses their formats by name.
constexpr std::array<TDecoderOfFormat<TCodecDecoder>, 0> Decoders{};
} // namespace

const TCodecDecoder* CodecDecoderFor(TPictureKind kind)
{
    return DecoderFor(Decoders, kind);
}
