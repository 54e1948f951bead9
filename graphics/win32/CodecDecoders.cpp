#include "graphics/CodecDecoders.h"

// The cross build has none of the codecs' libraries: the loader refuses their formats by name.
const TCodecDecoder* CodecDecoderFor(TPictureKind)
{
    return nullptr;
}
