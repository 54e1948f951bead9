#include "graphics/jpeg/DecodeJpegRows.h"

#include "graphics/DecodeCost.h"
#include "graphics/ExifOrientation.h"
#include "graphics/TPictureFile.h"
#include "graphics/TPictureLoader.h"
#include "graphics/jpeg/JpegErrors.h"
#include "graphics/jpeg/TJpegScanLayout.h"
#include "graphics/jpeg/TJpegSharedCoefficients.h"
#include "graphics/jpeg/TJpegSpanSource.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using TBytes = TJpegScanLayout::TBytes;

// What each of them takes of its own besides the shared coefficients.
constexpr std::int64_t ScanDecoderBytes = 128 << 10;

bool Takes(const jpeg_decompress_struct& info)
{
    return info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr && info.image_width > 0 &&
           info.image_height > 0 && info.image_width <= static_cast<unsigned>(TPictureLoader::MaxSide) &&
           info.image_height <= static_cast<unsigned>(TPictureLoader::MaxSide) &&
           qint64{info.image_width} * info.image_height <= TPictureLoader::MaxPixels;
}

// What the header tells: whether this path takes the file and the picture's size.
struct THeader
{
    bool Takes = false;
    QSize Size; // empty where the header cannot be read
};

// Only plain locals here: longjmp leaves this frame without running destructors.
THeader ReadHeader(TBytes data)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = UseJpegErrors(errors);
    if (setjmp(errors.Jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    THeader header;
    header.Takes = Takes(info) && errors.Manager.num_warnings == 0;
    header.Size = QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    jpeg_destroy_decompress(&info);
    return header;
}

// The decoder of one group of scans (not the first) into the shared coefficients. Only plain
// locals here.
void ReadScans(const std::vector<TBytes>& input, TJpegSharedCoefficients& shared, std::size_t group)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = UseJpegErrors(errors);
    errors.Manager.emit_message = JpegCountDamage;
    TJpegSpanSource source(input);
    if (setjmp(errors.Jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        shared.Finish(group, false);
        return;
    }
    jpeg_create_decompress(&info);
    source.Use(info);
    shared.Attach(info, group);
    jpeg_read_header(&info, TRUE);
    jpeg_read_coefficients(&info);
    const bool clean = errors.Manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    shared.Finish(group, clean);
}

// The decoder that makes the rows: of the whole file, or with `shared` of the first group of
// scans, the others' coefficients following as they come, or of a file of one scan given only
// its header, which another decoder reads. Only plain locals here. The row buffer belongs to the
// caller.
bool ReadRows(const std::vector<TBytes>& input, const TJpegRowsHandler& handler,
              std::vector<std::uint8_t>& row, TJpegSharedCoefficients* shared)
{
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = UseJpegErrors(errors); // a warning (damaged data) leaves the file to the loader
    TJpegSpanSource source(input);
    if (setjmp(errors.Jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    source.Use(info);
    if (shared != nullptr)
    {
        errors.Manager.emit_message = JpegCountDamage;
        shared->Attach(info, 0);
    }
    jpeg_read_header(&info, TRUE);
    if (!Takes(info))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const QSize cover =
        handler.Cover(QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height)));
    info.out_color_space = JCS_EXT_BGRX; // QImage's RGB32 in memory order
    info.dct_method = JDCT_ISLOW;
    // Smoothing stands in for coefficients not yet known, and a whole file leaves none unknown;
    // this decoder's own scans alone would make it think otherwise.
    if (shared != nullptr)
        info.do_block_smoothing = FALSE;
    // Of the scales that cover, the smallest with a vectorised inverse DCT (1, 2, 4 or 8 eighths):
    // measured quicker than the smallest scale of all, whose odd sizes run in plain code.
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; info.scale_num *= 2)
    {
        jpeg_calc_output_dimensions(&info);
        if (info.output_width >= static_cast<JDIMENSION>(cover.width()) &&
            info.output_height >= static_cast<JDIMENSION>(cover.height()))
            break;
    }
    jpeg_calc_output_dimensions(&info);
    jpeg_start_decompress(&info);
    if (shared != nullptr)
        shared->Finish(0, errors.Manager.num_warnings == 0);
    if (!handler.Begin(QSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height))))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    row.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height)
    {
        const auto y = static_cast<int>(info.output_scanline);
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&info, &rows, 1);
        handler.Row(y, row.data());
    }
    jpeg_finish_decompress(&info);
    const bool clean = errors.Manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

// Once the rows are made or have failed (or the handler raised): no decoder waits any more, and
// each has ended.
struct TJoinDecoders
{
    TJpegSharedCoefficients& Shared;
    std::vector<std::thread>& Workers;
    ~TJoinDecoders()
    {
        Shared.Cancel();
        for (auto& worker : Workers)
            worker.join();
    }
};

// A progressive file's groups of scans read side by side, each scan row by row behind the
// earlier ones it needs; the rows come from the first group's decoder. Nothing where the file cannot be read
// so (then the one decoder reads it all).
std::optional<bool> ReadScansAtOnce(const TJpegScanLayout& layout, const std::vector<std::size_t>& groups,
                                    const TJpegRowsHandler& handler, std::vector<std::uint8_t>& row)
{
    std::vector<std::vector<TBytes>> inputs;
    TJpegSharedCoefficients::TPlan plan;
    const auto groupOf = [&](std::size_t scan) {
        return static_cast<std::size_t>(std::upper_bound(groups.begin(), groups.end(), scan) -
                                        groups.begin()) -
               1;
    };
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        const std::size_t end = g + 1 < groups.size() ? groups[g + 1] : layout.Scans().size();
        inputs.push_back(layout.Stream(groups[g], end));
        auto& scans = plan.emplace_back();
        for (std::size_t s = groups[g]; s < end; ++s)
        {
            auto& after = scans.emplace_back();
            for (std::size_t earlier = 0; earlier < groups[g]; ++earlier)
                if (layout.Needs(s, earlier))
                    after.push_back(
                        {groupOf(earlier), static_cast<int>(earlier - groups[groupOf(earlier)]) + 1});
        }
    }
    TJpegSharedCoefficients shared(std::move(plan));
    bool clean = false;
    {
        std::vector<std::thread> workers;
        const TJoinDecoders join{shared, workers};
        try
        {
            for (std::size_t g = 1; g < groups.size(); ++g)
                workers.emplace_back(ReadScans, std::cref(inputs[g]), std::ref(shared), g);
        }
        catch (const std::system_error&)
        {
            return {}; // no thread to spare
        }
        clean = ReadRows(inputs[0], handler, row, &shared);
    }
    return clean && shared.Clean();
}

// The first scan of each decoder's group: one group where the file has a single scan.
std::vector<std::size_t> ScanGroups(const std::optional<TJpegScanLayout>& layout, std::size_t decoders)
{
    if (!layout || decoders < 2)
        return {0};
    return layout->Groups(decoders);
}

TBytes BytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

} // namespace

std::size_t ScanDecoders()
{
    if (!TJpegSharedCoefficients::LibraryVerified)
        return 1;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 12);
}

bool DecodeJpegRows(const std::string& path, const TJpegRowsHandler& handler, std::size_t decoders)
{
    if (!TJpegSharedCoefficients::LibraryVerified)
        decoders = 1;
    // The header and the scan layout are read once, with the file.
    THeader header;
    std::optional<TJpegScanLayout> layout;
    std::vector<std::size_t> groups{0};
    std::optional<TPictureFile> file;
    try
    {
        file.emplace(path, TDecodeBudget::Shared(), [&](const QByteArray& data) {
            // The header read by the decoder itself: the toolkit's reader would load its JPEG
            // plugin for it, which a change in a fresh process waited for.
            header = ReadHeader(BytesOf(data));
            if (decoders > 1 && header.Takes)
                layout = TJpegScanLayout::Read(BytesOf(data));
            groups = ScanGroups(layout, decoders);
            // A progressive file's coefficients, its scan decoders and a few rows of the smaller size.
            const auto count = static_cast<std::int64_t>(groups.size());
            const std::int64_t decoding = count > 1 ? count * ScanDecoderBytes : 0;
            const QSize own = header.Size;
            return TPictureFile::TCost{
                DecodeCost(TPictureKind::Jpeg, data, own, QSize(own.width(), 16)) + decoding, own};
        });
    }
    catch (const std::exception&)
    {
        return false; // the loader raises the error
    }
    const QByteArray& data = file->Data();
    std::vector<std::uint8_t> row;
    const TBytes bytes = BytesOf(data);
    if (const int orientation = ExifOrientation(bytes); orientation != 1)
    {
        if (!handler.Turned)
            return false;
        handler.Turned(orientation);
    }
    if (groups.size() > 1)
        if (const std::optional<bool> clean = ReadScansAtOnce(*layout, groups, handler, row))
            return *clean;
    return ReadRows({bytes}, handler, row, nullptr);
}
