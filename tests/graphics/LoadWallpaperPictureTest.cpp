#include "graphics/LoadWallpaperPicture.h"
#include "graphics/TPictureLoader.h"

#include <QDirIterator>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Both loads give the same pixels, or both raise the same error.
void ExpectSameAsLoader(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    QImage plain;
    std::string plainError;
    try
    {
        plain = TPictureLoader::Load(path, 96).Image;
    }
    catch (const std::runtime_error& e)
    {
        plainError = e.what();
    }
    try
    {
        const QImage fast = LoadWallpaperPicture(path.toStdString());
        EXPECT_TRUE(plainError.empty()) << "the loader raised: " << plainError;
        EXPECT_TRUE(fast == plain);
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(e.what(), plainError);
    }
}

QString SaveNoise(const QTemporaryDir& dir, const char* name, QSize size, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 3 + y) & 0xFF, (y * 5) & 0xFF, static_cast<int>(random.bounded(256))));
    const QString path = dir.filePath(QLatin1String(name));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
}

} // namespace

// The banded decode is taken for plain JPEGs and gives the single decode's pixels exactly, at
// any number of bands and for sizes that are not whole row groups; progressive files are left
// to the loader.
TEST(LoadWallpaperPicture, BandsGiveTheSinglePassPixels)
{
    QTemporaryDir dir;
    for (const QSize size : {QSize(1001, 777), QSize(64, 16), QSize(17, 3)})
    {
        const QString path = SaveNoise(dir, "plain.jpg", size, false);
        const QImage plain = TPictureLoader::Load(path, 96).Image;
        for (const unsigned bands : {1u, 2u, 3u, 4u})
        {
            const QImage banded = DecodeJpegInBands(path.toStdString(), bands);
            ASSERT_FALSE(banded.isNull()) << size.width() << "x" << size.height() << " in " << bands;
            EXPECT_TRUE(banded == plain) << size.width() << "x" << size.height() << " in " << bands;
        }
    }
    const QString progressive = SaveNoise(dir, "progressive.jpg", QSize(300, 200), true);
    EXPECT_TRUE(DecodeJpegInBands(progressive.toStdString(), 2).isNull());
    ExpectSameAsLoader(progressive);
}

// Every JPEG of the corpus, good and damaged, loads as the picture loader loads it.
TEST(LoadWallpaperPicture, CorpusJpegsAsTheLoaderLoadsThem)
{
    QDirIterator files(QStringLiteral(ORVANE_CORPUS_DIR "/jpeg"),
                       {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext())
    {
        ExpectSameAsLoader(files.next());
        ++seen;
    }
    EXPECT_GT(seen, 0) << "no corpus";
}
