#include "graphics/TRowReducer.h"
#include "graphics/RowDecoders.h"
#include "graphics/TPictureLoader.h"
#include "playlist/TThumbnailer.h"
#include "utils/FitRect.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Smooth shades with a fine pattern on top, as photos have: a reduction that drops pixels or
// weighs them wrongly shows.
QImage Photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, ((x / 3 + y / 2) % 2) * 160 + (x * y) % 64));
    return image;
}

// The thumbnail as the toolkit's reader and smooth scaler made it before rows were reduced.
QImage ToolkitThumbnail(const QString& path)
{
    QImageReader reader(path);
    const QImage whole = reader.read();
    const int side = TItemInfo::ThumbSize;
    const TRect r = FitRect(whole.width(), whole.height(), side, side, true, true, true);
    const QImage scaled =
        whole.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(r.Right - r.Left, r.Bottom - r.Top, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return TThumbnailer::MakeThumbnail(scaled, whole.size(), 1.0);
}

} // namespace

// Large pictures' thumbnails, reduced as the rows come, against the toolkit's whole-picture
// scaling: the same picture, within a level on average and two at most (rounding), never a
// wrong colour.
TEST(TRowReducer, ThumbnailsMatchTheToolkitsScaling)
{
    QTemporaryDir dir;
    const QImage photo = Photo(1500, 1000);
    const struct
    {
        const char* Name;
        QImage Picture;
    } files[] = {
        {"rgb8.png", photo},
        {"rgb16.png", photo.convertToFormat(QImage::Format_RGBA64)},
        {"palette.png", photo.convertToFormat(QImage::Format_Indexed8)},
        {"rgb24.bmp", photo.convertToFormat(QImage::Format_RGB888)},
        {"rgb8.tiff", photo},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.Name);
        const QString path = dir.filePath(QString::fromLatin1(file.Name));
        if (RowDecoderFor(TPictureLoader::FormatOf(path)->Kind) == nullptr)
            continue; // read whole by the toolkit on this system
        ASSERT_TRUE(file.Picture.save(path));
        const QImage got = TThumbnailer::Square(TThumbnailer::Load(path.toStdString(), 96, 1.0))
                               .convertToFormat(QImage::Format_RGB32);
        const QImage want = ToolkitThumbnail(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(got.size(), want.size());
        double total = 0;
        int worst = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
            {
                const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
                for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                {
                    total += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        const double mean = total / (3.0 * got.width() * got.height());
        std::printf("%-12s mean %.2f worst %d\n", file.Name, mean, worst);
        EXPECT_LE(mean, 1.0);
        EXPECT_LE(worst, 2);
    }
}

// Transparency weighs the colours: a half-transparent white over a clear black box averages to
// white at a quarter of the coverage, not to grey.
TEST(TRowReducer, ColourIsWeightedByAlpha)
{
    TRowReducer reducer(QSize(2, 2), QSize(1, 1));
    const std::uint8_t top[] = {255, 255, 255, 128, 0, 0, 0, 0};
    const std::uint8_t bottom[] = {0, 0, 0, 0, 0, 0, 0, 0};
    reducer.Add(0, top);
    reducer.Add(1, bottom);
    const QImage image = reducer.Take().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 32));
}
