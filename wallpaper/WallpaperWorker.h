#pragma once

#include "utils/TWorkerPool.h"
#include "wallpaper/TWallpaperChanger.h"

#include <functional>
#include <string>

// A wallpaper's bitmap composed in a worker process: the picture is decoded and drawn there,
// and the bitmap comes back in shared memory, mapped by the program without a copy.

// The CPU time a worker may spend on one picture's bitmap (its decoders' threads together).
constexpr int WallpaperCpuSeconds = 120;

// The program's side: a composer for TWallpaperChanger that sends each picture to a worker of
// `pool`. A worker that stops raises "The picture could not be decoded: the decoder stopped".
TWallpaperChanger::TDirectComposer WorkerComposer(TWorkerPool& pool, int cpuSeconds = WallpaperCpuSeconds);

// The worker's side: whether `request` asks for a wallpaper's bitmap, and its answer.
bool IsWallpaperRequest(const TWorkerPool::TMessage& request);
// `beforeDecode` sees the picture's path once the CPU-time limit is set (tests make a fault there).
TWorkerPool::TMessage ServeWallpaper(const TWorkerPool::TMessage& request,
                                     const std::function<void(const std::string& path)>& beforeDecode);

// The bitmap of one picture for `layout`, composed in this process as the change does.
QImage ComposeInProcess(const std::string& path, const TMonitorLayout& layout, QColor background, TFit fit);
