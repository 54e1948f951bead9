#pragma once

#include "playlist/TIntakeResult.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reads picture files into playlist records: the decoding runs as jobs on a pool, and each
// result comes back to the UI thread by signal, in list order. Stop drops the jobs not yet
// started and leaves the started ones behind (the loader is told to abandon them), so it never
// waits for a decode. A slot that opens a modal box while a result is handed over delays the
// next result until it returns.
class TImageIntake : public QObject
{
    Q_OBJECT

public:
    // Reads one file; runs on the pool's threads, so it must be safe to call from several at
    // once.
    using TLoad = std::function<TIntakeResult(const std::string& path)>;
    // Ends the loads under way as soon as it can (they may then return any result).
    using TAbandon = std::function<void()>;
    // Told from a job once no job waits to start: the loader may end what it keeps for later
    // loads (its idle decoder workers), so that they end as the last jobs finish instead of
    // holding their memory while the list's last entries come in. Runs on the pool's threads.
    using TDrained = std::function<void()>;

    explicit TImageIntake(TAbandon abandon = {}, TDrained drained = {}, QObject* parent = nullptr);
    // Stops, and waits only for the jobs already abandoned.
    ~TImageIntake() override;

    // Reads `paths` with `load`; where known[k] holds a result already, entry k takes that
    // without a job. An intake under way is stopped first.
    void Start(TLoad load, std::vector<std::string> paths,
               std::vector<std::optional<TIntakeResult>> known = {});
    // Ends the intake under way after the entry in hand: Ended(false) follows at once.
    void Stop();
    bool Running() const { return FRunning; }
    // Entries of the intake under way.
    int Count() const { return static_cast<int>(FPaths.size()); }

    // Jobs at a time: one per core, but no more than the decode budget holds typical photos.
    static int WorkerCount();
    // Fewer jobs at a time than WorkerCount(), for measuring.
    void SetWorkers(int workers);

signals:
    void Started(int count);
    // Entry `index` of the intake's paths is read, well or not; in list order.
    void EntryReady(int index, const std::string& path, const TIntakeResult& result);
    // Every entry was handed over (true), or the intake was stopped (false).
    void Ended(bool completed);

private:
    void Arrived(std::uint64_t generation, int index, TIntakeResult result);
    void HandOver();
    void Finish(bool completed);

    TAbandon FAbandon;
    TDrained FDrained;
    std::vector<std::string> FPaths;
    std::vector<std::optional<TIntakeResult>> FReady;
    std::size_t FNext = 0;
    std::uint64_t FGeneration = 0; // results of an earlier intake are dropped
    bool FRunning = false;
    bool FHandingOver = false;
    QThreadPool FPool;
};
