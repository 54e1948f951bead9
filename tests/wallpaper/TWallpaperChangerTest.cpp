#include "wallpaper/TWallpaperChanger.h"

#include "utils/ExecutablePath.h"
#include "wallpaper/PrimaryScreenSize.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {
constexpr QRgb Picture = 0xFF3366CCu;
constexpr TColor Navy = 0x00800000; // $00BBGGRR
constexpr QRgb NavyRgb = 0xFF000080u;

class TRecordingApplier final : public TWallpaperApplier
{
public:
    explicit TRecordingApplier(std::vector<std::string>& calls) : FCalls(calls) {}
    void Apply(const std::string& bmpPath, const TBitmapView& pixels) override
    {
        FCalls.push_back(bmpPath);
        const QImage file(QString::fromStdString(bmpPath), "BMP");
        // The pixels handed over are the file's.
        ASSERT_EQ(file.width(), pixels.Width);
        ASSERT_EQ(file.height(), pixels.Height);
        for (int y = 0; y < pixels.Height; y += 97)
            ASSERT_EQ(file.pixel(0, y) & 0xFFFFFFu,
                      *reinterpret_cast<const std::uint32_t*>(pixels.Bits +
                                                              static_cast<std::size_t>(y) * pixels.Stride) &
                          0xFFFFFFu);
    }

private:
    std::vector<std::string>& FCalls;
};

struct TChangeFixture
{
    explicit TChangeFixture(QImage picture, TPoint screen = {1920, 1080})
        : Changer(
              Settings, [picture](const QString&) { return picture; },
              [this](bool) { return std::make_unique<TRecordingApplier>(Calls); },
              [screen] { return screen; })
    {
        Settings.TempSaveDir = Folder.path().toStdString();
        Settings.BGColor = Navy;
    }

    QImage Saved() const
    {
        return QImage(QString::fromStdString(TWallpaperChanger::TempFilePath(Settings)), "BMP");
    }

    QTemporaryDir Folder;
    TSettings Settings;
    std::vector<std::string> Calls;
    TWallpaperChanger Changer;
};

QImage Solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Picture colour exactly inside `rect`, the background colour everywhere else.
void ExpectPlaced(const QImage& saved, const TRect& rect, QRgb picture, QRgb background)
{
    ASSERT_FALSE(saved.isNull());
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
        {
            const bool inside = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
            if (saved.pixel(x, y) != (inside ? picture : background))
            {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << saved.pixel(x, y);
                return;
            }
        }
}
} // namespace

TEST(TWallpaperChanger, PicturesLandInTheFittedRectangle)
{
    const struct
    {
        int W, H;
        TPoint Screen;
        bool Proportional;
        TRect Expected;
    } cases[] = {
        {1000, 1000, {1920, 1080}, true, {420, 0, 1500, 1080}},
        {1000, 1000, {1920, 1080}, false, {0, 0, 1920, 1080}},
        {100, 50, {1024, 768}, true, {0, 128, 1024, 640}},
        {800, 600, {1366, 768}, true, {171, 0, 1194, 768}},
        {4000, 3000, {1366, 768}, false, {0, 0, 1366, 768}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " proportional " << c.Proportional);
        TChangeFixture f(Solid(c.W, c.H, Picture), c.Screen);
        f.Settings.StretchProportionally = c.Proportional;
        f.Changer.ChangeWallpaper("/pictures/a.jpg");
        const QImage saved = f.Saved();
        EXPECT_EQ(saved.size(), QSize(c.Screen.X, c.Screen.Y));
        ExpectPlaced(saved, c.Expected, Picture, NavyRgb);
        EXPECT_EQ(f.Calls.size(), 1u);
    }
}

// The plain stretch: every pixel is one of the source's, none blended.
TEST(TWallpaperChanger, NearestNeighbourStretch)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, 0xFFFF0000u);
    picture.setPixel(1, 0, 0xFF00FF00u);
    picture.setPixel(0, 1, 0xFF0000FFu);
    picture.setPixel(1, 1, 0xFFFFFFFFu);
    TChangeFixture f(picture, {7, 5});
    f.Changer.ChangeWallpaper("/p.png");
    const QImage saved = f.Saved();
    const QRgb expected[5][7] = {
        {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u},
        {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u},
        {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(saved.pixel(x, y), expected[y][x]) << x << "," << y;
}

// Transparent parts of the picture show the background colour in both modes.
TEST(TWallpaperChanger, TransparencyShowsTheBackground)
{
    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x)
            picture.setPixel(x, y, Picture);
    for (const bool proportional : {false, true})
    {
        TChangeFixture f(picture, {400, 200});
        f.Settings.StretchProportionally = proportional;
        f.Changer.ChangeWallpaper("/p.png");
        const TRect opaque = proportional ? TRect{200, 0, 300, 200} : TRect{200, 0, 400, 200};
        ExpectPlaced(f.Saved(), opaque, Picture, NavyRgb);
    }
}

TEST(TWallpaperChanger, TempFilePath)
{
    TSettings s;
    s.TempSaveName = "w.bmp";
    s.TempSaveDir = "/data/Wall";
    EXPECT_EQ(TWallpaperChanger::TempFilePath(s), "/data/Wall/w.bmp");
    s.TempSaveDir = "/data/Wall/";
    EXPECT_EQ(TWallpaperChanger::TempFilePath(s), "/data/Wall/w.bmp");
    s.TempSaveDir.clear();
    const std::string exe = ExecutablePath();
    EXPECT_EQ(TWallpaperChanger::TempFilePath(s), exe.substr(0, exe.rfind('/') + 1) + "w.bmp");
}

// A failing step raises, applies nothing and leaves the previous wallpaper file whole.
TEST(TWallpaperChanger, FailuresReachTheCallerAndKeepThePreviousFile)
{
    TChangeFixture f(Solid(10, 10, Picture), {64, 48});
    f.Changer.ChangeWallpaper("/p.jpg");
    const QByteArray before = [&] {
        QFile file(QString::fromStdString(TWallpaperChanger::TempFilePath(f.Settings)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());

    TWallpaperChanger failingLoad(
        f.Settings, [](const QString&) -> QImage { throw std::runtime_error("Invalid Image"); },
        [&](bool) { return std::make_unique<TRecordingApplier>(f.Calls); },
        [] {
            return TPoint{64, 48};
        });
    EXPECT_THROW(failingLoad.ChangeWallpaper("/missing.jpg"), std::runtime_error);

    f.Settings.TempSaveName.clear(); // the path names the folder itself
    EXPECT_THROW(f.Changer.ChangeWallpaper("/p.jpg"), std::runtime_error);
    f.Settings.TempSaveName = "OvWallpaperChanger_Tmp_Wallpaper.bmp";
    f.Settings.TempSaveDir = f.Folder.path().toStdString() + "/missing/folder";
    EXPECT_THROW(f.Changer.ChangeWallpaper("/p.jpg"), std::runtime_error);

    EXPECT_EQ(f.Calls.size(), 1u);
    f.Settings.TempSaveDir = f.Folder.path().toStdString();
    QFile file(QString::fromStdString(TWallpaperChanger::TempFilePath(f.Settings)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(TWallpaperChanger, ScreenIsThePrimaryScreenInPixels)
{
    EXPECT_EQ(PrimaryScreenSize(), (TPoint{1920, 1080}));
}
