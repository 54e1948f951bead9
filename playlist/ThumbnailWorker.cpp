/*
 * Carries thumbnail making across a process boundary. WorkerReader packs the resolution and ratio
 * and calls a worker, Serve makes the thumbnail there and packs the answer, and
 * ReadThumbnailAnswer unpacks it. Messages carry no field names, so each reading side must take
 * the fields in the order and width in which the other side put them.
 */
#include "playlist/ThumbnailWorker.h"

#include "graphics/DecoderCall.h"
#include "graphics/ImageMessage.h"
#include "playlist/TThumbnailer.h"
#include "utils/TMessageWriter.h"

#include <stdexcept>

namespace {

// A thumbnail is ThumbSize logical pixels at the screen's ratio: no answer holds a larger one.
constexpr int MaxThumbnailSide = 4096;

TWorkerService::TPayload Serve(const std::string& path, TMessageReader& details)
{
    const auto dpi = details.Get<double>();
    const auto ratio = details.Get<double>();
    const TIntakeResult result = TThumbnailer::Read(path, dpi, ratio);
    TMessageWriter answer;
    // The flag and the error text are sent in either case; the record follows only when the flag
    // is 1.
    answer.Put<std::uint8_t>(result.Info ? 1 : 0).PutString(result.Error);
    if (result.Info)
    {
        const TItemInfo& info = *result.Info;
        answer.Put<std::int32_t>(info.ImageSize.X)
            .Put<std::int32_t>(info.ImageSize.Y)
            .Put<std::int32_t>(info.FileSize)
            .Put<std::int32_t>(info.ThumbnailAt.x())
            .Put<std::int32_t>(info.ThumbnailAt.y());
        PutImage(answer, info.Thumbnail);
    }
    return {answer.Bytes()};
}

} // namespace

TPlaylist::TReader WorkerReader(TWorkerPool& pool, int cpuSeconds)
{
    TPlaylist::TReader reader;
    // The pool is captured by reference and must outlive the reader; the CPU limit is copied.
    reader.Read = [&pool, cpuSeconds](const std::string& path, double dpi, double ratio) -> TIntakeResult {
        TMessageWriter details;
        details.Put<double>(dpi).Put<double>(ratio);
        try
        {
            return ReadThumbnailAnswer(
                CallDecoder(pool, ThumbnailService(), path, cpuSeconds, details.Bytes()).Bytes);
        }
        catch (const std::exception& error)
        {
            // A failed call and an answer that does not unpack both end here, as the error of this
            // one picture.
            return {std::nullopt, false, error.what()};
        }
    };
    reader.Abandon = [&pool] { pool.AbandonRunning(); };
    reader.Drained = [&pool] { pool.EndIdle(); };
    return reader;
}

const TWorkerService& ThumbnailService()
{
    // Built at the first call and kept until the program ends, so the reference stays good.
    static const TWorkerService service('T', 't', Serve);
    return service;
}

TIntakeResult ReadThumbnailAnswer(const std::string& bytes)
{
    TMessageReader reader(bytes);
    TIntakeResult result;
    const auto hasInfo = reader.Get<std::uint8_t>();
    result.Error = reader.GetString();
    if (hasInfo != 0)
    {
        TItemInfo info;
        info.ImageSize.X = reader.Get<std::int32_t>();
        info.ImageSize.Y = reader.Get<std::int32_t>();
        info.FileSize = reader.Get<std::int32_t>();
        // Read in a statement of its own: the order in which function arguments are evaluated is
        // not fixed, and x comes first in the message.
        const auto x = reader.Get<std::int32_t>();
        info.ThumbnailAt = QPoint(x, reader.Get<std::int32_t>());
        info.Thumbnail = GetImage(reader, MaxThumbnailSide);
        result.Info = std::move(info);
    }
    // Bytes left over, or a flag other than 0 or 1, refuse the whole answer, even if a record was
    // read from it.
    if (!reader.AtEnd() || hasInfo > 1)
        throw std::runtime_error("A decoder's answer is not whole");
    return result;
}
