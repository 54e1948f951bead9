/*
 * Has a worker process compose a wallpaper's bitmap and takes it back through shared memory. The
 * program's side packs layout, background and fit into bytes, calls a worker and maps the bitmap
 * named in its answer. In the worker, Serve unpacks those bytes, composes the picture and copies
 * the pixels into a new shared block. The messages carry no field names, so each writer and its
 * reader have to change together.
 */
#include "wallpaper/WallpaperWorker.h"

#include "graphics/DecoderCall.h"
#include "graphics/LoadWallpaperPicture.h"
#include "utils/TMessageReader.h"
#include "utils/TMessageWriter.h"
#include "utils/TSharedMemory.h"
#include "wallpaper/TWallpaperComposer.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// More than any desktop's bitmap: an answer of more is not believed.
constexpr int MaxSide = 1 << 15;

struct TWallpaperRequest
{
    std::vector<TMonitor> Monitors;
    QRgb Background = 0;
    TFit Fit = TFit::Proportional;
};

// Monitor count, then each monitor's name, four edges and primary flag, then background and fit:
// the order ReadRequest takes them in. The edges are signed, as a monitor can lie left of or above
// the origin.
std::string WriteRequest(const TMonitorLayout& layout, QColor background, TFit fit)
{
    TMessageWriter writer;
    writer.Put<std::uint32_t>(static_cast<std::uint32_t>(layout.Monitors().size()));
    for (const TMonitor& monitor : layout.Monitors())
        writer.PutString(monitor.Name)
            .Put<std::int32_t>(monitor.Rect.Left)
            .Put<std::int32_t>(monitor.Rect.Top)
            .Put<std::int32_t>(monitor.Rect.Right)
            .Put<std::int32_t>(monitor.Rect.Bottom)
            .Put<std::uint8_t>(monitor.Primary ? 1 : 0);
    writer.Put<std::uint32_t>(background.rgba()).Put<std::uint8_t>(static_cast<std::uint8_t>(fit));
    return writer.Bytes();
}

TWallpaperRequest ReadRequest(TMessageReader& reader)
{
    TWallpaperRequest request;
    const auto count = reader.Get<std::uint32_t>();
    for (std::uint32_t k = 0; k < count; ++k)
    {
        TMonitor monitor;
        monitor.Name = reader.GetString();
        monitor.Rect.Left = reader.Get<std::int32_t>();
        monitor.Rect.Top = reader.Get<std::int32_t>();
        monitor.Rect.Right = reader.Get<std::int32_t>();
        monitor.Rect.Bottom = reader.Get<std::int32_t>();
        monitor.Primary = reader.Get<std::uint8_t>() != 0;
        request.Monitors.push_back(std::move(monitor));
    }
    request.Background = reader.Get<std::uint32_t>();
    const auto fit = reader.Get<std::uint8_t>();
    // Checked before the cast, so that no number above Zoom becomes a TFit.
    if (fit > static_cast<std::uint8_t>(TFit::Zoom))
        throw std::runtime_error("A change's request is not whole");
    request.Fit = static_cast<TFit>(fit);
    return request;
}

TWorkerService::TPayload Serve(const std::string& path, TMessageReader& details)
{
    const TWallpaperRequest request = ReadRequest(details);
    // The answer names no pixel format; RGB32 is the one ReadWallpaperAnswer assumes.
    const QImage bitmap = ComposeInProcess(path, TMonitorLayout(request.Monitors),
                                           QColor::fromRgba(request.Background), request.Fit)
                              .convertToFormat(QImage::Format_RGB32);
    const auto stride = static_cast<std::size_t>(bitmap.bytesPerLine());
    TSharedMemory memory = TSharedMemory::Create(stride * static_cast<std::size_t>(bitmap.height()));
    // Rows are copied in one block with any padding they have, which is why the stride travels in
    // the answer.
    std::memcpy(memory.Data(), bitmap.constBits(), memory.Size());
    TMessageWriter answer;
    answer.Put<std::int32_t>(bitmap.width())
        .Put<std::int32_t>(bitmap.height())
        .Put<std::int64_t>(static_cast<std::int64_t>(stride));
    // Sent with the answer and closed then; the worker's own mapping goes with `memory`.
    return {answer.Bytes(), memory.TakeHandle()};
}

} // namespace

QImage ReadWallpaperAnswer(TWorkerService::TPayload& answer)
{
    TMessageReader reader(answer.Bytes);
    const auto width = reader.Get<std::int32_t>(), height = reader.Get<std::int32_t>();
    const auto stride = reader.Get<std::int64_t>();
    // These numbers give the size to map, so they are checked first. A width of 1920 allows
    // strides from 7680 to 7744 bytes, and bytes left over after the stride are refused.
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide ||
        stride < std::int64_t{width} * 4 || stride > std::int64_t{width} * 4 + 64 || !reader.AtEnd())
        throw std::runtime_error("A decoder's answer holds no bitmap");
    // From here `answer` holds -1, so the caller's cleanup cannot close the same handle again. The
    // mapping is on the heap because the image outlives this function.
    auto memory = std::make_unique<TSharedMemory>(
        TSharedMemory::Map(std::exchange(answer.SharedMemory, -1),
                           static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)));
    const uchar* bits = memory->Data();
    // The image shows the mapped pixels in place and deletes the mapping with its last copy. The
    // bits are const, so Qt copies them before a write.
    QImage bitmap(
        bits, width, height, static_cast<qsizetype>(stride), QImage::Format_RGB32,
        [](void* held) { delete static_cast<TSharedMemory*>(held); }, memory.get());
    // A bitmap the toolkit refuses never takes the memory over.
    if (bitmap.isNull())
        throw std::runtime_error("A decoder's answer holds no bitmap");
    (void)memory.release();
    return bitmap;
}

QImage ComposeInProcess(const std::string& path, const TMonitorLayout& layout, QColor background, TFit fit)
{
    QImage bitmap = TWallpaperComposer::ComposeByRows(path, layout, background, fit);
    // A null image is not yet a failure: the picture is then loaded whole and composed.
    if (bitmap.isNull())
        bitmap = TWallpaperComposer::Compose(LoadWallpaperPicture(path), layout, background, fit);
    return bitmap;
}

TWallpaperChanger::TDirectComposer WorkerComposer(TWorkerPool& pool, int cpuSeconds)
{
    // The pool is captured by reference and has to outlive the returned composer.
    return [&pool, cpuSeconds](const std::string& path, const TMonitorLayout& layout, QColor background,
                               TFit fit) {
        TWorkerService::TPayload answer =
            CallDecoder(pool, WallpaperService(), path, cpuSeconds, WriteRequest(layout, background, fit));
        try
        {
            return ReadWallpaperAnswer(answer);
        }
        catch (...)
        {
            // An answer refused before its memory was taken over still holds the handle.
            TSharedMemory::Close(answer.SharedMemory);
            throw;
        }
    };
}

const TWorkerService& WallpaperService()
{
    static const TWorkerService service('W', 'w', Serve);
    return service;
}
