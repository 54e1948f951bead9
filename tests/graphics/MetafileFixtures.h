#pragma once

#include <QByteArray>

// Little-endian words and double words, as the Windows file formats hold them.
void Put16(QByteArray& out, unsigned v);
void Put32(QByteArray& out, unsigned v);

// Small metafiles of our own, 100 x 50 pixels at 96 dpi, colours as 0x00BBGGRR. The Windows
// metafile fills its left and right halves with two colours; the enhanced one fills its left half
// and leaves the right half undrawn (transparent).
QByteArray TwoColourWmf(unsigned leftColorRef, unsigned rightColorRef);
QByteArray HalfFilledEmf(unsigned colorRef);
// An enhanced metafile with one run of text given as glyph indices of the font it was made with.
QByteArray GlyphIndexTextEmf();
// A fuzzer's find: an ellipse with a radius of 934,721,947 on a frame of 100 x 594,568 pixels.
QByteArray AbsurdEllipseEmf();
