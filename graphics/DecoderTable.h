#pragma once

#include "graphics/TPictureFormat.h"

#include <array>
#include <cstddef>

// Which decoder of a kind (row decoders, the codecs' decoders) this build has for a format: each
// platform lists its own, and the look-up is written once.
template <typename TDecoder> struct TDecoderOfFormat
{
    TPictureKind Kind;
    TDecoder Decoder;
};

// The entry's decoder for `kind`, or null where the table has none.
template <typename TDecoder, std::size_t Count>
const TDecoder* DecoderFor(const std::array<TDecoderOfFormat<TDecoder>, Count>& table, TPictureKind kind)
{
    for (const TDecoderOfFormat<TDecoder>& entry : table)
        if (entry.Kind == kind)
            return &entry.Decoder;
    return nullptr;
}
