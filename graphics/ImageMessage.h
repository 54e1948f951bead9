#pragma once

#include "utils/TMessageReader.h"
#include "utils/TMessageWriter.h"

#include <QImage>

// A small decoded picture (a thumbnail, a preview) in a message between the program and its
// decoder workers: size, format, pixel ratio and rows, without padding.
void PutImage(TMessageWriter& writer, const QImage& image);
// The picture PutImage wrote; raises std::runtime_error for a side over `maxSide` or a format
// a worker never sends.
QImage GetImage(TMessageReader& reader, int maxSide);
