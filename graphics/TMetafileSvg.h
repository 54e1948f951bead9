#pragma once

#include <QByteArray>
#include <QSize>

// A metafile translated to SVG, with the size in pixels the picture has on the screen.
struct TMetafileSvg
{
    QByteArray Svg;
    QSize Size;
};
