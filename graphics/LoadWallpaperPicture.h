#pragma once

#include <QImage>
#include <string>

// The picture for a wallpaper change at its own size, exactly as the picture loader decodes it.
// Plain (baseline) colour JPEGs, most photos, are decoded in bands of rows on several threads:
// each band's decoder skips the rows above it, which costs only their entropy decoding, so the
// pixels are the ones a single full decode gives. Every other file, and any JPEG the fast path
// is unsure of (progressive, grey or CMYK, rotated by its metadata, damaged), goes through the
// picture loader, which also raises its errors. The path is the file system's bytes; the decode
// holds its cost from the process's decode budget.
QImage LoadWallpaperPicture(const std::string& path);

// The banded decode of a plain JPEG on `bands` threads, or a null image where the file is not
// one the fast path takes.
QImage DecodeJpegInBands(const std::string& path, unsigned bands);
