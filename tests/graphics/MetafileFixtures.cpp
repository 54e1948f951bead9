#include "tests/graphics/MetafileFixtures.h"

#include <initializer_list>

void Put16(QByteArray& out, unsigned v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

namespace {

// One metafile record: size in 16-bit words, function number, parameters.
void WmfRecord(QByteArray& out, unsigned function, std::initializer_list<unsigned> words)
{
    Put32(out, static_cast<unsigned>(3 + words.size()));
    Put16(out, function);
    for (unsigned w : words)
        Put16(out, w);
}

void EmfRecord(QByteArray& out, unsigned type, std::initializer_list<unsigned> dwords)
{
    Put32(out, type);
    Put32(out, static_cast<unsigned>(8 + 4 * dwords.size()));
    for (unsigned d : dwords)
        Put32(out, d);
}

} // namespace

QByteArray TwoColourWmf(unsigned leftColorRef, unsigned rightColorRef)
{
    QByteArray records;
    WmfRecord(records, 0x020B, {0, 0});          // window origin
    WmfRecord(records, 0x020C, {50, 100});       // window extent (y, x)
    WmfRecord(records, 0x02FA, {5, 0, 0, 0, 0}); // null pen
    WmfRecord(records, 0x012D, {0});
    WmfRecord(records, 0x02FC, {0, leftColorRef & 0xFFFF, leftColorRef >> 16, 0}); // solid brush
    WmfRecord(records, 0x012D, {1});
    WmfRecord(records, 0x041B, {50, 50, 0, 0}); // rectangle (bottom, right, top, left)
    WmfRecord(records, 0x01F0, {1});            // delete the brush, make the next one
    WmfRecord(records, 0x02FC, {0, rightColorRef & 0xFFFF, rightColorRef >> 16, 0});
    WmfRecord(records, 0x012D, {1});
    WmfRecord(records, 0x041B, {50, 100, 0, 50});
    WmfRecord(records, 0x0000, {});

    QByteArray placeable;
    Put32(placeable, 0x9AC6CDD7);
    for (unsigned w : {0u, 0u, 0u, 100u, 50u, 96u, 0u, 0u})
        Put16(placeable, w);
    unsigned checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<unsigned>(static_cast<unsigned char>(placeable[i])) |
                    (static_cast<unsigned>(static_cast<unsigned char>(placeable[i + 1])) << 8);
    Put16(placeable, checksum);

    QByteArray header;
    Put16(header, 1);     // in memory
    Put16(header, 9);     // header words
    Put16(header, 0x300); // version
    Put32(header, static_cast<unsigned>((18 + records.size()) / 2));
    Put16(header, 2); // objects
    Put32(header, 8); // largest record in words
    Put16(header, 0);
    return placeable + header + records;
}

namespace {

// Header and records of an enhanced metafile at 96 dpi, by default 100 x 50 pixels (the frame in
// hundredths of a millimetre).
QByteArray Emf(const QByteArray& records, unsigned recordCount, unsigned frameWidth = 2646,
               unsigned frameHeight = 1323, unsigned boundsRight = 99, unsigned boundsBottom = 49)
{
    constexpr unsigned HeaderSize = 88;
    QByteArray header;
    Put32(header, 1);
    Put32(header, HeaderSize);
    for (unsigned v : {0u, 0u, boundsRight, boundsBottom}) // bounds in device pixels
        Put32(header, v);
    for (unsigned v : {0u, 0u, frameWidth, frameHeight})
        Put32(header, v);
    Put32(header, 0x464D4520);
    Put32(header, 0x10000);
    Put32(header, HeaderSize + static_cast<unsigned>(records.size()));
    Put32(header, recordCount + 1); // records including the header
    Put16(header, 2);               // handles
    Put16(header, 0);
    Put32(header, 0); // description
    Put32(header, 0);
    Put32(header, 0);    // palette entries
    Put32(header, 1920); // reference device in pixels and millimetres (96 dpi)
    Put32(header, 1080);
    Put32(header, 508);
    Put32(header, 286);
    return header + records;
}

} // namespace

QByteArray HalfFilledEmf(unsigned colorRef)
{
    QByteArray records;
    EmfRecord(records, 39, {1, 0, colorRef, 0}); // solid brush into handle 1
    EmfRecord(records, 37, {1});
    EmfRecord(records, 37, {0x80000008});   // stock null pen
    EmfRecord(records, 43, {0, 0, 50, 50}); // rectangle
    EmfRecord(records, 14, {0, 16, 20});    // end of file
    return Emf(records, 5);
}

QByteArray GlyphIndexTextEmf()
{
    QByteArray records;
    // A font into handle 1: height 20, weight 400, a face name no system has, so that the
    // default face stands in (the record is as long as the full extended form).
    QByteArray font;
    Put32(font, 82);
    Put32(font, 368);
    Put32(font, 1);
    for (unsigned v : {0xFFFFFFECu, 0u, 0u, 0u, 400u, 0u, 0u})
        Put32(font, v);
    for (char16_t ch : u"Orvane Missing Face")
        Put16(font, ch);
    font.append(368 - font.size(), '\0');
    records += font;
    EmfRecord(records, 37, {1});
    // Wide text out: bounds, graphics mode, scales, reference point, two characters at offset
    // 76, options (glyph indices), clipping rectangle, advances at offset 80.
    EmfRecord(records, 84,
              {0, 0, 100, 50, 1, 0, 0, 10, 30, 2, 76, 0x10, 0, 0, 100, 50, 80, 0x00240036, 20, 20});
    EmfRecord(records, 14, {0, 16, 20});
    return Emf(records, 4);
}

QByteArray AbsurdEllipseEmf()
{
    QByteArray records;
    EmfRecord(records, 39, {1, 0, 0x000000FF, 0}); // solid brush into handle 1
    EmfRecord(records, 37, {1});
    constexpr unsigned Radius = 934721947;
    EmfRecord(records, 42, {0u - Radius, 0u - Radius, Radius, Radius}); // ellipse
    EmfRecord(records, 14, {0, 16, 20});
    return Emf(records, 4, 2646, 15731000, 99, 594567); // 100 x 594,568 pixels
}
