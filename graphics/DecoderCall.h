#pragma once

#include "utils/TWorkerService.h"

#include <string>

// Has a decoder worker of `pool` do `service`'s work on the picture at `path`, lending it the
// program's decode budget. A worker that stops raises "The picture could not be decoded: the
// decoder stopped"; work that failed raises the worker's own text.
TWorkerService::TPayload CallDecoder(TWorkerPool& pool, const TWorkerService& service,
                                     const std::string& path, int cpuSeconds, const std::string& details);
