// A metafile translated and drawn as the loader draws it, at a small size: an error or a
// picture, never a fault. ORVANE_FUZZ_METAFILE_KIND chooses the format at build time.
#include "graphics/RenderMetafile.h"
#include "graphics/TDecodeBudget.h"
#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        RenderMetafile(
            RawBytes({data, size}), ORVANE_FUZZ_METAFILE_KIND, 96,
            [](QSize own) { return own.boundedTo(QSize(256, 256)).expandedTo(QSize(1, 1)); },
            TDecodeBudget::Shared().Reserve(1 << 20));
    }
    catch (const std::runtime_error&)
    {}
    return 0;
}
