#include "playlist/ThumbnailWorker.h"

#include "graphics/ImageMessage.h"
#include "graphics/TBudgetBroker.h"
#include "utils/TMessageReader.h"
#include "utils/TMessageWriter.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

constexpr char RequestType = 'T', AnswerType = 't';
// A thumbnail is ThumbSize logical pixels at the screen's ratio: no answer holds a larger one.
constexpr int MaxThumbnailSide = 4096;

struct TThumbnailRequest
{
    std::string Path;
    double Dpi = 96, Ratio = 1;
    int CpuSeconds = ThumbnailCpuSeconds;
};

TThumbnailRequest ReadRequest(const std::string& bytes)
{
    TMessageReader reader(bytes);
    TThumbnailRequest request;
    request.Path = reader.GetString();
    request.Dpi = reader.Get<double>();
    request.Ratio = reader.Get<double>();
    request.CpuSeconds = reader.Get<std::int32_t>();
    return request;
}

} // namespace

TPlaylist::TReader WorkerReader(TWorkerPool& pool, int cpuSeconds)
{
    TPlaylist::TReader reader;
    reader.Read = [&pool, cpuSeconds](const std::string& path, double dpi, double ratio) -> TIntakeResult {
        TMessageWriter request;
        request.PutString(path).Put<double>(dpi).Put<double>(ratio).Put<std::int32_t>(cpuSeconds);
        try
        {
            // The worker's decode holds its cost from the program's budget, as one here would.
            TBudgetBroker budget;
            return ReadThumbnailAnswer(
                pool.Run({RequestType, request.Bytes(), -1}, AnswerType,
                         [&budget](const TWorkerPool::TMessage& asked) { return budget.Answer(asked); })
                    .Bytes);
        }
        catch (const TWorkerPool::TStopped&)
        {
            return {std::nullopt, false,
                    QCoreApplication::translate("TPlaylist",
                                                "The picture could not be decoded: the decoder stopped")
                        .toStdString()};
        }
        catch (const std::exception& error)
        {
            return {std::nullopt, false, error.what()};
        }
    };
    reader.Abandon = [&pool] { pool.AbandonRunning(); };
    return reader;
}

bool IsThumbnailRequest(const TWorkerPool::TMessage& request)
{
    return request.Type == RequestType;
}

TWorkerPool::TMessage ServeThumbnail(const TWorkerPool::TMessage& message,
                                     const std::function<void(const std::string& path)>& beforeDecode)
{
    const TThumbnailRequest request = ReadRequest(message.Bytes);
    TWorkerPool::LimitCpuTime(request.CpuSeconds);
    if (beforeDecode)
        beforeDecode(request.Path);
    const TIntakeResult result = TPlaylist::ReadInProcess(request.Path, request.Dpi, request.Ratio);
    TMessageWriter answer;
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
    return {AnswerType, answer.Bytes(), -1};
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
        const auto x = reader.Get<std::int32_t>();
        info.ThumbnailAt = QPoint(x, reader.Get<std::int32_t>());
        info.Thumbnail = GetImage(reader, MaxThumbnailSide);
        result.Info = std::move(info);
    }
    if (!reader.AtEnd() || hasInfo > 1)
        throw std::runtime_error("A decoder's answer is not whole");
    return result;
}
