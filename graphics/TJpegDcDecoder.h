#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// Progressive JPEGs at an eighth of their size, for thumbnails. An eighth is one pixel per 8 x 8
// block, the block's DC coefficient, and a progressive file sends every block's DC in its first
// scans: decoding stops there instead of reading all the detail the thumbnail cannot show (the
// DC may still lack its last refinement bit, a brightness error below one grey level at camera
// qualities). A photo then costs a small part of a full decode.
class TJpegDcDecoder
{
public:
    // The picture at `size`, if the file is a progressive JPEG that an eighth of its size
    // covers (each side at least `size`'s); nothing otherwise or if the file is damaged, so
    // that the ordinary decoder reads it and reports its error.
    static std::optional<QImage> Decode(const QByteArray& data, QSize size);
};
