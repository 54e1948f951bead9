#pragma once

#include "utils/Geometry.h"

#include <cstdint>

// Bytes a 32-bit bitmap file of size.X x size.Y pixels needs, with room for the headers:
// X * Y * 4 + 1024, or 0 when flag is set. Computed in signed 32-bit arithmetic that wraps on
// overflow, as the 32-bit original did.
std::int32_t BitmapFileSize(TPoint size, bool flag);
