#include "playlist/TPlaylist.h"

#include "graphics/TDecodeBudget.h"
#include "graphics/TPictureLoader.h"
#include "playlist/TDocumentState.h"
#include "playlist/TIntakeInputGuard.h"
#include "playlist/TThumbnailer.h"
#include "ui/PathText.h"
#include "utils/FileRoutines.h"
#include "utils/ProcessMemory.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QWidget>
#include <QtConcurrent>

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// A camera photo's thumbnail decode holds its file and a few rows, 10 MB or so; the budget makes
// the costlier ones (a progressive photo's coefficients, 72 MB) wait for room.
constexpr std::int64_t TypicalDecodeBytes = std::int64_t{12} << 20;

bool HoldsLineBreak(const std::string& path)
{
    return path.find_first_of("\r\n") != std::string::npos;
}

// The order the workers take the files in: the list's, but for its last file per worker, which
// go largest first, so that the intake does not end with a large photo begun last while the other
// workers wait. Only the end: large files decoded together take longer each, and the list still
// fills from its top.
std::vector<std::size_t> QueueOrder(const std::vector<std::string>& paths, int workers)
{
    std::vector<std::size_t> order(paths.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::size_t tail = std::min(order.size(), static_cast<std::size_t>(std::max(1, workers)));
    std::vector<std::int64_t> sizes(paths.size());
    for (std::size_t k = order.size() - tail; k < order.size(); ++k)
        sizes[k] = GetFileSize(paths[k]);
    std::stable_sort(order.end() - static_cast<std::ptrdiff_t>(tail), order.end(),
                     [&sizes](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

} // namespace

TPlaylist::TLoadResult TPlaylist::LoadEntry(const std::string& path, double dpi, double ratio)
{
    if (HoldsLineBreak(path))
        return {std::nullopt, true, {}};
    try
    {
        return {TThumbnailer::Load(path, dpi, ratio), false, {}};
    }
    catch (const std::exception& error)
    {
        return {std::nullopt, false, error.what()};
    }
}

TPlaylist::TPlaylist(TDocumentState& document, QWidget* window, QObject* parent)
    : QObject(parent), FDocument(document), FWindow(window), FModel(this)
{}

int TPlaylist::WorkerCount()
{
    const auto byBudget = static_cast<int>(TDecodeBudget::Shared().Capacity() / TypicalDecodeBytes);
    return std::clamp(QThread::idealThreadCount(), 1, std::max(1, byBudget));
}

void TPlaylist::MarkModified()
{
    if (FDocument.MarkModified())
        emit ModifiedChanged();
}

void TPlaylist::Apply(const std::string& path, const TLoadResult& result)
{
    bool added = false;
    std::string reason = result.Error;
    if (result.LineBreak)
    {
        // A list file keeps one name a line: this one could not be saved and read back.
        emit Refused(
            tr("The file name holds a line break, which a list cannot keep: \r%1").arg(DecodePath(path)));
        return;
    }
    if (result.Info)
    {
        try
        {
            // The worker made the thumbnail among its short-lived decode buffers; a copy made
            // here packs the kept thumbnails together instead of pinning pages of freed memory.
            TItemInfo kept = *result.Info;
            kept.Thumbnail = result.Info->Thumbnail.copy();
            FModel.Append(path, kept);
            added = true;
        }
        catch (const std::exception& error)
        {
            reason = error.what();
        }
    }
    if (!added)
        emit Refused(RefusalText(path, reason));
    if (!FDocument.Loading())
        MarkModified();
}

QString TPlaylist::RefusalText(const std::string& path, const std::string& reason)
{
    QString text = tr("Invalid Image: \r%1").arg(DecodePath(path));
    if (!reason.empty())
        text += u'\r' + QString::fromStdString(reason);
    return text;
}

void TPlaylist::AddImage(const std::string& path)
{
    Apply(path, LoadEntry(path, TPictureLoader::ScreenDpi(), TThumbnailer::ScreenRatio()));
}

void TPlaylist::AddImage(const QString& path)
{
    AddImage(EncodePath(path));
}

void TPlaylist::CancelIntake()
{
    FCancelled = true;
    if (FWaiting)
        FWaiting->quit();
}

bool TPlaylist::AddImages(const std::vector<std::string>& paths, const std::function<void(int)>& beforeEach,
                          const std::function<void(int)>& afterEach)
{
    FCancelled = false;
    std::optional<TIntakeInputGuard> guard;
    if (FWindow)
        guard.emplace(FWindow->window(), FStopControl, FExitKeys, [this] { CancelIntake(); });
    const int count = static_cast<int>(paths.size());
    const double dpi = TPictureLoader::ScreenDpi(), ratio = TThumbnailer::ScreenRatio();
    // The workers' freed decode buffers go back to the system however the intake ends.
    struct TRelease
    {
        ~TRelease() { ReleaseFreedMemory(); }
    } release;
    // Declared first, so that on every way out the jobs not started are dropped before the pool
    // waits for the running ones.
    QThreadPool pool;
    const auto dropQueued = qScopeGuard([&pool] { pool.clear(); });
    pool.setMaxThreadCount(FWorkers);
    // Every job is queued at once: the workers never wait for the UI thread, which on a busy
    // machine is not always running when a thumbnail is done (measured 3 to 7% quicker than a
    // window of twice the workers). Finished thumbnails wait to be applied in order; the pool
    // takes the jobs in order, so few wait at a time.
    std::vector<QFuture<TLoadResult>> pending(paths.size());
    for (const std::size_t k : QueueOrder(paths, FWorkers))
        pending[k] = QtConcurrent::run(&pool, &TPlaylist::LoadEntry, paths[k], dpi, ratio);
    for (int k = 0; k < count; ++k)
    {
        if (FCancelled)
            return false;
        if (beforeEach)
            beforeEach(k);
        // Taken out, so that the record goes once it is applied.
        QFuture<TLoadResult> future = std::exchange(pending[static_cast<std::size_t>(k)], {});
        if (!future.isFinished())
        {
            QFutureWatcher<TLoadResult> watcher;
            QEventLoop loop;
            connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(future);
            // Input to the window is held back by the guard, except the way to stop.
            FWaiting = &loop;
            if (!future.isFinished())
                loop.exec();
            FWaiting = nullptr;
            // Left before the picture was done: stopped, or the program is ending (its loops
            // are told to quit and new ones return at once).
            if (!future.isFinished())
                FCancelled = true;
        }
        if (FCancelled)
            return false;
        Apply(paths[static_cast<std::size_t>(k)], future.result());
        if (afterEach)
            afterEach(k);
    }
    return true;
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

std::vector<int> TPlaylist::Restore(const std::vector<std::string>& paths, const TCachedInfo& cached)
{
    // The cache holds nearly every record; the few decoded again here are decoded in turn.
    const double dpi = TPictureLoader::ScreenDpi(), ratio = TThumbnailer::ScreenRatio();
    std::vector<int> leftOut;
    for (std::size_t k = 0; k < paths.size(); ++k)
    {
        std::optional<TItemInfo> info = cached(paths[k]);
        if (!info)
            info = LoadEntry(paths[k], dpi, ratio).Info;
        if (!info)
        {
            leftOut.push_back(static_cast<int>(k));
            continue;
        }
        FModel.Append(paths[k], std::move(*info));
    }
    return leftOut;
}
