#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// Makes a picture handed over row by row, top to bottom, into an image of a smaller or equal
// size without ever holding the picture: each target pixel is the average of the source area it
// covers (pixels on its edges count by the part inside), colour weighted by transparency. Two
// rows of sums are kept beside the target.
class TRowReducer
{
public:
    // `target` at most `source` on each side; throws std::bad_alloc where there is no room.
    TRowReducer(QSize source, QSize target);

    // One row of source.width() pixels of blue, green, red and alpha (not premultiplied).
    void Add(int y, const std::uint8_t* bgra);
    // The same row in the byte order the codecs' libraries hand over: red, green, blue, and alpha
    // where `channels` is 4 (3: opaque).
    void AddRgb(int y, const std::uint8_t* rgb, int channels);
    // The target: RGB32 where every pixel was opaque, else ARGB32 at the source's own size and
    // ARGB32_Premultiplied when reduced.
    QImage Take();

private:
    void Flush();
    // Adds an opaque row's pixels to FRowSums at alpha 255; false, with nothing added, where the
    // row has a pixel that is not opaque.
    bool AddOpaque(const std::uint8_t* bgra);
    // Adds any row's pixels to FRowSums, each weighed by its alpha.
    void AddWeighted(const std::uint8_t* bgra);

    QSize FSource, FTarget;
    QImage FImage;
    // Measured in units where a source column is target-width wide and a target column
    // source-width wide: each source column's first target column and its share of it.
    std::vector<std::uint32_t> FColumn, FShare;
    // Each target column's source columns that lie wholly inside it, [begin, end), and the source
    // columns split between two target columns.
    std::vector<std::uint32_t> FWholeBegin, FWholeEnd, FSplit;
    std::vector<std::uint64_t> FRowSums;     // one source row across the target columns
    std::vector<std::uint64_t> FSums, FNext; // the target row being summed and the one below
    std::vector<std::uint8_t> FBgra;         // AddRgb's row in Add's order
    int FRow = 0;
    bool FOpaque = true;
};
