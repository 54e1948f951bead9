#pragma once

// The program's one door to its JPEG code: callers outside graphics/jpeg/ include only this, and
// know nothing of markers, scans or decoders.
// - TJpegDcDecoder: a thumbnail from the DC coefficients alone, where the file allows it.
// - DecodeJpegRows: the rows of a decode at a DCT scale into the caller's target, a progressive
//   file's scans read by several decoders where they pay.
// - JpegCoefficientBytes: what libjpeg keeps of a file while it decodes, for the decode budget.
#include "graphics/jpeg/DecodeJpegRows.h"
#include "graphics/jpeg/JpegCoefficientBytes.h"
#include "graphics/jpeg/TJpegDcDecoder.h"
