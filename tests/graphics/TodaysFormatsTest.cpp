#include "graphics/TPictureLoader.h"
#include "playlist/TThumbnailer.h"
#include "wallpaper/TWallpaperComposer.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

std::string Fixture(const std::string& name)
{
    return ORVANE_FORMATS_DIR "/" + name;
}

// The fixtures' picture: its left half red, its right half blue (lossy formats come near).
void ExpectHalves(const QImage& image, const std::string& what)
{
    ASSERT_FALSE(image.isNull()) << what;
    const int y = image.height() / 2;
    for (const auto& [x, red] : {std::pair{image.width() / 4, true}, {image.width() * 3 / 4, false}})
    {
        const QColor colour = image.pixelColor(x, y);
        EXPECT_NEAR(colour.red(), red ? 0xdc : 0x1e, 24) << what << " at " << x;
        EXPECT_NEAR(colour.green(), 0x1e, 24) << what << " at " << x;
        EXPECT_NEAR(colour.blue(), red ? 0x1e : 0xdc, 24) << what << " at " << x;
    }
}

const char* const Extensions[] = {"webp", "tiff", "svg", "avif", "heic", "jxl"};

} // namespace

// Each of today's formats as the list shows it (thumbnail and size) and as a change reads it
// whole; an animation shows its first frame.
TEST(TodaysFormats, GoodFilesGiveThumbnailSizeAndPicture)
{
    std::vector<std::string> names;
    for (const char* extension : Extensions)
        names.push_back(std::string("good.") + extension);
    names.insert(names.end(), {"animated.webp", "animated.jxl"});
    for (const std::string& name : names)
    {
        const TItemInfo info = TThumbnailer::Load(Fixture(name), 96, 1);
        EXPECT_EQ(info.ImageSize, (TPoint{64, 48})) << name;
        ExpectHalves(info.Thumbnail, name + " thumbnail");
        const TPicture picture = TPictureLoader::Load(Fixture(name), 96);
        EXPECT_EQ(picture.Image.size(), QSize(64, 48)) << name;
        ExpectHalves(picture.Image, name);
    }
}

// AVIF's rotation and mirror, which its library leaves to the caller, and WebP's EXIF orientation:
// the picture as meant.
TEST(TodaysFormats, TurnedPicturesComeOutAsMeant)
{
    const auto at = [](const QImage& image, double fx, double fy) {
        return image.pixelColor(static_cast<int>(fx * image.width()), static_cast<int>(fy * image.height()));
    };
    const TPicture turned = TPictureLoader::Load(Fixture("turned.avif"), 96);
    EXPECT_EQ(turned.Size, QSize(48, 64));
    ASSERT_EQ(turned.Image.size(), QSize(48, 64));
    EXPECT_GT(at(turned.Image, 0.5, 0.25).blue(), 180); // the right half, turned up
    EXPECT_GT(at(turned.Image, 0.5, 0.75).red(), 180);
    const TPicture mirrored = TPictureLoader::Load(Fixture("mirrored.avif"), 96);
    EXPECT_GT(at(mirrored.Image, 0.25, 0.5).blue(), 180);
    EXPECT_GT(at(mirrored.Image, 0.75, 0.5).red(), 180);

    // WebP's EXIF orientation, which the toolkit's reader leaves to the caller, as JPEG's.
    const TItemInfo webp = TThumbnailer::Load(Fixture("turned.webp"), 96, 1);
    EXPECT_EQ(webp.ImageSize, (TPoint{48, 64}));
    EXPECT_GT(at(webp.Thumbnail, 0.5, 0.25).red(), 180);
    EXPECT_GT(at(webp.Thumbnail, 0.5, 0.75).blue(), 180);
}

// A phone's or camera's 12-megapixel photo in each codec's format makes its thumbnail and a
// wallpaper within the decode budget: the codecs' costs once exceeded it, and such photos were
// refused as too large (a HEIC's wallpaper still, decoded whole).
TEST(TodaysFormats, CameraSizedPhotosMakeTheirThumbnailsAndWallpapers)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("photo.png"));
    QImage photo(4032, 3024, QImage::Format_RGB32);
    photo.fill(QColor(0x1e, 0x1e, 0xdc));
    for (int y = 0; y < photo.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(photo.scanLine(y)), photo.width() / 2, qRgb(0xdc, 0x1e, 0x1e));
    ASSERT_TRUE(photo.save(source));
    const struct
    {
        const char* Extension;
        const char* Command; // the encoder and its arguments
    } cases[] = {
        {"webp", "cwebp -quiet SOURCE -o TARGET"},
        {"avif", "avifenc --speed 10 SOURCE TARGET"},
        {"heic", "heif-enc -q 60 -o TARGET SOURCE"},
        {"jxl", "cjxl -e 1 SOURCE TARGET"},
    };
    for (const auto& c : cases)
    {
        const QString target = folder.filePath(QStringLiteral("photo.") + QLatin1String(c.Extension));
        QStringList arguments = QString::fromLatin1(c.Command).split(u' ');
        arguments.replaceInStrings(QStringLiteral("SOURCE"), source)
            .replaceInStrings(QStringLiteral("TARGET"), target);
        const QString program = arguments.takeFirst();
        QProcess encoder;
        encoder.start(program, arguments);
        ASSERT_TRUE(encoder.waitForFinished(-1) && encoder.exitCode() == 0) << c.Extension;
        try
        {
            const TItemInfo info = TThumbnailer::Load(target.toStdString(), 96, 1);
            EXPECT_EQ(info.ImageSize, (TPoint{4032, 3024})) << c.Extension;
            ExpectHalves(info.Thumbnail, std::string(c.Extension) + " thumbnail");
            const QImage wallpaper = TWallpaperComposer::ComposeByRows(
                target.toStdString(), TMonitorLayout(TPoint{1920, 1080}), Qt::black, TFit::Proportional);
            EXPECT_EQ(wallpaper.size(), QSize(1920, 1080)) << c.Extension;
            ExpectHalves(wallpaper, std::string(c.Extension) + " wallpaper");
        }
        catch (const std::runtime_error& error)
        {
            ADD_FAILURE() << c.Extension << ": " << error.what();
        }
    }
}

TEST(TodaysFormats, DamagedFilesAreRefusedAsDamaged)
{
    for (const char* extension : Extensions)
    {
        const std::string name = std::string("damaged.") + extension;
        try
        {
            TPictureLoader::Load(Fixture(name), 96);
            ADD_FAILURE() << name << " loaded";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()).rfind("The file is damaged", 0), 0u)
                << name << ": " << error.what();
        }
    }
}

// Every extension of today's formats is known, in any case.
TEST(TodaysFormats, TheFormatTableNamesEveryExtension)
{
    for (const char* path : {"a.WEBP", "a.tif", "a.tiff", "a.svg", "a.avif", "a.heic", "a.HEIF", "a.jxl"})
        EXPECT_NE(TPictureLoader::FormatOf(std::string(path)), nullptr) << path;
}

// A HEIC is reduced from the decoder's YCbCr planes, a JPEG XL thumbnail of an eighth or less made
// from its first pass: the picture, whole and as a thumbnail, is the library's own decode (its
// command's), for each chroma format and the odd sizes where the chroma planes round up.
TEST(TodaysFormats, PlanesAndPassesMatchTheLibrarysOwnDecode)
{
    QTemporaryDir folder;
    const auto run = [](QString command, const QString& source, const QString& target) {
        QStringList arguments = command.split(u' ');
        arguments.replaceInStrings(QStringLiteral("SOURCE"), source)
            .replaceInStrings(QStringLiteral("TARGET"), target);
        QProcess process;
        process.start(arguments.takeFirst(), arguments);
        return process.waitForFinished(-1) && process.exitCode() == 0;
    };
    const struct
    {
        const char* Extension;
        QSize Size;
        const char* Encoder;
        const char* Decoder; // to a PNG
    } cases[] = {
        {"heic", QSize(640, 480), "heif-enc -q 90 -p chroma=420 -o TARGET SOURCE",
         "heif-convert SOURCE TARGET"},
        {"heic", QSize(333, 201), "heif-enc -q 90 -p chroma=420 -o TARGET SOURCE",
         "heif-convert SOURCE TARGET"},
        {"heic", QSize(320, 240), "heif-enc -q 90 -p chroma=422 -o TARGET SOURCE",
         "heif-convert SOURCE TARGET"},
        {"heic", QSize(321, 239), "heif-enc -q 90 -p chroma=444 -o TARGET SOURCE",
         "heif-convert SOURCE TARGET"},
        {"heic", QSize(320, 240), "heif-enc -q 90 -p chroma=444 --matrix_coefficients=0 -o TARGET SOURCE",
         "heif-convert SOURCE TARGET"},
        {"jxl", QSize(1000, 750), "cjxl -d 1 SOURCE TARGET", "djxl SOURCE TARGET"},
    };
    for (const auto& c : cases)
    {
        const std::string what =
            std::to_string(c.Size.width()) + "x" + std::to_string(c.Size.height()) + " " + c.Encoder;
        // Colours changing across and down, so that a wrong matrix, range or chroma row shows.
        QImage source(c.Size, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y,
                                qRgb(x * 255 / source.width(), y * 255 / source.height(),
                                     255 - (x + y) * 255 / (source.width() + source.height())));
        const QString png = folder.filePath(QStringLiteral("source.png"));
        const QString encoded = folder.filePath(QStringLiteral("picture.") + QLatin1String(c.Extension));
        const QString reference = folder.filePath(QStringLiteral("reference.png"));
        ASSERT_TRUE(source.save(png));
        ASSERT_TRUE(run(QString::fromLatin1(c.Encoder), png, encoded)) << what;
        ASSERT_TRUE(run(QString::fromLatin1(c.Decoder), encoded, reference)) << what;
        const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(expected.size(), c.Size) << what;

        const QImage whole =
            TPictureLoader::Load(encoded.toStdString(), 96).Image.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(whole.size(), c.Size) << what;
        int worst = 0;
        for (int y = 0; y < c.Size.height(); ++y)
            for (int x = 0; x < c.Size.width(); ++x)
            {
                const QRgb a = whole.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 2) << what;

        const TItemInfo info = TThumbnailer::Load(encoded.toStdString(), 96, 1);
        const QImage thumbnail = info.Thumbnail.convertToFormat(QImage::Format_RGB32);
        const QImage scaled =
            expected.scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (const auto& [fx, fy] : {std::pair{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.5}, {0.3, 0.8}})
        {
            const QPoint at(static_cast<int>(fx * thumbnail.width()),
                            static_cast<int>(fy * thumbnail.height()));
            const QRgb a = thumbnail.pixel(at), b = scaled.pixel(at);
            EXPECT_NEAR(qRed(a), qRed(b), 6) << what << " thumbnail at " << at.x() << "," << at.y();
            EXPECT_NEAR(qGreen(a), qGreen(b), 6) << what << " thumbnail at " << at.x() << "," << at.y();
            EXPECT_NEAR(qBlue(a), qBlue(b), 6) << what << " thumbnail at " << at.x() << "," << at.y();
        }
    }
}
