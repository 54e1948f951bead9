// The scan layout and the row decode by several decoders against one libjpeg decode of the
// whole file: the same refusal, or the same pixels.
#include "graphics/jpeg/DecodeJpegRows.h"
#include "graphics/jpeg/TJpegScanLayout.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct TRows
{
    bool Taken = false;
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;
};

TRows Decode(const std::string& path, std::size_t decoders)
{
    TRows rows;
    TJpegRowsHandler handler;
    handler.Cover = [](QSize own) { return own; };
    handler.Begin = [&](QSize decoded) {
        rows.Width = decoded.width();
        rows.Height = decoded.height();
        rows.Pixels.assign(static_cast<std::size_t>(rows.Width) * static_cast<std::size_t>(rows.Height) * 4,
                           0);
        return true;
    };
    handler.Row = [&](int y, const std::uint8_t* bgrx) {
        std::memcpy(rows.Pixels.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(rows.Width) * 4,
                    bgrx, static_cast<std::size_t>(rows.Width) * 4);
    };
    rows.Taken = DecodeJpegRows(path, handler, decoders);
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (!SmallJpegFrame(bytes, 1 << 20))
        return 0;
    // The layout's spans stay inside the file and in order.
    if (const std::optional<TJpegScanLayout> layout = TJpegScanLayout::Read(bytes))
        for (const TJpegScanLayout::TScan& scan : layout->Scans())
            if (scan.TablesBegin > scan.Begin || scan.Begin >= scan.End || scan.End > size)
                std::abort();
    const std::string path = InputFile(bytes, ".jpg");
    const TRows one = Decode(path, 1);
    const TRows several = Decode(path, 4);
    std::remove(path.c_str());
    if (several.Taken && (!one.Taken || several.Width != one.Width || several.Height != one.Height ||
                          several.Pixels != one.Pixels))
        std::abort(); // taken where one decoder refuses, or other pixels
    return 0;
}
