#include "graphics/TPictureLoader.h"

#include <QDir>
#include <QFile>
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

// Good files our decoders do not read: BMP info headers of 52 and 56 bytes and the 16-byte
// OS/2 v2 header, an icon whose directory disagrees with its image, and 12-bit JPEGs, which
// libjpeg-turbo's 8-bit decoder refuses. They are refused with an error like any bad file.
const QSet<QString> QtCannotDecode = {
    u"bmp/good/bmpsuite/pal8os2v2-16.bmp"_s,
    u"bmp/good/bmpsuite/rgb32h52.bmp"_s,
    u"bmp/good/bmpsuite/rgba32h56.bmp"_s,
    u"bmp/good/image-rs/V3_A1_R5_G5_B5.bmp"_s,
    u"bmp/good/image-rs/V3_A1_R5_G5_B5_Top_Down.bmp"_s,
    u"bmp/good/image-rs/V3_A4_R4_G4_B4.bmp"_s,
    u"bmp/good/image-rs/V3_A4_R4_G4_B4_Top_Down.bmp"_s,
    u"bmp/good/image-rs/V3_R5_G6_B5.bmp"_s,
    u"bmp/good/image-rs/V3_R5_G6_B5_Top_Down.bmp"_s,
    u"bmp/good/image-rs/V3_X4_R4_G4_B4.bmp"_s,
    u"bmp/good/image-rs/V3_X4_R4_G4_B4_Top_Down.bmp"_s,
    u"bmp/good/image-rs/V3_X8_R8_G8_B8.bmp"_s,
    u"bmp/good/image-rs/V3_X8_R8_G8_B8_Top_Down.bmp"_s,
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
