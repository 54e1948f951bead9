#pragma once

#include "graphics/TPicture.h"
#include "utils/TWorkerService.h"

#include <QSize>

#include <functional>
#include <string>

// The add dialog's preview of a picture: decoded at about the pane's size, in this process or
// in a decoder worker.

// Decodes `path` fitted into `pane` device pixels (never enlarged); raises when it cannot.
using TPreviewDecode = std::function<TPicture(const std::string& path, QSize pane, double dpi)>;

// The CPU time a worker may spend on one preview.
constexpr int PreviewCpuSeconds = 30;

// In this process.
TPicture DecodePreview(const std::string& path, QSize pane, double dpi);
// In a worker of `pool`, which ends with the preview; a worker that stops raises
// "The picture could not be decoded: the decoder stopped".
TPreviewDecode WorkerPreview(TWorkerPool& pool);

// The preview in a worker's answer, bounded by its bytes; raises std::runtime_error for an
// answer that is not whole.
TPicture ReadPreviewAnswer(const std::string& bytes);

// The worker's side, for the workers' table of services.
const TWorkerService& PreviewService();
