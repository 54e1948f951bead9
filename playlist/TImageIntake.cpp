#include "playlist/TImageIntake.h"

#include "graphics/TDecodeBudget.h"
#include "utils/FileRoutines.h"
#include "utils/ProcessMemory.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// A camera photo's thumbnail decode holds its file and a few rows, 10 MB or so; the budget makes
// the costlier ones (a progressive photo's coefficients, 72 MB) wait for room.
constexpr std::int64_t TypicalDecodeBytes = std::int64_t{12} << 20;

// The order the jobs are queued in: the list's, but for its last file per worker, which go
// largest first, so that the intake does not end with a large photo begun last while the other
// workers wait. Only the end: large files decoded together take longer each, and the list still
// fills from its top.
std::vector<std::size_t> QueueOrder(const std::vector<std::size_t>& jobs,
                                    const std::vector<std::string>& paths, int workers)
{
    std::vector<std::size_t> order = jobs;
    const std::size_t tail = std::min(order.size(), static_cast<std::size_t>(std::max(1, workers)));
    std::vector<std::int64_t> sizes(paths.size());
    for (std::size_t k = order.size() - tail; k < order.size(); ++k)
        sizes[order[k]] = GetFileSize(paths[order[k]]);
    std::stable_sort(order.end() - static_cast<std::ptrdiff_t>(tail), order.end(),
                     [&sizes](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

} // namespace

TImageIntake::TImageIntake(TAbandon abandon, TDrained drained, QObject* parent)
    : QObject(parent), FAbandon(std::move(abandon)), FDrained(std::move(drained))
{
    FPool.setMaxThreadCount(WorkerCount());
}

TImageIntake::~TImageIntake()
{
    Stop();
    FPool.waitForDone();
}

int TImageIntake::WorkerCount()
{
    const auto byBudget = static_cast<int>(TDecodeBudget::Shared().Capacity() / TypicalDecodeBytes);
    return std::clamp(QThread::idealThreadCount(), 1, std::max(1, byBudget));
}

void TImageIntake::SetWorkers(int workers)
{
    FPool.setMaxThreadCount(std::max(1, workers));
}

void TImageIntake::Start(TLoad load, std::vector<std::string> paths,
                         std::vector<std::optional<TIntakeResult>> known)
{
    Stop();
    const std::uint64_t generation = ++FGeneration;
    FPaths = std::move(paths);
    FReady = std::move(known);
    FReady.resize(FPaths.size());
    FNext = 0;
    FRunning = true;
    emit Started(static_cast<int>(FPaths.size()));
    std::vector<std::size_t> jobs;
    for (std::size_t k = 0; k < FPaths.size(); ++k)
        if (!FReady[k])
            jobs.push_back(k);
    // Every job is queued at once: the workers never wait for the UI thread, which on a busy
    // machine is not always running when a thumbnail is done. The pool takes the jobs in order,
    // so few finished ones wait to be handed over.
    const auto waiting = std::make_shared<std::atomic<std::size_t>>(jobs.size());
    for (const std::size_t k : QueueOrder(jobs, FPaths, FPool.maxThreadCount()))
        FPool.start([this, generation, k, path = FPaths[k], load, waiting] {
            --*waiting;
            TIntakeResult result = load(path);
            if (*waiting == 0 && FDrained)
                FDrained();
            QMetaObject::invokeMethod(
                this,
                [this, generation, k, result = std::move(result)]() mutable {
                    Arrived(generation, static_cast<int>(k), std::move(result));
                },
                Qt::QueuedConnection);
        });
    HandOver();
}

void TImageIntake::Stop()
{
    if (!FRunning)
        return;
    ++FGeneration;
    FPool.clear();
    if (FAbandon)
        FAbandon();
    Finish(false);
}

void TImageIntake::Arrived(std::uint64_t generation, int index, TIntakeResult result)
{
    if (generation != FGeneration || !FRunning)
        return;
    FReady[static_cast<std::size_t>(index)] = std::move(result);
    HandOver();
}

void TImageIntake::HandOver()
{
    // A slot below may run a modal box; results arriving meanwhile wait here for it.
    if (FHandingOver)
        return;
    FHandingOver = true;
    while (FRunning && FNext < FPaths.size() && FReady[FNext])
    {
        const std::size_t k = FNext++;
        const std::string path = FPaths[k];
        const TIntakeResult result = *std::exchange(FReady[k], std::nullopt);
        // A slot may stop this intake, or stop it and start another: the loop goes on with
        // whichever is under way.
        emit EntryReady(static_cast<int>(k), path, result);
    }
    FHandingOver = false;
    if (FRunning && FNext == FPaths.size())
        Finish(true);
}

void TImageIntake::Finish(bool completed)
{
    FRunning = false;
    FPaths.clear();
    FReady.clear();
    // The decodes' freed buffers go back to the system however the intake ends.
    ReleaseFreedMemory();
    emit Ended(completed);
}
