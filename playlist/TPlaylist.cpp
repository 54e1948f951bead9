#include "playlist/TPlaylist.h"

#include "graphics/TPictureLoader.h"
#include "playlist/TDocumentState.h"
#include "playlist/TThumbnailer.h"
#include "ui/TDialogs.h"
#include "utils/ProcessMemory.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>

namespace {

// A progressive 24-megapixel JPEG holds all its coefficients while it decodes, about 72 MB, even
// scaled to an eighth; with the program's own few tens of MB the peak stays within 400 MB.
constexpr int MemoryForDecodingMb = 360;
constexpr int LargestDecodeMb = 72;
constexpr int MaxWorkers = MemoryForDecodingMb / LargestDecodeMb;

struct TLoadResult
{
    std::optional<TItemInfo> Info;
};

TLoadResult LoadEntry(const QString& path, double dpi, double ratio)
{
    try
    {
        return {TThumbnailer::Load(path, dpi, ratio)};
    }
    catch (const std::exception&)
    {
        // The message box names the path; the reason is not part of it.
        return {};
    }
}

} // namespace

TPlaylist::TPlaylist(TDocumentState& document, TDialogs& dialogs, QWidget* dialogParent,
                     std::function<void()> updateCaption, QObject* parent)
    : QObject(parent), FDocument(document), FDialogs(dialogs), FDialogParent(dialogParent),
      FUpdateCaption(std::move(updateCaption)), FModel(this)
{}

int TPlaylist::WorkerCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, MaxWorkers);
}

void TPlaylist::MarkModified()
{
    if (FDocument.MarkModified() && FUpdateCaption)
        FUpdateCaption();
}

void TPlaylist::Apply(const QString& path, const TItemInfo* info)
{
    bool added = false;
    if (info)
    {
        try
        {
            // The worker made the thumbnail among its short-lived decode buffers; a copy made
            // here packs the kept thumbnails together instead of pinning pages of freed memory.
            TItemInfo kept = *info;
            kept.Thumbnail = info->Thumbnail.copy();
            FModel.Append(path, kept);
            added = true;
        }
        catch (const std::exception&)
        {}
    }
    if (!added)
        FDialogs.Message(FDialogParent, QMessageBox::Critical, QString(),
                         QStringLiteral("Invalid Image: \r") + path, QMessageBox::Ok, QMessageBox::Ok);
    if (!FDocument.Loading())
        MarkModified();
}

void TPlaylist::AddImage(const QString& path)
{
    const TLoadResult result = LoadEntry(path, TPictureLoader::ScreenDpi(), TThumbnailer::ScreenRatio());
    Apply(path, result.Info ? &*result.Info : nullptr);
}

void TPlaylist::AddImages(const QStringList& paths, const std::function<void(int)>& beforeEach,
                          const std::function<void(int)>& afterEach)
{
    const double dpi = TPictureLoader::ScreenDpi(), ratio = TThumbnailer::ScreenRatio();
    // The workers' freed decode buffers go back to the system however the intake ends.
    struct TRelease
    {
        ~TRelease() { ReleaseFreedMemory(); }
    } release;
    QThreadPool pool;
    pool.setMaxThreadCount(FWorkers);
    // A window of jobs ahead of the UI keeps every worker busy while finished thumbnails wait
    // to be applied in order, without queuing the whole list at once.
    const int ahead = 2 * FWorkers;
    std::deque<QFuture<TLoadResult>> pending;
    int submitted = 0;
    const auto fill = [&] {
        while (submitted < paths.size() && static_cast<int>(pending.size()) < ahead)
        {
            pending.push_back(QtConcurrent::run(&pool, LoadEntry, paths[submitted], dpi, ratio));
            ++submitted;
        }
    };
    for (int k = 0; k < paths.size(); ++k)
    {
        fill();
        if (beforeEach)
            beforeEach(k);
        QFuture<TLoadResult> future = pending.front();
        pending.pop_front();
        if (!future.isFinished())
        {
            QFutureWatcher<TLoadResult> watcher;
            QEventLoop loop;
            connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(future);
            if (!future.isFinished())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        const TLoadResult result = future.result();
        Apply(paths[k], result.Info ? &*result.Info : nullptr);
        if (afterEach)
            afterEach(k);
    }
}

void TPlaylist::DeleteRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        DeleteItem(*it);
        MarkModified();
    }
}
