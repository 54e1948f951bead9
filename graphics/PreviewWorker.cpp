#include "graphics/PreviewWorker.h"

#include "graphics/ImageMessage.h"
#include "graphics/TBudgetBroker.h"
#include "graphics/TPictureLoader.h"
#include "utils/FitRect.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr char RequestType = 'P', AnswerType = 'p';
// A preview pane is a part of a dialog: no answer holds a larger picture.
constexpr int MaxPreviewSide = 8192;

} // namespace

TPicture DecodePreview(const std::string& path, QSize pane, double dpi)
{
    const auto decodeSize = [pane](QSize own) {
        const TRect r = FitRect(own.width(), own.height(), pane.width(), pane.height(), false, true, true);
        const QSize fitted(r.Right - r.Left, r.Bottom - r.Top);
        return fitted.width() < own.width() && fitted.height() < own.height() ? fitted : QSize();
    };
    return TPictureLoader::LoadScaled(path, decodeSize, dpi);
}

TPreviewDecode WorkerPreview(TWorkerPool& pool)
{
    return [&pool](const std::string& path, QSize pane, double dpi) {
        TMessageWriter request;
        request.PutString(path)
            .Put<std::int32_t>(std::clamp(pane.width(), 1, MaxPreviewSide))
            .Put<std::int32_t>(std::clamp(pane.height(), 1, MaxPreviewSide))
            .Put<double>(dpi);
        TWorkerPool::TMessage answer;
        try
        {
            TBudgetBroker budget;
            answer = pool.Run({RequestType, request.Bytes(), -1}, AnswerType,
                              [&budget](const TWorkerPool::TMessage& asked) { return budget.Answer(asked); });
            pool.EndIdle();
        }
        catch (const TWorkerPool::TStopped&)
        {
            throw std::runtime_error(
                QCoreApplication::translate("TPicturePreview",
                                            "The picture could not be decoded: the decoder stopped")
                    .toStdString());
        }
        TMessageReader reader(answer.Bytes);
        if (reader.Get<std::uint8_t>() == 0)
            throw std::runtime_error(reader.GetString());
        TPicture picture;
        picture.Size.setWidth(reader.Get<std::int32_t>());
        picture.Size.setHeight(reader.Get<std::int32_t>());
        picture.Image = GetImage(reader, MaxPreviewSide);
        if (!reader.AtEnd())
            throw std::runtime_error("A decoder's answer is not whole");
        return picture;
    };
}

bool IsPreviewRequest(const TWorkerPool::TMessage& request)
{
    return request.Type == RequestType;
}

TWorkerPool::TMessage ServePreview(const TWorkerPool::TMessage& message,
                                   const std::function<void(const std::string& path)>& beforeDecode)
{
    TMessageWriter answer;
    try
    {
        TMessageReader reader(message.Bytes);
        const std::string path = reader.GetString();
        const auto width = reader.Get<std::int32_t>(), height = reader.Get<std::int32_t>();
        const auto dpi = reader.Get<double>();
        TWorkerPool::LimitCpuTime(PreviewCpuSeconds);
        if (beforeDecode)
            beforeDecode(path);
        const TPicture picture = DecodePreview(path, QSize(width, height), dpi);
        answer.Put<std::uint8_t>(1)
            .Put<std::int32_t>(picture.Size.width())
            .Put<std::int32_t>(picture.Size.height());
        PutImage(answer, picture.Image);
    }
    catch (const std::exception& error)
    {
        answer = TMessageWriter();
        answer.Put<std::uint8_t>(0).PutString(error.what());
    }
    return {AnswerType, answer.Bytes(), -1};
}
