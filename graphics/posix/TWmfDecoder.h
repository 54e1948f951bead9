#pragma once

#include "graphics/TMetafileSvg.h"

// Windows metafiles, placeable or not, translated to SVG by the metafile library's SVG device.
// A placeable file's size is its bounding box at the given resolution, in its own units per inch.
class TWmfDecoder
{
public:
    // Throws std::runtime_error for anything that is not a readable Windows metafile.
    static TMetafileSvg ToSvg(const QByteArray& data, double dpi);
};
