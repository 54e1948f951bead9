#pragma once

#include "graphics/TMetafileSvg.h"

// Enhanced metafiles: the picture's size comes from the header's frame (hundredths of a
// millimetre) at the given resolution, the drawing from the SVG translator.
class TEmfDecoder
{
public:
    // Throws std::runtime_error for anything that is not a readable enhanced metafile.
    static TMetafileSvg ToSvg(const QByteArray& data, double dpi);
};
