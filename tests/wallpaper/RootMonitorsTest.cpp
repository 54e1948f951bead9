// The X root window on a virtual desktop of two monitors of different sizes, read from the real
// X server: every monitor shows the picture fitted to it, the part of the desktop outside every
// monitor the background colour, and the server keeps one wallpaper pixmap however many changes
// run. The monitors are set with xrandr before the toolkit starts (Xvfb's monitors do not
// announce a change): ORVANE_PRIMARY=left or right chooses the arrangement.
#include "DesktopTestSupport.h"

#include "graphics/LoadWallpaperPicture.h"
#include "settings/TSettings.h"
#include "wallpaper/CurrentMonitorLayout.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/TWallpaperComposer.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr TColor Navy = 0x00800000; // $00BBGGRR
constexpr QRgb NavyRgb = 0xFF000080u;

QImage Pattern(int w, int h, int shift)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + shift) % 256, y * 13 % 256, (x + y) % 256));
    return image;
}

class RootMonitors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSettings.TempSaveDir = FFolder.path().toStdString();
        FSettings.BGColor = Navy;
    }

    // What the screen shows in `rect`.
    QImage Shown(const TRect& rect)
    {
        const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
        const std::vector<std::uint32_t> pixels = FView.Shown(rect.Left, rect.Top, w, h);
        if (pixels.empty())
            return {};
        QImage shown(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                shown.setPixel(x, y, 0xFF000000u | pixels[static_cast<std::size_t>(y * w + x)]);
        return shown;
    }

    void ExpectChangesShowPerMonitor(const std::vector<TMonitor>& monitors, TRect gap, int changes)
    {
        ASSERT_EQ(CurrentMonitorLayout().Monitors(), TMonitorLayout(monitors).Monitors());
        QImage picture;
        TWallpaperChanger changer(
            FSettings, [&](const std::string&) { return picture; }, CreateWallpaperApplier,
            CurrentMonitorLayout);
        for (int change = 0; change < changes; ++change)
        {
            SCOPED_TRACE(testing::Message() << "change " << change);
            FSettings.StretchProportionally = change % 2 == 1;
            picture = Pattern(333 + change % 3, 211, change * 17); // odd sizes, a new picture each time
            changer.ChangeWallpaper("/picture.png");
            const xcb_pixmap_t current = FView.RootPixmap();
            ASSERT_TRUE(FView.PixmapExists(current));
            ASSERT_TRUE(FPrevious == 0 || !FView.PixmapExists(FPrevious))
                << "the previous wallpaper pixmap is still alive";
            FPrevious = current;

            for (const auto& monitor : monitors)
            {
                const TRect& r = monitor.Rect;
                const QImage fitted = TWallpaperComposer::Compose(
                    picture, TMonitorLayout(TPoint{r.Right - r.Left, r.Bottom - r.Top}), QColor(NavyRgb),
                    FitOf(FSettings));
                ASSERT_TRUE(Shown(r) == fitted) << "monitor " << monitor.Name;
            }
            QImage background(gap.Right - gap.Left, gap.Bottom - gap.Top, QImage::Format_RGB32);
            background.fill(NavyRgb);
            ASSERT_TRUE(Shown(gap) == background) << "the gap";
        }
    }

    QTemporaryDir FFolder;
    TSettings FSettings;
    TRootWindowView FView;
    xcb_pixmap_t FPrevious = 0;
};
} // namespace

const std::vector<TMonitor> PrimaryLeft{{"A", {0, 0, 1920, 1080}, true}, {"B", {1920, 0, 3200, 1024}, false}};
const std::vector<TMonitor> PrimaryRight{{"A", {1280, 0, 3200, 1080}, true},
                                         {"B", {0, 0, 1280, 1024}, false}};

bool PrimaryOnTheRight()
{
    return qgetenv("ORVANE_PRIMARY") == "right";
}

// The first monitor is primary and takes the server's one output (or the output would show as
// a third monitor over both).
void Arrange(const std::vector<TMonitor>& monitors)
{
    for (std::size_t i = 0; i < monitors.size(); ++i)
    {
        const TRect& r = monitors[i].Rect;
        const std::string geometry = std::to_string(r.Right - r.Left) + "/300x" +
                                     std::to_string(r.Bottom - r.Top) + "/200+" + std::to_string(r.Left) +
                                     "+" + std::to_string(r.Top);
        RunProgram({"xrandr", "--setmonitor", (i == 0 ? "*" : "") + monitors[i].Name, geometry,
                    i == 0 ? "screen" : "none"});
    }
}

// 1920 x 1080 and 1280 x 1024 side by side on a 3200 x 1080 desktop: primary on the left, or on
// the right (a laptop to the right of a monitor); the smaller monitor leaves a gap below it.
TEST_F(RootMonitors, EachMonitorShowsItsFittedPicture)
{
    ASSERT_EQ(FView.Width(), 3200);
    ASSERT_EQ(FView.Height(), 1080);
    if (PrimaryOnTheRight())
        ExpectChangesShowPerMonitor(PrimaryRight, {0, 1024, 1280, 1080}, 20);
    else
        ExpectChangesShowPerMonitor(PrimaryLeft, {1920, 1024, 3200, 1080}, 20);
}

// A wallpaper of each of today's formats, as a change decodes it, on the real root: the left half
// of the picture red, the right half blue, fitted into the primary monitor.
TEST_F(RootMonitors, TodaysFormatsAreShown)
{
    const TMonitor primary = PrimaryOnTheRight() ? PrimaryRight[0] : PrimaryLeft[0];
    FSettings.StretchProportionally = true;
    TWallpaperChanger changer(FSettings, LoadWallpaperPicture, CreateWallpaperApplier, CurrentMonitorLayout);
    const TRect fitted{primary.Rect.Left + 240, 0, primary.Rect.Left + 1680, 1080}; // 4:3 in 16:9
    for (const char* name : {"good.webp", "animated.webp", "good.tiff", "good.svg", "good.avif", "good.heic",
                             "good.jxl", "animated.jxl"})
    {
        SCOPED_TRACE(name);
        changer.ChangeWallpaper(std::string(ORVANE_FORMATS_DIR "/") + name);
        const int quarter = (fitted.Right - fitted.Left) / 4;
        for (const auto& [x, red] : {std::pair{fitted.Left + quarter, true}, {fitted.Right - quarter, false}})
        {
            const QColor shown = QColor::fromRgb(Shown({x, 540, x + 1, 541}).pixel(0, 0));
            EXPECT_NEAR(shown.red(), red ? 0xdc : 0x1e, 24) << x;
            EXPECT_NEAR(shown.blue(), red ? 0x1e : 0xdc, 24) << x;
        }
        EXPECT_EQ(Shown({fitted.Left - 2, 540, fitted.Left - 1, 541}).pixel(0, 0), NavyRgb);
    }
}

int main(int argc, char** argv)
{
    Arrange(PrimaryOnTheRight() ? PrimaryRight : PrimaryLeft);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
