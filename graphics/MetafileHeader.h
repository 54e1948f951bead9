#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// What the headers of the two metafile formats say about a picture's size, the same for every
// player that draws them.
namespace MetafileHeader {

constexpr int EmfHeaderSize = 88;
constexpr int PlaceableHeaderSize = 22;

// The enhanced metafile's frame (hundredths of a millimetre) in pixels at the resolution.
// Throws std::runtime_error for a file that is not an enhanced metafile or has no usable frame.
QSize EmfFrameSize(const QByteArray& data, double dpi);

// Whether the Windows metafile starts with the placeable header.
bool IsPlaceable(const QByteArray& data);
// Whether the Windows metafile's largest record, as its header declares it, fits in the file: the
// player allocates that much before it reads a record.
bool WmfRecordsFit(const QByteArray& data);
// A placeable file's bounding box, in its own units per inch, in pixels at the resolution;
// nothing for a file without that header or with no units.
std::optional<QSize> PlaceableSize(const QByteArray& data, double dpi);

// Pictures that claim more than this on a side are refused as damaged.
constexpr int MaxSide = 1000000;

} // namespace MetafileHeader
