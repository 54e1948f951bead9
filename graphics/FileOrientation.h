#pragma once

#include "utils/TByteSource.h"

// ExifOrientation of a file read in pieces: only the part that can hold the tag is read (a PNG's
// chunks before its image data, the first 256 KB of other files).
int FileOrientation(TByteSource& file);
