// Thumbnails at the screen's pixel ratio: made with one pixel per device pixel and drawn that way,
// while the row keeps its logical layout. The test command also runs these at a scale factor of 2.
#include "playlist/TThumbnailer.h"
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"

#include <QAction>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One-pixel black and white columns with a red band: detail a scaled-up smaller rendering loses.
QImage Stripes(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y,
                           y < side / 4 ? qRgb(255, 0, 0)
                           : x % 2      ? qRgb(255, 255, 255)
                                        : qRgb(0, 0, 0));
    return image;
}

// The mean difference of the colour channels, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

QImage Rendering(const QImage& picture, int side)
{
    return picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

struct HiDpiThumbnailTest : TMainFormFixture
{};

} // namespace

TEST_F(HiDpiThumbnailTest, ThumbnailHasOnePixelPerDevicePixel)
{
    const QImage picture = Stripes(392);
    const QString path = Dir.filePath(QStringLiteral("stripes.png"));
    ASSERT_TRUE(picture.save(path));
    for (const auto& [ratio, side] : {std::pair{1.0, 98}, {1.5, 147}, {2.0, 196}, {3.0, 294}})
    {
        SCOPED_TRACE(ratio);
        const TItemInfo info = TThumbnailer::Load(path.toStdString(), 96, ratio);
        EXPECT_EQ(info.ImageSize, (TPoint{392, 392}));
        EXPECT_EQ(info.Thumbnail.size(), QSize(side, side));
        EXPECT_EQ(info.Thumbnail.deviceIndependentSize(), QSizeF(98, 98));
        EXPECT_LT(
            MeanDifference(info.Thumbnail.convertToFormat(QImage::Format_RGB32), Rendering(picture, side)),
            4);
    }
    // Three bytes a pixel at ratio 1, as small as ever.
    EXPECT_EQ(TThumbnailer::Load(path.toStdString(), 96, 1.0).Thumbnail.sizeInBytes(), 98 * 98 * 3 + 98 * 2);
}

TEST_F(HiDpiThumbnailTest, RowDrawsTheThumbnailAtTheScreensPixelRatio)
{
    const double ratio = Form->devicePixelRatioF();
    if (const QByteArray expected = qgetenv("ORVANE_EXPECT_PIXEL_RATIO"); !expected.isEmpty())
    {
        ASSERT_EQ(ratio, expected.toDouble());
    }
    const int side = static_cast<int>(98 * ratio + 0.5);
    const QImage picture = Stripes(side); // the screen's own size for the thumbnail: drawn 1:1
    const QString path = Dir.filePath(QStringLiteral("stripes.png"));
    ASSERT_TRUE(picture.save(path));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Dialogs.OpenFilesAnswers.push_back({path});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    ASSERT_EQ(Child<QListView>(*Form, "lbItems")->model()->rowCount(), 1);

    const QRect row = Child<QListView>(*Form, "lbItems")
                          ->visualRect(Child<QListView>(*Form, "lbItems")->model()->index(0, 0));
    EXPECT_EQ(row.height(), 108); // logical layout
    const QImage shot = Child<QListView>(*Form, "lbItems")->viewport()->grab().toImage();
    ASSERT_EQ(shot.devicePixelRatio(), ratio);
    const QPoint at = (row.topLeft() + QPoint(5, 5)) * ratio;
    const QImage drawn = shot.copy(QRect(at, QSize(side, side))).convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(MeanDifference(drawn, picture), 1);
    if (side > 98)
    {
        const QImage upscaled = Rendering(Rendering(picture, 98), side);
        EXPECT_GT(MeanDifference(drawn, upscaled), 40) << "drawn from a 98 x 98 thumbnail";
    }
}
