// Adding a folder of large photos through the playlist's own intake: entries per second on all
// workers and on one, peak resident memory while adding, and memory kept per entry.
// The photo folder comes from ORVANE_BENCH_PHOTOS (made by bench/make-photo-set.sh); the number
// of workers from ORVANE_BENCH_WORKERS when set.
#include "playlist/TDocumentState.h"
#include "playlist/TPlaylist.h"
#include "tests/support/TScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::char_traits<char>::length(key)));
    return 0;
}

QStringList Photos()
{
    const QDir dir(qEnvironmentVariable("ORVANE_BENCH_PHOTOS"));
    QStringList paths;
    for (const QString& name : dir.entryList({"*.jpg", "*.jpeg", "*.png"}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

void AddPhotos(benchmark::State& state, bool oneWorker)
{
    const QStringList photos = Photos();
    if (photos.isEmpty())
    {
        state.SkipWithError("set ORVANE_BENCH_PHOTOS to a folder of photos (bench/make-photo-set.sh)");
        return;
    }
    // The same parallelism as the peers are given (ORVANE_BENCH_WORKERS), else the program's own.
    const int workers = oneWorker ? 1 : qEnvironmentVariableIntValue("ORVANE_BENCH_WORKERS");
    {
        // Plugins, libraries and the thread pool load once per program, not per entry.
        TDocumentState document;
        TScriptedDialogs dialogs;
        TPlaylist(document, dialogs, nullptr, [] {}).AddImages({photos.front()}, {}, {});
    }
    double peakMb = 0, keptKbPerEntry = 0;
    for (auto _ : state)
    {
        TDocumentState document;
        TScriptedDialogs dialogs;
        TPlaylist playlist(document, dialogs, nullptr, [] {});
        if (workers > 0)
            playlist.SetWorkers(workers);
        std::ofstream("/proc/self/clear_refs") << "5";
        playlist.AddImages(photos, {}, {});
        peakMb = static_cast<double>(StatusKb("VmHWM:")) / 1024.0;
        // What the entries keep: the memory that clearing the list gives back, once the workers'
        // freed decode buffers have been handed back before and after.
        state.PauseTiming();
        malloc_trim(0);
        const long withEntries = StatusKb("VmRSS:");
        playlist.ClearList();
        malloc_trim(0);
        keptKbPerEntry =
            static_cast<double>(withEntries - StatusKb("VmRSS:")) / static_cast<double>(photos.size());
        state.ResumeTiming();
        if (!dialogs.Messages.empty())
            state.SkipWithError("some photos failed to load");
    }
    state.SetItemsProcessed(state.iterations() * photos.size());
    state.counters["workers"] = workers > 0 ? workers : TPlaylist::WorkerCount();
    state.counters["peak_MB"] = peakMb;
    state.counters["kept_KB_per_entry"] = keptKbPerEntry;
}

void BM_AddPhotosAllWorkers(benchmark::State& state)
{
    AddPhotos(state, false);
}
void BM_AddPhotosOneWorker(benchmark::State& state)
{
    AddPhotos(state, true);
}

} // namespace

BENCHMARK(BM_AddPhotosAllWorkers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AddPhotosOneWorker)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
