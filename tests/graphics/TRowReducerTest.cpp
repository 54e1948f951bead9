#include "graphics/TRowReducer.h"
#include "graphics/RowDecoders.h"
#include "graphics/TPictureLoader.h"
#include "playlist/TThumbnailer.h"
#include "utils/FitRect.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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

// Each target pixel against the average of the source area it covers, worked out apart in
// floating point: opaque rows (summed apart from the weighted ones), a picture that turns
// transparent part way down, and sizes whose columns split unevenly.
TEST(TRowReducer, EveryPixelIsTheAverageOfItsArea)
{
    const struct
    {
        QSize Source, Target;
        int FirstClearRow; // rows from here on have varying alpha; -1: none
    } cases[] = {
        {{4032, 3024}, {98, 73}, -1}, {{997, 13}, {31, 5}, -1}, {{300, 200}, {299, 199}, -1},
        {{61, 47}, {7, 5}, 20},       {{61, 47}, {7, 5}, 0},    {{5, 5}, {1, 1}, 3},
        {{2001, 3}, {1, 2}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Source.width() << "x" << c.Source.height() << " to "
                                        << c.Target.width() << "x" << c.Target.height());
        const int sw = c.Source.width(), sh = c.Source.height();
        const auto pixel = [&](int x, int y, int channel) {
            if (channel == 3)
                return c.FirstClearRow >= 0 && y >= c.FirstClearRow ? (x * 37 + y * 11) % 256 : 255;
            return (x * 7 + y * 13 + channel * 50 + (x * y) % 29) % 256;
        };
        TRowReducer reducer(c.Source, c.Target);
        std::vector<std::uint8_t> row;
        for (int y = 0; y < sh; ++y)
        {
            row.clear();
            for (int x = 0; x < sw; ++x)
                for (int k = 0; k < 4; ++k)
                    row.push_back(static_cast<std::uint8_t>(pixel(x, y, k)));
            reducer.Add(y, row.data());
        }
        const QImage got = reducer.Take().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(got.size(), c.Target);
        // Weights of the source rows and columns in each target pixel.
        const auto overlap = [](int s, int t, int sn, int tn) {
            const double a = std::max(double(s) * tn, double(t) * sn),
                         b = std::min(double(s + 1) * tn, double(t + 1) * sn);
            return std::max(0.0, b - a);
        };
        int worst = 0;
        for (int ty = 0; ty < c.Target.height(); ++ty)
            for (int tx = 0; tx < c.Target.width(); ++tx)
            {
                double sums[4] = {};
                const int x0 = tx * sw / c.Target.width(),
                          x1 = std::min(sw, (tx + 1) * sw / c.Target.width() + 1);
                const int y0 = ty * sh / c.Target.height(),
                          y1 = std::min(sh, (ty + 1) * sh / c.Target.height() + 1);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        const double w =
                            overlap(x, tx, sw, c.Target.width()) * overlap(y, ty, sh, c.Target.height());
                        const double a = pixel(x, y, 3);
                        for (int k = 0; k < 3; ++k)
                            sums[k] += w * a * pixel(x, y, k);
                        sums[3] += w * a;
                    }
                const double area = double(sw) * sh; // a target pixel in the units of overlap
                const QRgb p = got.pixel(tx, ty);
                const int want[] = {int(std::lround(sums[0] / area / 255)),
                                    int(std::lround(sums[1] / area / 255)),
                                    int(std::lround(sums[2] / area / 255)), int(std::lround(sums[3] / area))};
                const int have[] = {qBlue(p), qGreen(p), qRed(p), qAlpha(p)};
                for (int k = 0; k < 4; ++k)
                    worst = std::max(worst, std::abs(have[k] - want[k]));
            }
        EXPECT_LE(worst, 1);
    }
}
