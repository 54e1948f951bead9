// A picture of today's formats read through its library as the loader reads it, at a small size:
// an error or a picture, never a fault. ORVANE_FUZZ_CODEC_KIND chooses the format at build time.
#include "graphics/CodecDecoders.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TCodecDecoder* decoder = CodecDecoderFor(ORVANE_FUZZ_CODEC_KIND);
    const QByteArray bytes = RawBytes({data, size});
    try
    {
        // The loader's bound on what it decodes, smaller: the fuzzer's memory is not the budget.
        const QSize own = decoder->Size(bytes);
        if (own.isEmpty() || std::int64_t{own.width()} * own.height() > std::int64_t{2048} * 2048)
            return 0;
        decoder->Decode(bytes, own.boundedTo(QSize(64, 64)));
    }
    catch (const std::runtime_error&)
    {}
    return 0;
}
