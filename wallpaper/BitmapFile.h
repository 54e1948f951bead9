#pragma once

#include "wallpaper/desktop/TBitmapView.h"

#include <string>
#include <string_view>
#include <vector>

// The bytes of an uncompressed 32-bit Windows BMP (file header, 40-byte information header,
// rows bottom-up) holding `pixels`. Written by hand: a plain copy of each row is many times
// faster than a general image writer, and the wallpaper is rewritten at every change.
std::string EncodeBitmapFile(const TBitmapView& pixels);

// The same file in pieces over the pixels' own memory: `header` (as BitmapFileHeader makes it),
// then each row from the bottom up, valid as long as both are.
std::string BitmapFileHeader(const TBitmapView& pixels);
std::vector<std::string_view> BitmapFileParts(const std::string& header, const TBitmapView& pixels);
