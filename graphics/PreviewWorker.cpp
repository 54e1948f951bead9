/*
 * Decodes a picture to fit a preview pane, directly or through a worker. WorkerPreview sends the
 * pane and dpi along with the path; in the service, Serve runs DecodePreview and writes back the
 * size and the image, which ReadPreviewAnswer unpacks. Each writer and its reader must keep the
 * same fields in the same order.
 */
#include "graphics/PreviewWorker.h"

#include "graphics/DecoderCall.h"
#include "graphics/ImageMessage.h"
#include "graphics/TPictureLoader.h"
#include "utils/FitRect.h"

#include <QScopeGuard>

#include <algorithm>
#include <stdexcept>

namespace {

// A preview pane is a part of a dialog: no answer holds a larger picture.
constexpr int MaxPreviewSide = 8192;

TWorkerService::TPayload Serve(const std::string& path, TMessageReader& details)
{
    // Declarators are evaluated left to right, so the width is read first; as two arguments of one
    // call the order would be open.
    const auto width = details.Get<std::int32_t>(), height = details.Get<std::int32_t>();
    const auto dpi = details.Get<double>();
    const TPicture picture = DecodePreview(path, QSize(width, height), dpi);
    TMessageWriter answer;
    answer.Put<std::int32_t>(picture.Size.width()).Put<std::int32_t>(picture.Size.height());
    PutImage(answer, picture.Image);
    return {answer.Bytes()};
}

} // namespace

TPicture DecodePreview(const std::string& path, QSize pane, double dpi)
{
    // Gives a reduced size only where both sides shrink, otherwise the invalid QSize().
    const auto decodeSize = [pane](QSize own) {
        const TRect r = FitRect(own.width(), own.height(), pane.width(), pane.height(), false, true, true);
        const QSize fitted(r.Right - r.Left, r.Bottom - r.Top);
        return fitted.width() < own.width() && fitted.height() < own.height() ? fitted : QSize();
    };
    return TPictureLoader::LoadScaled(path, decodeSize, dpi);
}

TPreviewDecode WorkerPreview(TWorkerPool& pool)
{
    // The pool is captured by reference and must outlive the returned function.
    return [&pool](const std::string& path, QSize pane, double dpi) {
        TMessageWriter details;
        // Keeps an empty pane at 1 and the upper end at the limit ReadPreviewAnswer passes to
        // GetImage.
        details.Put<std::int32_t>(std::clamp(pane.width(), 1, MaxPreviewSide))
            .Put<std::int32_t>(std::clamp(pane.height(), 1, MaxPreviewSide))
            .Put<double>(dpi);
        TWorkerService::TPayload answer;
        {
            // Runs when the call throws as well.
            const auto endWorker = qScopeGuard([&pool] { pool.EndIdle(); });
            answer = CallDecoder(pool, PreviewService(), path, PreviewCpuSeconds, details.Bytes());
        }
        return ReadPreviewAnswer(answer.Bytes);
    };
}

TPicture ReadPreviewAnswer(const std::string& bytes)
{
    TMessageReader reader(bytes);
    TPicture picture;
    picture.Size.setWidth(reader.Get<std::int32_t>());
    picture.Size.setHeight(reader.Get<std::int32_t>());
    picture.Image = GetImage(reader, MaxPreviewSide);
    if (!reader.AtEnd())
        throw std::runtime_error("A decoder's answer is not whole");
    return picture;
}

// Built on the first call; later calls return the same object.
const TWorkerService& PreviewService()
{
    static const TWorkerService service('P', 'p', Serve);
    return service;
}
