// A row decoder over any bytes, as the program reads them: an error, or the size its header
// gave, an orientation and every row of it once, top to bottom, reduced as a thumbnail is.
// ORVANE_FUZZ_ROW_KIND chooses the format at build time.
#include "graphics/PngChunkCheck.h"
#include "graphics/RowDecoders.h"
#include "graphics/TRowReducer.h"
#include "utils/TMemorySource.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TRowDecoder& decoder = *RowDecoderFor(ORVANE_FUZZ_ROW_KIND);
    TMemorySource bytes({data, size});
    try
    {
        // As the program reads a PNG: its chunk walk first, which refuses a chunk longer than the
        // file before libpng would make room for it.
        if (ORVANE_FUZZ_ROW_KIND == TPictureKind::Png)
            CheckPngChunks(bytes);
        const QSize own = decoder.Size(bytes);
        // Larger pictures are read as these are, only slower.
        if (own.isEmpty() || std::int64_t{own.width()} * own.height() > (1 << 22))
            return 0;
        const int orientation = decoder.Orientation(bytes);
        if (orientation < 1 || orientation > 8)
            std::abort();
        std::optional<TRowReducer> reducer;
        int next = 0;
        TRowsHandler handler;
        handler.Begin = [&](QSize decoded) {
            if (decoded != own)
                std::abort();
            reducer.emplace(own, own.boundedTo(QSize(98, 98)));
            return true;
        };
        handler.Row = [&](int y, const std::uint8_t* bgra) {
            if (y != next++ || !reducer)
                std::abort();
            reducer->Add(y, bgra);
        };
        decoder.Decode(bytes, handler);
        if (next != own.height())
            std::abort();
        reducer->Take();
    }
    catch (const std::runtime_error&)
    {}
    catch (const std::bad_alloc&)
    {}
    return 0;
}
