#include "graphics/LoadWallpaperPicture.h"
#include "playlist/TThumbnailer.h"
#include "tests/support/WriteJpeg.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

// Every PNG colour type and bit depth, interlaced or not, and JPEGs in grey and CMYK: each made
// here as a picture of two halves of known colour, read as a thumbnail and as a wallpaper.

namespace {

constexpr int Width = 200, Height = 100;

struct TRgba
{
    int R, G, B, A;
};

// The colour a thumbnail shows: the picture over white.
QColor OverWhite(TRgba c)
{
    const auto blend = [&](int v) { return (v * c.A + 255 * (255 - c.A) + 127) / 255; };
    return QColor(blend(c.R), blend(c.G), blend(c.B));
}

void PutBig32(std::string& out, unsigned v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data)
{
    PutBig32(png, static_cast<unsigned>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    PutBig32(png, static_cast<unsigned>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

struct TPngKind
{
    const char* Name;
    int ColourType; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int Depth;
    bool Transparency; // a tRNS chunk: palette entry 1, or the right half's grey or colour
    TRgba Left, Right; // as the picture means them, at 8 bits
};

// The samples of one pixel at the kind's depth, for the left or the right half.
std::vector<unsigned> Samples(const TPngKind& kind, bool right)
{
    const TRgba c = right ? kind.Right : kind.Left;
    const unsigned max = (1u << kind.Depth) - 1;
    const auto scale = [&](int v) { return (static_cast<unsigned>(v) * max + 127) / 255; };
    switch (kind.ColourType)
    {
    case 0:
        return {scale(c.R)};
    case 2:
        return {scale(c.R), scale(c.G), scale(c.B)};
    case 3:
        return {right ? 1u : 0u};
    case 4:
        return {scale(c.R), scale(c.A)};
    default:
        return {scale(c.R), scale(c.G), scale(c.B), scale(c.A)};
    }
}

// One row of `count` pixels from x0 by step dx, packed at the kind's depth, after a filter byte.
std::string Row(const TPngKind& kind, int x0, int dx, int count)
{
    std::string row(1, '\0');
    unsigned bits = 0, filled = 0;
    for (int i = 0; i < count; ++i)
        for (unsigned sample : Samples(kind, x0 + i * dx >= Width / 2))
        {
            if (kind.Depth == 16)
            {
                row += static_cast<char>(sample >> 8);
                row += static_cast<char>(sample & 0xFF);
                continue;
            }
            bits = (bits << kind.Depth) | sample;
            filled += static_cast<unsigned>(kind.Depth);
            if (filled == 8)
            {
                row += static_cast<char>(bits);
                bits = filled = 0;
            }
        }
    if (filled > 0)
        row += static_cast<char>(bits << (8 - filled));
    return row;
}

std::string Png(const TPngKind& kind, bool interlaced)
{
    std::string raw;
    if (!interlaced)
        for (int y = 0; y < Height; ++y)
            raw += Row(kind, 0, 1, Width);
    else
    {
        // Adam7: seven passes over ever finer grids.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& [x0, y0, dx, dy] : passes)
        {
            const int count = (Width - x0 + dx - 1) / dx;
            for (int y = y0; y < Height && count > 0; y += dy)
                raw += Row(kind, x0, dx, count);
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string deflated(size, '\0');
    compress(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    deflated.resize(size);

    std::string png("\x89PNG\r\n\x1A\n", 8), header;
    PutBig32(header, Width);
    PutBig32(header, Height);
    header += {static_cast<char>(kind.Depth), static_cast<char>(kind.ColourType), 0, 0,
               static_cast<char>(interlaced)};
    Chunk(png, "IHDR", header);
    if (kind.ColourType == 3)
    {
        std::string palette;
        for (const TRgba c : {kind.Left, kind.Right})
            palette += {static_cast<char>(c.R), static_cast<char>(c.G), static_cast<char>(c.B)};
        Chunk(png, "PLTE", palette);
    }
    if (kind.Transparency)
    {
        std::string key;
        if (kind.ColourType == 3)
            key = {static_cast<char>(kind.Left.A), static_cast<char>(kind.Right.A)};
        else
            for (unsigned sample : Samples(kind, true))
                key += {static_cast<char>(sample >> 8), static_cast<char>(sample & 0xFF)};
        Chunk(png, "tRNS", key);
    }
    Chunk(png, "IDAT", deflated);
    Chunk(png, "IEND", {});
    return png;
}

std::string Save(const QTemporaryDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The thumbnail shows each half over white; the wallpaper's picture holds each half with its
// transparency.
void ExpectHalves(const std::string& path, TRgba left, TRgba right, int tolerance)
{
    SCOPED_TRACE(path);
    const auto near = [&](QColor got, QColor want, int alpha, int wantAlpha) {
        return std::abs(got.red() - want.red()) <= tolerance &&
               std::abs(got.green() - want.green()) <= tolerance &&
               std::abs(got.blue() - want.blue()) <= tolerance && std::abs(alpha - wantAlpha) <= tolerance;
    };
    const QImage thumb =
        TThumbnailer::Square(TThumbnailer::Load(path, 96, 1.0)).convertToFormat(QImage::Format_RGB32);
    // 200 x 100 fits as 98 x 49, centred.
    for (const auto& [x, colour] : {std::pair{20, left}, std::pair{77, right}})
    {
        const QColor got = thumb.pixelColor(x, 49);
        EXPECT_TRUE(near(got, OverWhite(colour), 255, 255))
            << "thumbnail at " << x << ": " << got.name().toStdString() << " for "
            << OverWhite(colour).name().toStdString();
    }
    const QImage picture = LoadWallpaperPicture(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(Width, Height));
    for (const auto& [x, colour] : {std::pair{40, left}, std::pair{160, right}})
    {
        const QColor got = picture.pixelColor(x, 50);
        // A fully transparent pixel has no colour to speak of.
        const QColor want = colour.A == 0 ? got : QColor(colour.R, colour.G, colour.B);
        EXPECT_TRUE(near(got, want, got.alpha(), colour.A))
            << "wallpaper at " << x << ": " << got.name(QColor::HexArgb).toStdString();
    }
}

} // namespace

TEST(PictureKinds, EveryPngColourTypeAndDepth)
{
    const TRgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, grey{170, 170, 170, 255};
    const TRgba red{200, 40, 10, 255}, blue{10, 40, 200, 255}, halfBlue{10, 40, 200, 128};
    const TRgba clear{10, 40, 200, 0};
    const std::vector<TPngKind> kinds = {
        {"grey1", 0, 1, false, black, white},
        {"grey2", 0, 2, false, black, grey},
        {"grey4", 0, 4, false, black, grey},
        {"grey8", 0, 8, false, black, grey},
        {"grey16", 0, 16, false, black, grey},
        {"grey8-key", 0, 8, true, black, {170, 170, 170, 0}},
        {"grey-alpha8", 4, 8, false, grey, {85, 85, 85, 0}},
        {"grey-alpha16", 4, 16, false, grey, {85, 85, 85, 128}},
        {"rgb8", 2, 8, false, red, blue},
        {"rgb16", 2, 16, false, red, blue},
        {"rgb8-key", 2, 8, true, red, clear},
        {"rgba8", 6, 8, false, red, halfBlue},
        {"rgba16", 6, 16, false, red, halfBlue},
        {"palette1", 3, 1, false, red, blue},
        {"palette2", 3, 2, false, red, blue},
        {"palette4", 3, 4, false, red, blue},
        {"palette8", 3, 8, false, red, blue},
        {"palette8-clear", 3, 8, true, red, clear},
        {"palette2-half", 3, 2, true, red, halfBlue},
    };
    QTemporaryDir dir;
    for (const TPngKind& kind : kinds)
        for (bool interlaced : {false, true})
        {
            const std::string name = std::string(kind.Name) + (interlaced ? "-interlaced" : "") + ".png";
            // A palette's transparency applies to its colours as they are; at 16 bits a sample
            // rounds to the nearest 8-bit level.
            ExpectHalves(Save(dir, name, Png(kind, interlaced)), kind.Left, kind.Right, 2);
        }
}

namespace {

// A JPEG of two halves in grey (one component) or CMYK (four, stored inverted as Adobe's
// programs write them, the convention readers follow).
std::string Jpeg(bool cmyk, bool progressive, TRgba left, TRgba right)
{
    const int components = cmyk ? 4 : 1;
    return WriteJpeg(
        Width, Height, components, cmyk ? JCS_CMYK : JCS_GRAYSCALE,
        [progressive](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 95, TRUE);
            if (progressive)
                jpeg_simple_progression(&info);
        },
        [&](int, unsigned char* row) {
            for (int x = 0; x < Width; ++x)
            {
                const TRgba c = x < Width / 2 ? left : right;
                unsigned char* p = row + x * components;
                if (cmyk)
                {
                    // Ink of none but cyan, magenta and yellow: stored inverted, the colour's own levels.
                    p[0] = static_cast<unsigned char>(c.R);
                    p[1] = static_cast<unsigned char>(c.G);
                    p[2] = static_cast<unsigned char>(c.B);
                    p[3] = 255;
                }
                else
                    p[0] = static_cast<unsigned char>(c.R);
            }
        });
}

} // namespace

TEST(PictureKinds, GreyAndCmykJpegs)
{
    QTemporaryDir dir;
    const TRgba dark{40, 40, 40, 255}, light{210, 210, 210, 255};
    const TRgba red{200, 40, 10, 255}, blue{10, 40, 200, 255};
    for (bool progressive : {false, true})
    {
        const std::string suffix = progressive ? "-progressive.jpg" : ".jpg";
        ExpectHalves(Save(dir, "grey" + suffix, Jpeg(false, progressive, dark, light)), dark, light, 6);
        ExpectHalves(Save(dir, "cmyk" + suffix, Jpeg(true, progressive, red, blue)), red, blue, 6);
    }
}
