// One whole wallpaper change of a large photo (decode, compose, write the BMP, set the X root
// window) at two screen sizes, and each step on its own, in one process (the whole process
// beside its peers: bench/compare-wallpaper-peers.sh). The photo comes from
// ORVANE_BENCH_PICTURE; the X server is $DISPLAY (bench/compare-wallpaper-peers.sh starts one of
// the screen's size and times the peer root setters beside it).
#include "graphics/LoadWallpaperPicture.h"
#include "graphics/TPictureLoader.h"
#include "graphics/jpeg/Jpeg.h"
#include "settings/TSettings.h"
#include "utils/AtomicFile.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/TWallpaperComposer.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"
#include "wallpaper/desktop/posix/TRootPixmapApplier.h"

#include <QColor>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

QString Picture()
{
    return qEnvironmentVariable("ORVANE_BENCH_PICTURE");
}

// Each benchmark calls this first and returns on false: SkipWithError only marks the run as failed
// and does not leave the function, so without the return the body would go on with an empty path
// or no display.
bool Ready(benchmark::State& state)
{
    if (Picture().isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
    {
        state.SkipWithError("set ORVANE_BENCH_PICTURE to a photo and DISPLAY to an X server");
        return false;
    }
    return true;
}

// Reads the two values of an Args pair, width then height, so only benchmarks registered through
// Sizes may call it; the two decode benchmarks have no ranges to read.
TPoint Screen(const benchmark::State& state)
{
    return {static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1))};
}

// Borrows the image's pixels without copying, so the image must outlive the view. The row stride
// comes from bytesPerLine because Qt may pad rows.
TBitmapView View(const QImage& image)
{
    return {image.constBits(), image.width(), image.height(), static_cast<std::size_t>(image.bytesPerLine())};
}

// The process's CPU time so far, in ms: the scan decoders' threads count.
double ProcessCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_WallpaperChange(benchmark::State& state)
{
    if (!Ready(state))
        return;
    QTemporaryDir folder;
    TSettings settings;
    settings.TempSaveDir = QDir::toNativeSeparators(folder.path()).toStdString();
    const TPoint screen = Screen(state);
    TWallpaperChanger changer(
        settings, LoadWallpaperPicture, CreateWallpaperApplier, [screen] { return TMonitorLayout(screen); },
        TWallpaperComposer::ComposeByRows);
    const std::string path = Picture().toStdString();
    for (auto _ : state)
        changer.ChangeWallpaper(path);
}

void BM_DecodeLoader(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const double before = ProcessCpuMs();
    for (auto _ : state)
        benchmark::DoNotOptimize(TPictureLoader::Load(Picture(), 96).Image.constBits());
    state.counters["cpu_ms"] =
        benchmark::Counter(ProcessCpuMs() - before, benchmark::Counter::kAvgIterations);
}

void BM_DecodeWallpaper(benchmark::State& state)
{
    if (!Ready(state))
        return;
    if (!(LoadWallpaperPicture(Picture().toStdString()) == TPictureLoader::Load(Picture(), 96).Image))
    {
        state.SkipWithError("the wallpaper decode differs from the picture loader's");
        return;
    }
    const double before = ProcessCpuMs();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadWallpaperPicture(Picture().toStdString()).constBits());
    state.counters["cpu_ms"] =
        benchmark::Counter(ProcessCpuMs() - before, benchmark::Counter::kAvgIterations);
}

void BM_Compose(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const QImage picture = TPictureLoader::Load(Picture(), 96).Image;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TWallpaperComposer::Compose(picture, TMonitorLayout(Screen(state)), Qt::black, TFit::Stretch)
                .constBits());
}

void BM_WriteBitmap(benchmark::State& state)
{
    if (!Ready(state))
        return;
    QTemporaryDir folder;
    const QImage screen = TWallpaperComposer::Compose(
        TPictureLoader::Load(Picture(), 96).Image, TMonitorLayout(Screen(state)), Qt::black, TFit::Stretch);
    const std::string file = folder.filePath(u"wall.bmp"_s).toStdString();
    // As a change writes it: from the bitmap's rows, not waiting for the disk.
    const std::string header = BitmapFileHeader(View(screen));
    for (auto _ : state)
        WriteFileAtomically(file, BitmapFileParts(header, View(screen)), false);
}

void BM_ApplyRoot(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const QImage screen = TWallpaperComposer::Compose(
        TPictureLoader::Load(Picture(), 96).Image, TMonitorLayout(Screen(state)), Qt::black, TFit::Stretch);
    TRootPixmapApplier applier;
    for (auto _ : state)
        applier.Apply(TWallpaper::SingleFile({}, View(screen)));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // Wall time counts here, since CPU time would miss waits for the X server. The second size has
    // four times the pixels of the first: 8294400 against 2073600.
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

// The rows of the photo by one decoder, or by as many as the machine has (the scan decoders of a
// progressive file): what several decoders gain in time and cost in CPU.
void BM_JpegRows(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::string path = Picture().toStdString();
    const std::size_t decoders = state.range(0) == 0 ? 1 : ScanDecoders();
    QImage image;
    TJpegRowsHandler handler;
    handler.Cover = [](QSize own) { return own; };
    handler.Begin = [&](QSize decoded) {
        image = QImage(decoded, QImage::Format_RGB32);
        return !image.isNull();
    };
    handler.Row = [&](int y, const std::uint8_t* bgrx) {
        std::memcpy(image.scanLine(y), bgrx, static_cast<std::size_t>(image.width()) * 4);
    };
    const double before = ProcessCpuMs();
    for (auto _ : state)
        if (!DecodeJpegRows(path, handler, decoders))
            state.SkipWithError("the rows decode refused the photo");
    state.counters["cpu_ms"] =
        benchmark::Counter(ProcessCpuMs() - before, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK(BM_WallpaperChange)->Apply(Sizes);
BENCHMARK(BM_DecodeLoader)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DecodeWallpaper)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Compose)->Apply(Sizes);
BENCHMARK(BM_WriteBitmap)->Apply(Sizes);
BENCHMARK(BM_ApplyRoot)->Apply(Sizes);
BENCHMARK(BM_JpegRows)->Arg(0)->Arg(1)->ArgName("several")->UseRealTime()->Unit(benchmark::kMillisecond);
