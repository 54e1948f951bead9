#pragma once

#include <QColor>

// Contrast of text against its background, as the accessibility guidelines measure it: relative
// luminance of sRGB colours and the ratio (L1 + 0.05) / (L2 + 0.05), from 1 to 21.
double RelativeLuminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);

// Normal-size text must reach this ratio to stay readable.
constexpr double MinTextContrast = 4.5;

// The designed colour where it reads well on the background; otherwise that colour mixed toward
// black or white (whichever stands out more on the background), just far enough to read well
// (5:1, a margin over MinTextContrast). The designed hue survives light and dark palettes alike.
QColor ReadableColor(const QColor& designed, const QColor& background);
