#pragma once

#include "wallpaper/desktop/TBitmapView.h"

#include <string>

// The bytes of an uncompressed 32-bit Windows BMP (file header, 40-byte information header,
// rows bottom-up) holding `pixels`. Written by hand: a plain copy of each row is many times
// faster than a general image writer, and the wallpaper is rewritten at every change.
std::string EncodeBitmapFile(const TBitmapView& pixels);
