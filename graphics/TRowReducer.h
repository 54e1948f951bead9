#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// Makes a picture handed over row by row, top to bottom, into an image of a smaller or equal
// size without ever holding the picture: each target pixel is the average of its box of source
// pixels, colour weighted by transparency. Only one row of sums is kept beside the target.
class TRowReducer
{
public:
    // `target` at most `source` on each side; throws std::bad_alloc where there is no room.
    TRowReducer(QSize source, QSize target);

    // One row of source.width() pixels of blue, green, red and alpha (not premultiplied).
    void Add(int y, const std::uint8_t* bgra);
    // The target: RGB32 where every pixel was opaque, else ARGB32 at the source's own size and
    // ARGB32_Premultiplied when reduced.
    QImage Take();

private:
    void Flush();

    QSize FSource, FTarget;
    QImage FImage;
    std::vector<std::uint32_t> FColumn;   // target column of each source column
    std::vector<std::uint32_t> FBoxWidth; // source columns in each target column
    std::vector<std::uint64_t> FSums;     // alpha-weighted blue, green, red, then alpha
    int FRow = 0;                         // the target row being summed
    int FRowsSummed = 0;                  // its source rows so far
    bool FOpaque = true;
};
