/*
 * Lends each request a worker process and carries the exchange through to its answer. Run takes an
 * idle worker or starts one, talks to it without holding FLock, then gives it back, or destroys it
 * on an exception. FIdle owns its workers, while FBusy only points to those owned by running
 * calls, so that another thread can kill them. FLock guards both lists and FEnded.
 */
#include "utils/TWorkerProcess.h"

#include "utils/TSharedMemory.h"

#include <algorithm>
#include <utility>

namespace {

void CloseShared(TWorkerPool::TMessage& message)
{
    TSharedMemory::Close(std::exchange(message.SharedMemory, -1));
}

} // namespace

TWorkerPool::TMessage TWorkerPool::TWorker::Run(const TMessage& request, char answer, const TAsker& asker)
{
    // Stays false when anything below throws, the asker included, so that a worker left in the
    // middle of an exchange is killed and not waited for.
    FClean = false;
    if (!Send(request))
        throw TStopped("the decoder stopped");
    for (;;)
    {
        TMessage got;
        if (!Receive(got))
        {
            CloseShared(got);
            throw TStopped("the decoder stopped");
        }
        if (got.Type == answer)
        {
            FClean = true;
            return got;
        }
        // Without an asker the worker still gets an empty message of type 0, since it may be
        // waiting for a reply.
        TMessage reply = asker ? asker(got) : TMessage{};
        // Closed once the asker is done, so the asker must not keep the handle.
        CloseShared(got);
        if (!Send(reply))
            throw TStopped("the decoder stopped");
    }
}

TWorkerPool::TWorkerPool(std::string program) : FProgram(std::move(program)) {}

TWorkerPool::~TWorkerPool()
{
    AbandonRunning();
    EndIdle();
}

std::unique_ptr<TWorkerPool::TWorker> TWorkerPool::Take()
{
    {
        const std::lock_guard lock(FLock);
        if (FEnded)
            throw TStopped("the decoders were ended");
        if (!FIdle.empty())
        {
            std::unique_ptr<TWorker> worker = std::move(FIdle.back());
            FIdle.pop_back();
            FBusy.push_back(worker.get());
            return worker;
        }
    }
    // Started outside the lock, so that other threads can take and give workers meanwhile.
    auto worker = std::make_unique<TWorker>(FProgram);
    const std::lock_guard lock(FLock);
    // EndAll may have come while this one started.
    if (FEnded)
        throw TStopped("the decoders were ended");
    FBusy.push_back(worker.get());
    return worker;
}

void TWorkerPool::Give(std::unique_ptr<TWorker> worker)
{
    const std::lock_guard lock(FLock);
    FBusy.erase(std::remove(FBusy.begin(), FBusy.end(), worker.get()), FBusy.end());
    if (worker)
        FIdle.push_back(std::move(worker));
}

TWorkerPool::TMessage TWorkerPool::Run(const TMessage& request, char answer, const TAsker& asker)
{
    std::unique_ptr<TWorker> worker = Take();
    try
    {
        TMessage got = worker->Run(request, answer, asker);
        Give(std::move(worker));
        return got;
    }
    catch (...)
    {
        // A worker that stopped, or whose exchange went wrong, is not used again.
        {
            const std::lock_guard lock(FLock);
            // The pointer leaves the list before the worker is destroyed, or AbandonRunning could
            // call Kill on a dead object.
            FBusy.erase(std::remove(FBusy.begin(), FBusy.end(), worker.get()), FBusy.end());
        }
        worker.reset();
        throw;
    }
}

void TWorkerPool::AbandonRunning()
{
    const std::lock_guard lock(FLock);
    for (const TWorker* worker : FBusy)
        worker->Kill();
}

void TWorkerPool::EndIdle()
{
    // Declared outside the locked block, so the workers are destroyed after the lock is released.
    std::vector<std::unique_ptr<TWorker>> idle;
    {
        const std::lock_guard lock(FLock);
        idle.swap(FIdle);
    }
}

void TWorkerPool::EndAll()
{
    {
        const std::lock_guard lock(FLock);
        FEnded = true;
    }
    AbandonRunning();
    EndIdle();
}

std::vector<int> TWorkerPool::Running() const
{
    const std::lock_guard lock(FLock);
    std::vector<int> pids;
    for (const TWorker* worker : FBusy)
        pids.push_back(worker->Pid());
    return pids;
}
