/*
 * Tests TIFF reading by writing files with libtiff and comparing what the picture loader returns
 * with what Qt's own reader makes of the same file. A TLayout describes one file; Write turns it
 * into tags and pixel data, taking values from Sample and packing them with Put. Sample depends
 * only on position, channel and layout, so no fixture images are needed. Toolkit gives the
 * reference picture and WorstDifference boils a comparison down to one number. The remaining tests
 * use the same writer to check the memory cost, a two-page file and damaged bytes.
 */
#include "graphics/TiffRows.h"
#include "graphics/TPictureLoader.h"
#include "utils/TMemorySource.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// How a test TIFF is laid out: libtiff writes each as told.
struct TLayout
{
    // Names the test's file and marks its failures in the trace.
    const char* Name;
    // Bits is per sample, not per pixel. Put packs 16, 8 and anything smaller that divides a byte
    // evenly, such as 4 or 1.
    std::uint16_t Photometric, Samples, Bits;
    std::uint16_t Alpha = 0; // EXTRASAMPLE_* of the last sample where Samples is 2 or 4
    std::uint32_t Tile = 0;  // square tiles of this side, else strips of 16 rows
    bool Planes = false;     // one plane per sample
    std::uint16_t Compression = COMPRESSION_LZW;
    // Only a tag: the pixels are written in the same order whatever it says. Width and Height are
    // therefore the stored size, and a quarter turn such as ORIENTATION_RIGHTTOP makes 161x97 come
    // out as 97x161.
    std::uint16_t Orientation = ORIENTATION_TOPLEFT;
    // The default size is no multiple of 16, 32 or 48, so the last strip and the edge tiles are
    // partly filled, and rows of 1-bit or 4-bit samples end inside a byte (161 * 4 bits is 80 and
    // a half bytes).
    int Width = 161, Height = 97;
    bool ToolkitOpaque = false; // the toolkit's reader drops this file's transparency
};

// A sample of every colour channel, varied across the picture; alpha stays above a quarter so
// its colours compare.
std::uint32_t Sample(int x, int y, int channel, const TLayout& l)
{
    // Ranges from 64 to 255. It is worked out for each channel because premultiplied colours need
    // it too.
    const int alpha = 64 + (x * 3 + y) % 192;
    int level = channel == l.Samples - 1 && l.Alpha != 0 ? alpha : (x * 7 + y * 5 + channel * 80) % 256;
    // Associated alpha means the file stores colours already multiplied, so none may exceed its
    // alpha: level 200 at alpha 64 is stored as 200 * 64 / 255 = 50.
    if (l.Alpha == EXTRASAMPLE_ASSOCALPHA && channel != l.Samples - 1)
        level = level * alpha / 255;
    // Multiplying by 257 repeats the byte in both halves (128 becomes 0x8080), and x % 3 varies
    // the low bits so that 16-bit rounding is exercised. Smaller depths keep the top bits: level
    // 200 is 12 in 4 bits and 1 in 1 bit.
    return l.Bits == 16 ? static_cast<std::uint32_t>(level * 257 + (x % 3))
                        : static_cast<std::uint32_t>(level >> (8 - std::min<int>(l.Bits, 8)));
}

// Sample `at` of a row of `bits`-bit samples.
void Put(std::uint8_t* out, std::size_t at, std::uint32_t value, int bits)
{
    // Low byte first, the order of a little-endian host; libtiff takes 16-bit samples in the
    // host's order.
    if (bits == 16)
    {
        out[at * 2] = static_cast<std::uint8_t>(value);
        out[at * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    else if (bits == 8)
        out[at] = static_cast<std::uint8_t>(value);
    else
    {
        // Small samples fill each byte from its high bits down. With 4 bits, sample 2 starts at
        // bit 8 and goes to byte 1 shifted by 4; sample 3 starts at bit 12 and goes to the same
        // byte unshifted.
        const std::size_t bit = at * static_cast<std::size_t>(bits);
        // The bits are merged with OR to keep the neighbours in the byte, so the buffer must start
        // zeroed and the value must fit in `bits` bits.
        out[bit / 8] |= static_cast<std::uint8_t>(value << (8 - static_cast<std::size_t>(bits) - bit % 8));
    }
}

// `mode` "a" adds a page to the file.
void Write(const std::string& path, const TLayout& l, const char* mode = "w")
{
    // A failed ASSERT leaves only this function, not the test that called it, which then goes on
    // with whatever file there is.
    TIFF* tiff = TIFFOpen(path.c_str(), mode);
    ASSERT_NE(tiff, nullptr);
    // The tags come before any pixels, since libtiff lays out strips and tiles by them. Samples
    // and bits also come before the extra samples and the colour map, which libtiff checks or
    // sizes by them.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, l.Width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, l.Height);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.Photometric);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, l.Samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, l.Bits);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, l.Compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, l.Orientation);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.Planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (l.Alpha != 0)
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &l.Alpha);
    // One entry for each sample value, 16 for 4 bits and 256 for 8. Only its length is used, to
    // size the three colour tables.
    std::vector<std::uint16_t> map(std::size_t{1} << l.Bits);
    if (l.Photometric == PHOTOMETRIC_PALETTE)
    {
        std::vector<std::uint16_t> red(map.size()), green(map.size()), blue(map.size());
        for (std::size_t i = 0; i < map.size(); ++i)
        {
            // Red spans the full 16-bit range at either depth: the last entry is 65535 for 16 and
            // for 256 colours. All three tables hold multiples of 257, so taking the high byte
            // gives the exact 8-bit level.
            red[i] = static_cast<std::uint16_t>(i * 257 * 255 / (map.size() - 1));
            green[i] = static_cast<std::uint16_t>((255 - i % 256) * 257);
            blue[i] = static_cast<std::uint16_t>((i * 37 % 256) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    const int perPixel = l.Planes ? 1 : l.Samples;
    // Packs a block of the picture as libtiff expects it, either a whole tile or a single
    // scanline. `plane` matters only when the samples lie in separate planes.
    const auto band = [&](int top, int left, int width, int rows, int plane) {
        // Each row is rounded up to whole bytes, 161 one-bit samples taking 21, and the vector
        // starts at zero as Put needs.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>((width * perPixel * l.Bits + 7) / 8) *
                                        static_cast<std::size_t>(rows));
        const std::size_t rowBytes = bytes.size() / static_cast<std::size_t>(rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < perPixel; ++c)
                {
                    // Tiles reach past the picture's edge, where the last column and row are
                    // repeated: at width 161 the tile starting at 160 has one real column and 31
                    // copies of it.
                    const int sx = std::min(left + x, l.Width - 1), sy = std::min(top + y, l.Height - 1);
                    // With separate planes c stays 0, so the channel has to come from `plane`.
                    Put(bytes.data() + rowBytes * static_cast<std::size_t>(y),
                        static_cast<std::size_t>(x * perPixel + c), Sample(sx, sy, l.Planes ? plane : c, l),
                        l.Bits);
                }
        return bytes;
    };
    if (l.Tile != 0)
    {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, l.Tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, l.Tile);
        const int side = static_cast<int>(l.Tile);
        for (int top = 0; top < l.Height; top += side)
            for (int left = 0; left < l.Width; left += side)
            {
                // Edge tiles are written at full size too. Sample plane 0 is the only one written
                // here, so a tiled layout must keep its samples interleaved.
                std::vector<std::uint8_t> tile = band(top, left, side, side, 0);
                ASSERT_GE(TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(left),
                                        static_cast<std::uint32_t>(top), 0, 0),
                          0);
            }
    }
    else
    {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
        // A separate plane is written top to bottom before the next begins, keeping the rows in
        // sequence within each compressed strip.
        for (int plane = 0; plane < (l.Planes ? l.Samples : 1); ++plane)
            for (int y = 0; y < l.Height; ++y)
            {
                std::vector<std::uint8_t> line = band(y, 0, l.Width, 1, plane);
                ASSERT_EQ(TIFFWriteScanline(tiff, line.data(), static_cast<std::uint32_t>(y),
                                            static_cast<std::uint16_t>(plane)),
                          1);
            }
    }
    // Closing writes out the last strip and the directory; before this the file cannot be read
    // back.
    TIFFClose(tiff);
}

// The toolkit reader's picture, turned by the file's orientation as the loader turns it.
QImage Toolkit(const QString& path)
{
    QImageReader reader(path, "tiff");
    // Holds the reader to the TIFF handler named above instead of letting it guess from the
    // content.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest gap in any channel, alpha included, of any pixel; 0 means identical. The loops
// follow the size of `a`, so callers first assert that both sizes agree.
int WorstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                              std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

// Every layout read by rows has the toolkit reader's pixels (premultiplied, as transparency is
// weighed; 16-bit samples one level apart at most), turned as the orientation tag says. The
// toolkit drops a grey picture's transparency, which is kept.
TEST(TiffRows, LayoutsHaveTheToolkitReadersPixels)
{
    QTemporaryDir dir;
    const TLayout layouts[] = {
        {"rgb", PHOTOMETRIC_RGB, 3, 8},
        {"rgb-uncompressed", PHOTOMETRIC_RGB, 3, 8, 0, 0, false, COMPRESSION_NONE},
        {"grey", PHOTOMETRIC_MINISBLACK, 1, 8},
        {"grey-inverted", PHOTOMETRIC_MINISWHITE, 1, 8},
        // Kept transparent here; its colours are the toolkit's.
        {"grey-alpha", PHOTOMETRIC_MINISBLACK, 2, 8, EXTRASAMPLE_UNASSALPHA, 0, false, COMPRESSION_LZW,
         ORIENTATION_TOPLEFT, 161, 97, true},
        {"rgba", PHOTOMETRIC_RGB, 4, 8, EXTRASAMPLE_UNASSALPHA},
        {"rgba-premultiplied", PHOTOMETRIC_RGB, 4, 8, EXTRASAMPLE_ASSOCALPHA},
        {"rgb16", PHOTOMETRIC_RGB, 3, 16},
        {"palette8", PHOTOMETRIC_PALETTE, 1, 8},
        {"palette4", PHOTOMETRIC_PALETTE, 1, 4},
        {"bilevel", PHOTOMETRIC_MINISWHITE, 1, 1, 0, 0, false, COMPRESSION_CCITTFAX4},
        {"tiles", PHOTOMETRIC_RGB, 3, 8, 0, 32},
        {"tiles-rgba", PHOTOMETRIC_RGB, 4, 8, EXTRASAMPLE_UNASSALPHA, 48},
        {"planes", PHOTOMETRIC_RGB, 3, 8, 0, 0, true},
        {"turned", PHOTOMETRIC_RGB, 3, 8, 0, 0, false, COMPRESSION_LZW, ORIENTATION_RIGHTTOP},
        {"mirrored", PHOTOMETRIC_RGB, 3, 8, 0, 0, false, COMPRESSION_LZW, ORIENTATION_TOPRIGHT},
        {"upside-down-tiles", PHOTOMETRIC_RGB, 3, 8, 0, 32, false, COMPRESSION_LZW, ORIENTATION_BOTRIGHT},
        // Its directory lies after 400 KB of pixels, beyond where other files' metadata is sought.
        {"turned-large", PHOTOMETRIC_RGB, 3, 8, 0, 0, false, COMPRESSION_NONE, ORIENTATION_LEFTBOT, 400, 340},
    };
    for (const TLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.Name);
        const QString path = dir.filePath(QString::fromLatin1(layout.Name) + QStringLiteral(".tiff"));
        Write(path.toStdString(), layout);
        const QImage want = Toolkit(path);
        // Without a reference picture the comparison would say nothing, so a file Qt cannot read
        // stops the test.
        ASSERT_FALSE(want.isNull());
        const TPicture picture = TPictureLoader::Load(path, 96);
        QImage got = picture.Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (layout.ToolkitOpaque)
        {
            // Converting to plain ARGB32 divides the alpha back out of the colours. Alpha is then
            // forced to 255, which makes them comparable with the reference; premultiplied colours
            // would be darker than Qt's opaque ones.
            got = picture.Image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < got.height(); ++y)
                for (int x = 0; x < got.width(); ++x)
                    got.setPixel(x, y, got.pixel(x, y) | 0xFF000000u);
        }
        ASSERT_EQ(got.size(), want.size());
        // The reported size must also be the turned one, since the reference has the orientation
        // applied.
        EXPECT_EQ(picture.Size, want.size());
        EXPECT_LE(WorstDifference(got, want), 1);
    }
}

// A camera-sized picture in strips or tiles costs a band of rows, not the whole picture.
TEST(TiffRows, CostIsTheBandHeld)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("photo.tiff")).toStdString();
    TLayout layout{"photo", PHOTOMETRIC_RGB, 3, 8};
    layout.Width = 3000;
    layout.Height = 2000;
    // 0 writes strips and 256 writes tiles; the second pass overwrites the first file, as Write
    // opens it with "w".
    for (const std::uint32_t tile : {0u, 256u})
    {
        layout.Tile = tile;
        Write(path, layout);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        TMemorySource source({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())});
        const QSize own = TiffRowsSize(source);
        ASSERT_EQ(own, QSize(3000, 2000));
        // The limit is a quarter of the picture at four bytes a pixel: 6,000,000 against
        // 24,000,000. The 64-bit operand comes first so that the product is worked out in that
        // width.
        EXPECT_LT(TiffRowsCost(source, own), std::int64_t{3000} * 2000 * 4 / 4) << "tiles " << tile;
    }
}

// A file of several pages shows its first, as the toolkit's reader does.
TEST(TiffRows, FirstPageOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.tiff"));
    Write(path.toStdString(), {"first", PHOTOMETRIC_RGB, 3, 8});
    // Differs from the first page in size and colour kind, so showing it by mistake fails the size
    // check.
    Write(
        path.toStdString(),
        {"second", PHOTOMETRIC_MINISBLACK, 1, 8, 0, 0, false, COMPRESSION_LZW, ORIENTATION_TOPLEFT, 300, 30},
        "a");
    const QImage want = Toolkit(path);
    const QImage got =
        TPictureLoader::Load(path, 96).Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Compared with fixed numbers, so that both readers choosing the second page could not pass.
    ASSERT_EQ(got.size(), QSize(161, 97));
    ASSERT_EQ(want.size(), got.size());
    // Exact equality is asked because 8-bit opaque samples need no rounding.
    EXPECT_EQ(WorstDifference(got, want), 0);
}

// Damaged files are refused with a reason, as the toolkit's reader refuses them: cut short in
// the pixels, cut in the directory, not a TIFF at all.
TEST(TiffRows, DamagedFilesAreRefused)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.tiff"));
    TLayout layout{"good",          PHOTOMETRIC_RGB,     3,   8,  0, 0, false,
                   COMPRESSION_LZW, ORIENTATION_TOPLEFT, 300, 200};
    Write(good.toStdString(), layout);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first case keeps just the 8-byte header, whose directory offset then points past the
    // end. The second starts with a valid little-endian signature, so checking that alone would
    // accept it; its length is given because the text contains a zero byte. The third keeps the
    // file's length but fills everything after byte 2000 with 0xff, which needs the good file to
    // be longer than that.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"header only", bytes.left(8)},
        {"not a tiff", QByteArray("II*\0garbage garbage garbage", 27)},
        {"pixels cut", bytes.left(2000) + QByteArray(bytes.size() - 2000, '\xff')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".tiff"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Bytes);
        // Flushes the buffered bytes, so the loader sees the whole damaged file and not an empty
        // one.
        out.close();
        EXPECT_THROW(TPictureLoader::Load(path, 96), std::runtime_error);
    }
}
