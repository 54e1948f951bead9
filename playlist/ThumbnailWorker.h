#pragma once

#include "playlist/TPlaylist.h"
#include "utils/TWorkerPool.h"

#include <functional>
#include <string>

// Thumbnails made in worker processes: the request the program sends, the worker's answer, and
// the playlist's reader that goes through them.

// The CPU time a worker may spend on one thumbnail: far more than any good picture takes on a
// busy machine (it counts the decoder's time only, not the waiting).
constexpr int ThumbnailCpuSeconds = 60;

// The program's side: a reader that sends every picture to a worker of `pool`. A worker that
// stops refuses its picture with "The picture could not be decoded: the decoder stopped".
TPlaylist::TReader WorkerReader(TWorkerPool& pool, int cpuSeconds = ThumbnailCpuSeconds);

// The worker's side: whether `request` asks for a thumbnail, and its answer. `beforeDecode` sees
// the picture's path once the CPU-time limit is set (tests make a decoder fault there).
bool IsThumbnailRequest(const TWorkerPool::TMessage& request);
TWorkerPool::TMessage ServeThumbnail(const TWorkerPool::TMessage& request,
                                     const std::function<void(const std::string& path)>& beforeDecode);

// The answer's record, bounded by its bytes; raises std::runtime_error on one that is not whole.
TIntakeResult ReadThumbnailAnswer(const std::string& bytes);
