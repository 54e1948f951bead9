#pragma once

#include "utils/TWorkerService.h"
#include "wallpaper/TWallpaperChanger.h"

#include <string>

// A wallpaper's bitmap composed in a worker process: the picture is decoded and drawn there,
// and the bitmap comes back in shared memory, mapped by the program without a copy.

// The CPU time a worker may spend on one picture's bitmap (its decoders' threads together).
constexpr int WallpaperCpuSeconds = 120;

// The program's side: a composer for TWallpaperChanger that sends each picture to a worker of
// `pool`. A worker that stops raises "The picture could not be decoded: the decoder stopped".
TWallpaperChanger::TDirectComposer WorkerComposer(TWorkerPool& pool, int cpuSeconds = WallpaperCpuSeconds);

// The bitmap in a worker's answer, in its shared memory (taken over, and kept mapped as long as
// the image lives). Raises std::runtime_error for an answer that holds no bitmap; the shared
// memory is then the caller's to close.
QImage ReadWallpaperAnswer(TWorkerService::TPayload& answer);

// The worker's side, for the workers' table of services.
const TWorkerService& WallpaperService();

// The bitmap of one picture for `layout`, composed in this process as the change does.
QImage ComposeInProcess(const std::string& path, const TMonitorLayout& layout, QColor background, TFit fit);
