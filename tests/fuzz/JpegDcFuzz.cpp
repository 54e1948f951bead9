// The DC thumbnail decoder against libjpeg: whatever file it takes, libjpeg decodes too, to the
// same DC coefficients and quantisation steps.
#include "graphics/jpeg/TJpegDcDecoder.h"
#include "graphics/jpeg/TJpegMarkerReader.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/JpegOracle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (!SmallJpegFrame(bytes, 1 << 22))
        return 0; // libjpeg's coefficients of a huge frame would not fit the fuzzer's memory
    const QByteArray file = RawBytes(bytes);
    const std::optional<std::vector<TJpegDcDecoder::TDcPlane>> ours = TJpegDcDecoder::ReadDcPlanes(file);
    if (!ours)
        return 0;
    const std::optional<std::vector<TLibjpegDc>> theirs = LibjpegDcCoefficients(bytes);
    if (!theirs || theirs->size() != ours->size())
        std::abort(); // taken, though libjpeg refuses it
    for (std::size_t c = 0; c < ours->size(); ++c)
    {
        const auto& a = (*ours)[c];
        const auto& b = (*theirs)[c];
        const auto differs = std::mismatch(a.Dc.begin(), a.Dc.end(), b.Dc.begin(), b.Dc.end());
        if (a.Quant != b.Quant || differs.first != a.Dc.end() || differs.second != b.Dc.end())
        {
            const auto at = differs.first - a.Dc.begin();
            std::fprintf(stderr,
                         "component %zu: step %d, libjpeg's %d; %zu and %zu DC values, block %td: %d, %d\n",
                         c, a.Quant, b.Quant, a.Dc.size(), b.Dc.size(), at,
                         differs.first != a.Dc.end() ? *differs.first : 0,
                         differs.second != b.Dc.end() ? *differs.second : 0);
            std::abort(); // other DC values than libjpeg's
        }
    }
    const TJpegMarkerReader::TFrame frame = FirstFrame(bytes);
    if (!TJpegDcDecoder::Decode(file, QSize((frame.Width + 7) / 8, (frame.Height + 7) / 8)))
        std::abort(); // the planes were read, the picture must follow
    return 0;
}
