#include "graphics/LoadWallpaperPicture.h"
#include "playlist/TThumbnailer.h"
#include "tests/support/ExifSegment.h"
#include "tests/support/WriteJpeg.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/TWallpaperComposer.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <array>
#include <functional>
#include <string>

namespace {

// A portrait photo seen upright: four quarters of distinct colours.
constexpr int UprightWidth = 1024, UprightHeight = 1536;
const std::array<QColor, 4> Quarters{QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220),
                                     QColor(230, 230, 40)};

// The colour of the upright picture at a point given as fractions of its sides.
QColor UprightAt(double fx, double fy)
{
    return Quarters[(fy < 0.5 ? 0u : 2u) + (fx < 0.5 ? 0u : 1u)];
}

// Where a stored pixel is seen, by the tag's own definition: where row 0 and column 0 of the
// stored picture go (1: top, left; 2: top, right; 3: bottom, right; 4: bottom, left; 5: left,
// top; 6: right, top; 7: right, bottom; 8: left, bottom).
QPointF SeenAt(int orientation, double fx, double fy)
{
    switch (orientation)
    {
    case 2:
        return {1 - fx, fy};
    case 3:
        return {1 - fx, 1 - fy};
    case 4:
        return {fx, 1 - fy};
    case 5:
        return {fy, fx};
    case 6:
        return {1 - fy, fx};
    case 7:
        return {1 - fy, 1 - fx};
    case 8:
        return {fy, 1 - fx};
    default:
        return {fx, fy};
    }
}

std::string StoredJpeg(int orientation, bool progressive)
{
    const bool swapped = orientation >= 5;
    const int width = swapped ? UprightHeight : UprightWidth, height = swapped ? UprightWidth : UprightHeight;
    const std::string jpeg = WriteJpeg(
        width, height, 3, JCS_RGB,
        [progressive](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 90, TRUE);
            if (progressive)
                jpeg_simple_progression(&info);
        },
        [&](int y, unsigned char* row) {
            for (int x = 0; x < width; ++x)
            {
                const QPointF seen = SeenAt(orientation, (x + 0.5) / width, (y + 0.5) / height);
                const QColor colour = UprightAt(seen.x(), seen.y());
                row[3 * x] = static_cast<unsigned char>(colour.red());
                row[3 * x + 1] = static_cast<unsigned char>(colour.green());
                row[3 * x + 2] = static_cast<unsigned char>(colour.blue());
            }
        });
    return WithExifOrientation(jpeg, orientation);
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// Every quarter of `rect` in `image` shows its upright colour.
void ExpectUpright(const QImage& image, QRect rect, const std::string& what)
{
    ASSERT_FALSE(image.isNull()) << what;
    for (const double fy : {0.25, 0.75})
        for (const double fx : {0.25, 0.75})
        {
            const QPoint at(rect.left() + int(fx * rect.width()), rect.top() + int(fy * rect.height()));
            EXPECT_TRUE(Near(image.pixelColor(at), UprightAt(fx, fy)))
                << what << " at " << fx << "," << fy << ": " << image.pixelColor(at).name().toStdString();
        }
}

class OrientationTest : public testing::TestWithParam<std::tuple<int, bool>>
{
protected:
    QTemporaryDir Dir;
};

// Thumbnail, the size in the row, and the wallpaper by every path: all upright.
TEST_P(OrientationTest, EveryPathShowsThePictureUpright)
{
    const auto [orientation, progressive] = GetParam();
    const std::string path = Dir.filePath(QStringLiteral("photo.jpg")).toStdString();
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = StoredJpeg(orientation, progressive);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    const TItemInfo info = TThumbnailer::Load(path, 96, 1);
    EXPECT_EQ(info.ImageSize, (TPoint{UprightWidth, UprightHeight}));
    ExpectUpright(info.Thumbnail, QRect(QPoint(0, 0), info.Thumbnail.size()), "thumbnail");

    const QImage picture = LoadWallpaperPicture(path);
    EXPECT_EQ(picture.size(), QSize(UprightWidth, UprightHeight));
    ExpectUpright(picture, picture.rect(), "loaded picture");

    // A landscape screen: the portrait picture is fitted into its middle, bars beside it.
    const TMonitorLayout layout(TPoint{600, 300});
    const QRect fitted(300 - 100, 0, 200, 300);
    ExpectUpright(TWallpaperComposer::ComposeByRows(path, layout, Qt::black, TFit::Proportional), fitted,
                  "wallpaper by rows");
    ExpectUpright(TWallpaperComposer::Compose(picture, layout, Qt::black, TFit::Proportional), fitted,
                  "wallpaper");
}

INSTANTIATE_TEST_SUITE_P(EachOrientation, OrientationTest,
                         testing::Combine(testing::Range(1, 9), testing::Bool()), [](const auto& test) {
                             return std::string(std::get<1>(test.param) ? "Progressive" : "Baseline") +
                                    std::to_string(std::get<0>(test.param));
                         });

} // namespace
