#include "wallpaper/WallpaperWorker.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

// The workers are this test executable started again, with faults planted by name (see its
// main()): "decoder-aborts" aborts.
namespace {

struct WallpaperWorkerTest : ::testing::Test
{
    QTemporaryDir Dir;
    TWorkerPool Pool;
    TWallpaperChanger::TDirectComposer Compose = WorkerComposer(Pool);
    // Two monitors side by side, the second one primary and lower.
    const TMonitorLayout Layout{
        std::vector<TMonitor>{{"A", {0, 0, 320, 200}, false}, {"B", {320, 40, 560, 220}, true}}};

    std::string Save(const QString& name, const QImage& image, const char* format = nullptr)
    {
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path.toStdString();
    }
    std::string Error(const std::string& path)
    {
        try
        {
            (void)Compose(path, Layout, Qt::darkBlue, TFit::Proportional);
        }
        catch (const std::runtime_error& error)
        {
            return error.what();
        }
        return "no error";
    }
};

} // namespace

// The bitmap a worker composes comes back in shared memory, the same to the pixel as this
// process makes it, for a picture with transparency and for a JPEG drawn as it decodes.
TEST_F(WallpaperWorkerTest, BitmapIsTheOneThisProcessComposes)
{
    QImage picture(90, 60, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(10, 10, 50, 30, Qt::red);
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QPainter(&photo).fillRect(100, 50, 200, 100, Qt::yellow);
    for (const std::string& path : {Save(u"see-through.png"_s, picture), Save(u"photo.jpg"_s, photo, "JPEG")})
    {
        SCOPED_TRACE(path);
        for (const TFit fit : {TFit::Proportional, TFit::Stretch, TFit::Zoom})
        {
            const QImage there = Compose(path, Layout, Qt::darkBlue, fit);
            const QImage here = ComposeInProcess(path, Layout, Qt::darkBlue, fit);
            ASSERT_FALSE(there.isNull());
            EXPECT_EQ(there.size(), QSize(560, 220));
            EXPECT_EQ(there.convertToFormat(QImage::Format_RGB32),
                      here.convertToFormat(QImage::Format_RGB32));
        }
    }
}

// A picture this process would refuse is refused with the same reason; a decoder that aborts
// raises the stopped decoder's message, and the next picture gets a fresh worker.
TEST_F(WallpaperWorkerTest, RefusalsAndAStoppedDecoderAreErrorsOfTheChange)
{
    const std::string damaged = (Dir.filePath(u"damaged.jpg"_s)).toStdString();
    {
        QFile file(QString::fromStdString(damaged));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 not much of a JPEG");
    }
    std::string here;
    try
    {
        (void)ComposeInProcess(damaged, Layout, Qt::darkBlue, TFit::Proportional);
    }
    catch (const std::runtime_error& error)
    {
        here = error.what();
    }
    EXPECT_FALSE(here.empty());
    EXPECT_EQ(Error(damaged), here);
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    EXPECT_EQ(Error(Save(u"decoder-aborts.png"_s, small)),
              "The picture could not be decoded: the decoder stopped");
    EXPECT_FALSE(Compose(Save(u"after.png"_s, small), Layout, Qt::darkBlue, TFit::Proportional).isNull());
}
