#pragma once

#include "playlist/TPlaylist.h"
#include "utils/TWorkerService.h"

#include <string>

// Thumbnails made in worker processes: the service the workers serve, and the playlist's reader
// that goes through it.

// The CPU time a worker may spend on one thumbnail: far more than any good picture takes on a
// busy machine (it counts the decoder's time only, not the waiting).
constexpr int ThumbnailCpuSeconds = 60;

// The program's side: a reader that sends every picture to a worker of `pool`. A worker that
// stops refuses its picture with "The picture could not be decoded: the decoder stopped".
TPlaylist::TReader WorkerReader(TWorkerPool& pool, int cpuSeconds = ThumbnailCpuSeconds);

// The worker's side, for the workers' table of services.
const TWorkerService& ThumbnailService();

// The answer's record, bounded by its bytes; raises std::runtime_error on one that is not whole.
TIntakeResult ReadThumbnailAnswer(const std::string& bytes);
