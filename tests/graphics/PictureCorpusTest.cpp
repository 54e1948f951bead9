#include "graphics/RowDecoders.h"
#include "graphics/TPictureLoader.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

struct TCorpusFile
{
    QString Format, Class, Path;
    QSize Size;
};

QString CorpusDir()
{
    return QStringLiteral(ORVANE_CORPUS_DIR);
}

std::vector<TCorpusFile> Manifest()
{
    std::vector<TCorpusFile> files;
    QFile file(CorpusDir() + u"/manifest.tsv"_s);
    if (!file.open(QIODevice::ReadOnly))
        return files;
    QTextStream in(&file);
    in.readLine();
    while (!in.atEnd())
    {
        const QStringList f = in.readLine().split(u'\t');
        if (f.size() >= 5)
            files.push_back({f[0], f[1], f[2], QSize(f[3].toInt(), f[4].toInt())});
    }
    return files;
}

// Good files our decoders do not read: an icon whose directory disagrees with its image, and
// 12-bit JPEGs, which libjpeg-turbo's 8-bit decoder refuses. They are refused with an error like
// any bad file.
const QSet<QString> QtCannotDecode = {
    u"ico/good/pillow/hopper_unexpected.ico"_s,
    u"jpeg/good/libjpeg-turbo/monkey12.jpg"_s,
    u"jpeg/good/libjpeg-turbo/testorig12.jpg"_s,
    // The metafile library stops at a record it considers too short.
    u"wmf/good/libuemf/test_libuemf_ref.wmf"_s,
};

bool Placeable(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\xd7\xcd\xc6\x9a", 4);
}

// Peak resident memory of this process in kB; writing 5 to clear_refs starts a new peak.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Bad files may cost a few tens of MB, never the gigabyte some of them declare. Under the address
// sanitizer freed memory stays in its quarantine and every block has red zones around it, which
// multiplies the peak of the many small allocations a metafile makes.
#if defined(__SANITIZE_ADDRESS__)
constexpr long PeakBoundKb = 3 * 48 * 1024;
#else
constexpr long PeakBoundKb = 48 * 1024;
#endif

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

#define REQUIRE_CORPUS()                                                                                     \
    if (Manifest().empty())                                                                                  \
    {                                                                                                        \
        GTEST_SKIP() << "no image corpus at " ORVANE_CORPUS_DIR;                                             \
    }

} // namespace

TEST(PictureCorpus, GoodRasterFilesLoadWithTheirSize)
{
    REQUIRE_CORPUS();
    for (const TCorpusFile& f : Manifest())
    {
        if (f.Class != u"good"_s || f.Format == u"wmf"_s || f.Format == u"emf"_s)
            continue;
        SCOPED_TRACE(f.Path.toStdString());
        const QString path = CorpusDir() + u'/' + f.Path;
        if (QtCannotDecode.contains(f.Path))
        {
            EXPECT_THROW(TPictureLoader::Load(path, 96), std::runtime_error);
            continue;
        }
        try
        {
            const TPicture p = TPictureLoader::Load(path, 96);
            EXPECT_EQ(p.Size, f.Size);
            EXPECT_EQ(p.Image.size(), f.Size);
        }
        catch (const std::runtime_error& e)
        {
            ADD_FAILURE() << e.what();
        }
    }
}

// Files where the toolkit's reader departs from the corpus's reference decoder, which our row
// decoders follow: bit fields of other widths than 5, 6 and 8 bits, alpha fields and alpha
// bytes of files that declare none, palettes that end early, pixels no run reaches (the first
// colour) and runs past the row's end, and 16-bit PNG key colours (transparent).
const QSet<QString> ToolkitDiffers = {
    u"bmp/good/bmpsuite/rgb16-231.bmp"_s,      u"bmp/good/bmpsuite/rgb16-3103.bmp"_s,
    u"bmp/good/bmpsuite/rgb32-111110.bmp"_s,   u"bmp/good/bmpsuite/rgb32-7187.bmp"_s,
    u"bmp/good/bmpsuite/rgba32-1010102.bmp"_s, u"bmp/good/bmpsuite/rgba32-61754.bmp"_s,
    u"bmp/good/bmpsuite/rgba32-81284.bmp"_s,   u"bmp/good/bmpsuite/rgba16-1924.bmp"_s,
    u"bmp/good/bmpsuite/rgba16-4444.bmp"_s,    u"bmp/good/bmpsuite/rgba16-5551.bmp"_s,
    u"bmp/good/image-rs/V5_A1_R5_G5_B5.bmp"_s, u"bmp/good/image-rs/V5_A8_R8_G8_B8_Rgb.bmp"_s,
    u"bmp/good/bmpsuite/pal8os2sp.bmp"_s,      u"bmp/good/bmpsuite/pal4rletrns.bmp"_s,
    u"bmp/good/bmpsuite/pal8rletrns.bmp"_s,    u"bmp/good/pillow/hopper_rle8_row_overflow.bmp"_s,
    u"png/good/pngsuite/tbbn2c16.png"_s,       u"png/good/pngsuite/tbgn2c16.png"_s,
};

// Pictures our row decoders read have the toolkit reader's pixels: exactly, but for 16-bit PNG
// samples (rounded to 8 bits, one level apart at most) and 5 and 6-bit fields of 16-bit bitmaps,
// which the toolkit shifts (31 to 248) and we widen to the whole range (31 to 255) as the
// reference decoder does. Transparent pixels have no colour to compare.
TEST(PictureCorpus, RowDecodedFilesHaveTheToolkitReadersPixels)
{
    REQUIRE_CORPUS();
    int compared = 0;
    for (const TCorpusFile& f : Manifest())
    {
        const TPictureFormat* format = TPictureLoader::FormatOf(f.Path);
        if (f.Class != u"good"_s || format == nullptr || RowDecoderFor(format->Kind) == nullptr ||
            ToolkitDiffers.contains(f.Path))
            continue;
        SCOPED_TRACE(f.Path.toStdString());
        QImageReader reader(CorpusDir() + u'/' + f.Path, format->ReaderFormat);
        reader.setAutoDetectImageFormat(false);
        QImage expected;
        if (!reader.read(&expected))
            continue; // the toolkit refuses it: nothing to compare with
        const QImage got = TPictureLoader::Load(CorpusDir() + u'/' + f.Path, 96)
                               .Image.convertToFormat(QImage::Format_ARGB32);
        expected = expected.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(got.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
            {
                const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                int d = std::abs(qAlpha(a) - qAlpha(b));
                if (qAlpha(a) != 0 || qAlpha(b) != 0)
                    d = std::max({d, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                worst = std::max(worst, d);
            }
        QFile file(CorpusDir() + u'/' + f.Path);
        const bool fields16 = format->Kind == TPictureKind::Bitmap && file.open(QIODevice::ReadOnly) &&
                              file.read(30).mid(28) == QByteArray("\x10\x00", 2);
        EXPECT_LE(worst, fields16 ? 7 : 1);
        ++compared;
    }
    EXPECT_GT(compared, 50); // bitmaps alone on Windows, where PNG and GIF are the toolkit's
}

TEST(PictureCorpus, GoodMetafilesRender)
{
    REQUIRE_CORPUS();
    for (const TCorpusFile& f : Manifest())
    {
        if (f.Class != u"good"_s || (f.Format != u"wmf"_s && f.Format != u"emf"_s))
            continue;
        SCOPED_TRACE(f.Path.toStdString());
        const QString path = CorpusDir() + u'/' + f.Path;
        if (QtCannotDecode.contains(f.Path))
        {
            EXPECT_THROW(TPictureLoader::Load(path, 96), std::runtime_error);
            continue;
        }
        try
        {
            // The manifest measured placeable metafiles at 72 dpi; enhanced ones by their bounds,
            // which the loader does not use (it takes the frame).
            const TPicture p = TPictureLoader::Load(path, 72);
            if (Placeable(path))
            {
                EXPECT_NEAR(p.Size.width(), f.Size.width(), 1);
                EXPECT_NEAR(p.Size.height(), f.Size.height(), 1);
            }
            EXPECT_GT(p.Size.width(), 0);
            EXPECT_LE(qint64{p.Image.width()} * p.Image.height(), TPictureLoader::MaxRenderedMetafilePixels);
            EXPECT_FALSE(p.Image.isNull());
        }
        catch (const std::runtime_error& e)
        {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(PictureCorpus, BadFilesEndInAnErrorOrAPictureWithinBoundedMemory)
{
    REQUIRE_CORPUS();
    for (const TCorpusFile& f : Manifest())
    {
        if (f.Class != u"bad"_s)
            continue;
        SCOPED_TRACE(f.Path.toStdString());
        ResetPeak();
        const long before = PeakKb();
        // Whole, and as small as a thumbnail asks for (JPEG decoders differ at an eighth).
        const TPictureLoader::TSizeChooser sizes[] = {
            {}, [](QSize own) { return QSize(std::max(1, own.width() / 8), std::max(1, own.height() / 8)); }};
        for (const auto& size : sizes)
        {
            try
            {
                const TPicture p = TPictureLoader::LoadScaled(CorpusDir() + u'/' + f.Path, size, 96);
                EXPECT_FALSE(p.Image.isNull());
            }
            catch (const std::runtime_error&)
            {}
        }
        EXPECT_LT(PeakKb() - before, PeakBoundKb);
        if (f.Path.contains(u"libpng-crashers/huge_"_s))
        {
            EXPECT_THROW(TPictureLoader::Load(CorpusDir() + u'/' + f.Path, 96), std::runtime_error);
        }
    }
}
