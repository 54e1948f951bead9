// Registers the linked codecs' decoders as the executable that links them starts (tests,
// benchmarks, fuzz targets, tools): they decode in their own process.
#include "graphics/posix/CodecLibraries.h"

namespace {
[[maybe_unused]] const bool Registered = (RegisterCodecLibraries(LinkedCodecLibraries()), true);
} // namespace
