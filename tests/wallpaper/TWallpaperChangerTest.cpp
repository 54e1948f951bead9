#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/TWallpaperComposer.h"

#include "graphics/RowDecoders.h"
#include "graphics/TPictureLoader.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"
#include "wallpaper/CurrentMonitorLayout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// The three colour channels differ, so swapping red and blue anywhere on the way would change the
// value.
constexpr QRgb Picture = 0xFF3366CCu;
constexpr TColor Navy = 0x00800000; // $00BBGGRR
// Navy in Qt's 0xAARRGGBB order: the blue 0x80 is the third byte from the right in the TColor and
// the lowest byte here.
constexpr QRgb NavyRgb = 0xFF000080u;

// The changer receives its applier from a factory as a unique_ptr, so the record is kept in a
// vector outside the applier, where a test can read it afterwards. That vector must outlive the
// applier, which holds a reference to it.
class TRecordingApplier final : public TWallpaperApplier
{
public:
    explicit TRecordingApplier(std::vector<std::string>& calls) : FCalls(calls) {}
    void Apply(const TWallpaper& wallpaper) override
    {
        const std::string& bmpPath = wallpaper.Path;
        const TBitmapView& pixels = wallpaper.Pixels;
        // Recorded before the checks: a failing ASSERT leaves Apply at once, and the call would
        // otherwise be missing from the count.
        FCalls.push_back(bmpPath);
        const QImage file(QString::fromStdString(bmpPath), "BMP");
        // The pixels handed over are the file's.
        ASSERT_EQ(file.width(), pixels.Width);
        ASSERT_EQ(file.height(), pixels.Height);
        // Samples the first pixel of every 97th row, which is 12 rows at a height of 1080. Row y
        // starts y * Stride bytes after Bits, so a wrong stride or a flipped row order shows up on
        // a patterned picture. The masks leave the top byte out of the comparison.
        for (int y = 0; y < pixels.Height; y += 97)
            ASSERT_EQ(file.pixel(0, y) & 0xFFFFFFu,
                      *reinterpret_cast<const std::uint32_t*>(pixels.Bits +
                                                              static_cast<std::size_t>(y) * pixels.Stride) &
                          0xFFFFFFu);
    }

private:
    std::vector<std::string>& FCalls;
};

// Runs a changer on a picture held in memory and a single screen of the given size. Changer is
// declared last so that the folder, settings and call list exist before it and are destroyed after
// it. The lambda for the applier captures `this`, so the fixture must stay where it was built.
struct TChangeFixture
{
    explicit TChangeFixture(QImage picture, TPoint screen = {1920, 1080})
        : Changer(
              Settings, [picture](const std::string&) { return picture; },
              [this](bool) { return std::make_unique<TRecordingApplier>(Calls); },
              [screen] { return TMonitorLayout(screen); })
    {
        // Set after Changer has been constructed, and tests alter Settings later still, so they
        // rely on the changer using the values current at the time of each call.
        Settings.TempSaveDir = Folder.path().toStdString();
        Settings.BGColor = Navy;
    }

    // Reads the file from disk on each call; the image is null if the file is missing or is not a
    // BMP.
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
    // A null image has no rows, so without this check the loops would find nothing wrong and the
    // test would pass.
    ASSERT_FALSE(saved.isNull());
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
        {
            const bool inside = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
            if (saved.pixel(x, y) != (inside ? picture : background))
            {
                // Stops at the first wrong pixel: a misplaced picture on a 1920 x 1080 screen
                // could otherwise report up to two million failures.
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << saved.pixel(x, y);
                return;
            }
        }
}
} // namespace

TEST(TWallpaperChanger, PicturesLandInTheFittedRectangle)
{
    // The proportional cases scale by the tighter side and centre the rest. 1000 x 1000 on 1920 x
    // 1080 becomes 1080 x 1080 with bars of (1920 - 1080) / 2 = 420; 100 x 50 on 1024 x 768
    // becomes 1024 x 512 with bars of (768 - 512) / 2 = 128. The 800 x 600 case pins the rounding
    // too: its rectangle is 1194 - 171 = 1023 wide, where exact arithmetic gives 1024.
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
        // A new fixture for each case gives an empty call list, so the count of one below belongs
        // to this change alone.
        TChangeFixture f(Solid(c.W, c.H, Picture), c.Screen);
        f.Settings.StretchProportionally = c.Proportional;
        // The fake loader ignores the path, so no such file has to exist.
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
    // StretchProportionally keeps its default here. The expected table has no bars, although a
    // square picture fitted to 7 x 5 would get them, so the test depends on that default being the
    // plain stretch.
    f.Changer.ChangeWallpaper("/p.png");
    const QImage saved = f.Saved();
    // Source pixels are chosen by the centre of the target pixel. Column 3 has its centre at 3.5 *
    // 2 / 7 = 1, so it already belongs to the second source column; row 2 gives 2.5 * 2 / 5 = 1
    // and belongs to the second row. Sampling by the left or top edge would give 6 / 7 and 4 / 5,
    // and the first column and row instead.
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
    // The left half is transparent and the right half, columns 50 to 99, is opaque. The format
    // needs an alpha channel for that.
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
        // Stretched to 400 wide, column 50 lands at 50 * 4 = 200. Fitted proportionally the
        // picture is 200 x 200 starting at x = 100, so column 50 lands at 100 + 50 * 2 = 200 and
        // the picture ends at 300. Columns 100 to 199 then lie inside the fitted rectangle and
        // must still be navy.
        const TRect opaque = proportional ? TRect{200, 0, 300, 200} : TRect{200, 0, 400, 200};
        ExpectPlaced(f.Saved(), opaque, Picture, NavyRgb);
    }
}

TEST(TWallpaperChanger, TempFilePath)
{
    TSettings s;
    s.TempSaveName = "w.bmp";
    const std::string wall = std::string("data") + PathSeparator() + "Wall";
    s.TempSaveDir = wall;
    EXPECT_EQ(TWallpaperChanger::TempFilePath(s), wall + PathSeparator() + "w.bmp");
    // A folder that already ends in a separator must not get a second one.
    s.TempSaveDir = wall + PathSeparator();
    EXPECT_EQ(TWallpaperChanger::TempFilePath(s), wall + PathSeparator() + "w.bmp");
    // With no folder set, the file goes beside the executable. The + 1 below keeps the separator
    // at the end of the executable's folder.
    s.TempSaveDir.clear();
    const std::string exe = ExecutablePath();
    EXPECT_EQ(TWallpaperChanger::TempFilePath(s), exe.substr(0, exe.rfind(PathSeparator()) + 1) + "w.bmp");
}

// A failing step raises, applies nothing and leaves the previous wallpaper file whole.
TEST(TWallpaperChanger, FailuresReachTheCallerAndKeepThePreviousFile)
{
    TChangeFixture f(Solid(10, 10, Picture), {64, 48});
    f.Changer.ChangeWallpaper("/p.jpg");
    // Yields an empty array if the file cannot be opened, which the assertion below turns into a
    // failure, so the final comparison cannot succeed on two empty contents.
    const QByteArray before = [&] {
        QFile file(QString::fromStdString(TWallpaperChanger::TempFilePath(f.Settings)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());

    // Shares the settings and the call list with the fixture, so a file written or an applier
    // called despite the failed load would show in the checks at the end.
    TWallpaperChanger failingLoad(
        f.Settings, [](const std::string&) -> QImage { throw std::runtime_error("Invalid Image"); },
        [&](bool) { return std::make_unique<TRecordingApplier>(f.Calls); },
        [] {
            return TMonitorLayout(TPoint{64, 48});
        });
    EXPECT_THROW(failingLoad.ChangeWallpaper("/missing.jpg"), std::runtime_error);

    f.Settings.TempSaveName.clear(); // the path names the folder itself
    EXPECT_THROW(f.Changer.ChangeWallpaper("/p.jpg"), std::runtime_error);
    // The first change ran with the default name, so this literal has to equal that default;
    // otherwise the last lines would look for a different file.
    f.Settings.TempSaveName = "OvWallpaperChanger_Tmp_Wallpaper.bmp";
    // The parent folders do not exist, and the save is expected to fail rather than create them.
    f.Settings.TempSaveDir = f.Folder.path().toStdString() + "/missing/folder";
    EXPECT_THROW(f.Changer.ChangeWallpaper("/p.jpg"), std::runtime_error);

    // The one call is from the successful change at the start; the three failures added none.
    EXPECT_EQ(f.Calls.size(), 1u);
    // Points the settings back at the first file, so that its bytes can be compared with those
    // read before the failures.
    f.Settings.TempSaveDir = f.Folder.path().toStdString();
    QFile file(QString::fromStdString(TWallpaperChanger::TempFilePath(f.Settings)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// The monitors in physical pixels. Run again on two screens with the first at twice the pixel
// ratio (tests/wallpaper/CMakeLists.txt): the toolkit scales a screen's size, not its corner.
TEST(TWallpaperChanger, MonitorsAreTheScreensInPixels)
{
    const std::vector<TMonitor> monitors = CurrentMonitorLayout().Monitors();
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the displays' own settings, not the toolkit's screens (the Windows tests)";
#endif
    if (QGuiApplication::screens().size() == 1)
        EXPECT_EQ(monitors, (std::vector<TMonitor>{{"s0", {0, 0, 1920, 1080}, true}}));
    else
        EXPECT_EQ(monitors, (std::vector<TMonitor>{{"s0", {0, 0, 1920, 1080}, true},
                                                   {"s1", {1920, 0, 3200, 1024}, false}}));
}

namespace {
// A picture whose every pixel differs from its neighbours, so a shifted, cut or wrongly scaled
// part cannot pass for the right one.
QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    return image;
}

TMonitor Monitor(const char* name, TRect rect, bool primary = false)
{
    return {name, rect, primary};
}
} // namespace

// Zoom covers each monitor, a wide one and a tall one, with the picture at one scale in both
// directions: a checkerboard of square cells stays square, cropped evenly on both sides.
TEST(TWallpaperChanger, ZoomCoversEachMonitorWithoutDistortion)
{
    constexpr int Cell = 20;
    QImage checker(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x / Cell + y / Cell) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    const std::vector<TMonitor> monitors{Monitor("A", {0, 0, 160, 90}, true),
                                         Monitor("B", {160, 0, 260, 120})};
    const QImage desktop =
        TWallpaperComposer::Compose(checker, TMonitorLayout(monitors), QColor(NavyRgb), TFit::Zoom);
    // The lengths of the runs of one colour along a line of the monitor.
    const auto runs = [&](const TRect& r, bool across) {
        std::vector<int> lengths{1};
        const int n = across ? r.Right - r.Left : r.Bottom - r.Top;
        const auto at = [&](int i) {
            return across ? desktop.pixel(r.Left + i, (r.Top + r.Bottom) / 2)
                          : desktop.pixel((r.Left + r.Right) / 2 + 3, r.Top + i);
        };
        for (int i = 1; i < n; ++i)
            at(i) == at(i - 1) ? ++lengths.back() : (lengths.push_back(1), 0);
        return lengths;
    };
    for (const auto& monitor : monitors)
    {
        SCOPED_TRACE(monitor.Name);
        const TRect& r = monitor.Rect;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                ASSERT_NE(desktop.pixel(x, y), NavyRgb) << x << "," << y;
        // The picture is wider than both monitors: it fills their height, its sides are cropped.
        const double scale = double(r.Bottom - r.Top) / checker.height();
        const std::vector<int> across = runs(r, true), down = runs(r, false);
        ASSERT_GE(across.size(), 3u);
        for (std::size_t i = 1; i + 1 < across.size(); ++i)
            EXPECT_NEAR(across[i], Cell * scale, 1.0);
        EXPECT_EQ(down.size(), 5u);
        for (const int length : down)
            EXPECT_NEAR(length, Cell * scale, 1.0);
        EXPECT_NEAR(across.front(), across.back(), 1.0); // centred
    }
}

// Each monitor shows exactly the bitmap a single screen of its size would get, wherever it lies
// and whichever is primary; the desktop outside every monitor shows the background colour.
TEST(TWallpaperChanger, EachMonitorShowsThePictureFittedToIt)
{
    const struct
    {
        const char* Name;
        std::vector<TMonitor> Monitors;
    } layouts[] = {
        {"primary left", {Monitor("A", {0, 0, 192, 108}, true), Monitor("B", {192, 0, 320, 102})}},
        {"primary right", {Monitor("B", {0, 0, 128, 102}), Monitor("A", {128, 0, 320, 108}, true)}},
        {"stacked with a gap", {Monitor("A", {0, 0, 100, 60}, true), Monitor("B", {40, 70, 173, 131})}},
    };
    const QImage picture = Pattern(101, 67); // odd, and of neither monitor's shape
    for (const auto& layout : layouts)
        for (const TFit fit : {TFit::Stretch, TFit::Proportional, TFit::Zoom})
        {
            SCOPED_TRACE(testing::Message() << layout.Name << " fit " << static_cast<int>(fit));
            const TMonitorLayout monitors(layout.Monitors);
            const QImage desktop = TWallpaperComposer::Compose(picture, monitors, QColor(NavyRgb), fit);
            const TRect bounds = monitors.Bounds();
            ASSERT_EQ(desktop.size(), QSize(bounds.Right, bounds.Bottom));
            QImage expected(desktop.size(), QImage::Format_RGB32);
            expected.fill(NavyRgb);
            QPainter painter(&expected);
            for (const auto& monitor : layout.Monitors)
            {
                const TRect& r = monitor.Rect;
                painter.drawImage(r.Left, r.Top,
                                  TWallpaperComposer::Compose(
                                      picture, TMonitorLayout(TPoint{r.Right - r.Left, r.Bottom - r.Top}),
                                      QColor(NavyRgb), fit));
            }
            painter.end();
            EXPECT_TRUE(desktop == expected);
        }
}

namespace {
class TEachMonitorApplier final : public TWallpaperApplier
{
public:
    explicit TEachMonitorApplier(std::vector<TWallpaper>& applied, bool keeps = false)
        : FApplied(applied), FKeeps(keeps)
    {}
    TForm Form() const override { return TForm::EachMonitor; }
    bool KeepsWallpaper() const override { return FKeeps; }
    void Apply(const TWallpaper& wallpaper) override { FApplied.push_back(wallpaper); }

private:
    std::vector<TWallpaper>& FApplied;
    bool FKeeps;
};

// Like TChangeFixture, but with several monitors and an applier that takes a file for each. Layout
// is read anew whenever the changer asks for the monitors, so a test can alter it between two
// changes.
struct TMonitorFilesFixture
{
    TMonitorFilesFixture()
        : Changer(
              Settings, [](const std::string&) { return Pattern(64, 48); },
              [this](bool) { return std::make_unique<TEachMonitorApplier>(Applied); },
              [this] {
                  // Counts how often the changer asks for the monitors, so a test can tell that
                  // one change works from a single snapshot.
                  ++Snapshots;
                  return Layout;
              })
    {
        Settings.TempSaveDir = Folder.path().toStdString();
    }

    QStringList Files() const { return QDir(Folder.path()).entryList(QDir::Files, QDir::Name); }
    QImage File(const QString& name) const { return QImage(Folder.filePath(name), "BMP"); }

    QTemporaryDir Folder;
    TSettings Settings;
    // The space in the second name is deliberate: the file name must carry it as an underscore.
    TMonitorLayout Layout{{Monitor("DP-1", {0, 0, 40, 30}, true), Monitor("HDMI A", {40, 0, 72, 24})}};
    int Snapshots = 0;
    std::vector<TWallpaper> Applied;
    TWallpaperChanger Changer;
};
} // namespace

// Desktops that take a file per monitor get one beside the temporary file, holding that
// monitor's part; when the monitors change, the files of the old layout go, and nothing else.
TEST(TWallpaperChanger, OneFilePerMonitorAndNoneLeftBehind)
{
    TMonitorFilesFixture f;
    QFile(f.Folder.filePath(u"OvWallpaperChanger_Tmp_Wallpaper.bmp"_s)).open(QIODevice::WriteOnly);
    for (const char* own :
         {"OvWallpaperChanger_Tmp_Wallpaper.monitor-x.txt", "OvWallpaperChanger_Tmp_Wallpaper (1).bmp",
          "OvWallpaperChanger_Tmp_Wallpaper.old.bmp"})
        QFile(f.Folder.filePath(QString::fromLatin1(own))).open(QIODevice::WriteOnly);
    const QStringList users{u"OvWallpaperChanger_Tmp_Wallpaper (1).bmp"_s,
                            u"OvWallpaperChanger_Tmp_Wallpaper.monitor-x.txt"_s,
                            u"OvWallpaperChanger_Tmp_Wallpaper.old.bmp"_s};

    EXPECT_EQ(f.Changer.FileSizes(), (std::vector<TPoint>{{40, 30}, {32, 24}}));
    f.Changer.ChangeWallpaper("/p.png");
    EXPECT_EQ(f.Snapshots, 2); // one for the sizes, one for the change
    QStringList expected = users;
    expected << u"OvWallpaperChanger_Tmp_Wallpaper.monitor-DP-1.bmp"_s
             << u"OvWallpaperChanger_Tmp_Wallpaper.monitor-HDMI_A.bmp"_s;
    expected.sort();
    EXPECT_EQ(f.Files(), expected);
    ASSERT_EQ(f.Applied.size(), 1u);
    const TWallpaper& applied = f.Applied.front();
    EXPECT_TRUE(applied.Path.empty());
    ASSERT_EQ(applied.Monitors.size(), 2u);
    const QImage desktop = TWallpaperComposer::Compose(Pattern(64, 48), f.Layout, Qt::black, TFit::Stretch);
    for (const auto& monitor : applied.Monitors)
    {
        const TRect& r = monitor.Monitor.Rect;
        const QImage file(QString::fromStdString(monitor.Path), "BMP");
        EXPECT_TRUE(file.convertToFormat(QImage::Format_RGB32) ==
                    desktop.copy(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top))
            << monitor.Path;
    }

    // Down to one monitor: the temporary file alone, as on a single screen.
    f.Layout = TMonitorLayout(std::vector<TMonitor>{Monitor("HDMI A", {0, 0, 32, 24}, true)});
    f.Changer.ChangeWallpaper("/p.png");
    expected = users;
    expected << u"OvWallpaperChanger_Tmp_Wallpaper.bmp"_s;
    expected.sort();
    EXPECT_EQ(f.Files(), expected);
    EXPECT_EQ(f.File(u"OvWallpaperChanger_Tmp_Wallpaper.bmp"_s).size(), QSize(32, 24));
    EXPECT_EQ(f.Applied.back().Monitors.front().Path, TWallpaperChanger::TempFilePath(f.Settings));
}

// A JPEG drawn as it decodes: where the picture is enlarged it is decoded whole, and the bitmap
// is exactly Compose's from the loaded picture, bars, gaps and every monitor included.
TEST(TWallpaperChanger, ByRowsIsComposeOfTheDecodedPicture)
{
    QTemporaryDir folder;
    QImage translucent = Pattern(101, 67).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < 40; ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFF) | (uint(x * 6 + y) % 256) << 24);
    const struct
    {
        const char* Name;
        const char* Format;
        bool Progressive;
        QImage Picture;
    } files[] = {{"b.jpg", "jpeg", false, Pattern(101, 67)},  {"p.jpg", "jpeg", true, Pattern(101, 67)},
                 {"t.png", "png", false, translucent},        {"o.bmp", "bmp", false, Pattern(101, 67)},
                 {"o.tiff", "tiff", false, Pattern(101, 67)}, {"t.tiff", "tiff", false, translucent}};
    for (const auto& file : files)
    {
        const QString path = folder.filePath(QString::fromLatin1(file.Name));
        const TPictureKind kind = TPictureLoader::FormatOf(path)->Kind;
        if (kind != TPictureKind::Jpeg && RowDecoderFor(kind) == nullptr)
            continue; // read whole on this system (which may have no writer for it either)
        {
            // Closed before the file is read: Windows refuses to share a file open for writing.
            QImageWriter writer(path, file.Format);
            writer.setProgressiveScanWrite(file.Progressive);
            ASSERT_TRUE(writer.write(file.Picture));
        }
        const QImage decoded = TPictureLoader::Load(path.toStdString()).Image;
        for (const auto& monitors :
             {std::vector<TMonitor>{Monitor("A", {0, 0, 320, 200}, true)},
              std::vector<TMonitor>{Monitor("A", {0, 0, 192, 108}, true), Monitor("B", {200, 10, 330, 112})}})
            for (const TFit fit : {TFit::Stretch, TFit::Proportional, TFit::Zoom})
            {
                SCOPED_TRACE(testing::Message() << path.toStdString() << " monitors " << monitors.size()
                                                << " fit " << static_cast<int>(fit));
                const TMonitorLayout layout(monitors);
                const QImage rows =
                    TWallpaperComposer::ComposeByRows(path.toStdString(), layout, QColor(NavyRgb), fit);
                EXPECT_EQ(rows, TWallpaperComposer::Compose(decoded, layout, QColor(NavyRgb), fit));
            }
    }
}

// Shrunk, the picture is decoded at the smallest eighth that still covers the fitted rectangle:
// the bars are exact and the picture's colours those of the full decode. Pictures no row
// decoder reads, damaged ones and overlapping monitors are left to the loader.
TEST(TWallpaperChanger, JpegByRowsDecodesSmallerAndLeavesTheRest)
{
    QTemporaryDir folder;
    QImage quadrants(1600, 1200, QImage::Format_RGB32);
    QPainter(&quadrants).fillRect(0, 0, 800, 600, QColor(200, 40, 40));
    QPainter(&quadrants).fillRect(800, 0, 800, 600, QColor(40, 200, 40));
    QPainter(&quadrants).fillRect(0, 600, 1600, 600, QColor(40, 40, 200));
    const std::string jpeg = folder.filePath(u"q.jpg"_s).toStdString();
    ASSERT_TRUE(quadrants.save(QString::fromStdString(jpeg), "jpeg", 95));
    const TMonitorLayout screen(TPoint{320, 180});
    const QImage expected = TWallpaperComposer::Compose(TPictureLoader::Load(jpeg).Image, screen,
                                                        QColor(NavyRgb), TFit::Proportional);
    const QImage rows = TWallpaperComposer::ComposeByRows(jpeg, screen, QColor(NavyRgb), TFit::Proportional);
    ASSERT_EQ(rows.size(), expected.size());
    for (int y = 0; y < rows.height(); ++y)
        for (int x = 0; x < rows.width(); ++x)
        {
            const QRgb a = rows.pixel(x, y), b = expected.pixel(x, y);
            if (x < 40 || x >= 280)
            {
                ASSERT_EQ(a, NavyRgb) << x << "," << y; // FitRect: 240 x 180 at (40, 0)
            }
            else if ((x - 40) % 120 > 4 && (x - 40) % 120 < 116 && y % 90 > 4 && y % 90 < 86)
            {
                // Away from the quadrants' edges.
                ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)),
                          12)
                    << x << "," << y;
            }
        }

    const std::string icon = folder.filePath(u"q.ico"_s).toStdString();
    ASSERT_TRUE(quadrants.scaled(64, 48).save(QString::fromStdString(icon)));
    EXPECT_TRUE(
        TWallpaperComposer::ComposeByRows(icon, screen, QColor(NavyRgb), TFit::Proportional).isNull());
    const std::string cut = folder.filePath(u"cut.png"_s).toStdString();
    ASSERT_TRUE(quadrants.save(QString::fromStdString(cut)));
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    EXPECT_TRUE(TWallpaperComposer::ComposeByRows(cut, screen, QColor(NavyRgb), TFit::Proportional).isNull());
    const TMonitorLayout overlapping(
        std::vector<TMonitor>{Monitor("A", {0, 0, 320, 180}, true), Monitor("B", {100, 0, 420, 180})});
    EXPECT_TRUE(
        TWallpaperComposer::ComposeByRows(jpeg, overlapping, QColor(NavyRgb), TFit::Proportional).isNull());
}

// A picture of its own on each monitor: each monitor's part is exactly the bitmap its picture
// gets on a single screen of its size, wherever the monitors lie; the files written are shown
// again as they are where they still fit the monitors, and not where one is gone or of another
// size.
TEST(TWallpaperChanger, EachMonitorItsOwnPictureAndTheFilesShownAgain)
{
    TMonitorFilesFixture f;
    const std::map<std::string, QImage> pictures{{"/wide.png", Pattern(90, 40)},
                                                 {"/tall.png", Pattern(30, 70)}};
    TWallpaperChanger changer(
        f.Settings, [&pictures](const std::string& path) { return pictures.at(path); },
        [&f](bool) { return std::make_unique<TEachMonitorApplier>(f.Applied); }, [&f] { return f.Layout; });
    f.Layout = TMonitorLayout({Monitor("B", {50, 10, 80, 60}), Monitor("A", {0, 0, 50, 30}, true)});
    f.Settings.StretchProportionally = true;
    changer.ChangeWallpaper(std::vector<std::string>{"/tall.png", "/wide.png"});
    ASSERT_EQ(f.Applied.size(), 1u);
    const auto fitted = [&](const char* path, const TRect& r) {
        return TWallpaperComposer::Compose(pictures.at(path),
                                           TMonitorLayout(TPoint{r.Right - r.Left, r.Bottom - r.Top}),
                                           Qt::black, TFit::Proportional);
    };
    for (const auto& monitor : f.Applied.front().Monitors)
    {
        const QImage file =
            QImage(QString::fromStdString(monitor.Path), "BMP").convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(file ==
                    fitted(monitor.Monitor.Name == "A" ? "/wide.png" : "/tall.png", monitor.Monitor.Rect))
            << monitor.Path;
    }

    const TWallpaper first = f.Applied.front();
    ASSERT_TRUE(changer.ApplySaved());
    ASSERT_EQ(f.Applied.size(), 2u);
    for (std::size_t i = 0; i < first.Monitors.size(); ++i)
        EXPECT_EQ(f.Applied.back().Monitors[i].Path, first.Monitors[i].Path);
    // A desktop that keeps its wallpaper by itself is left alone.
    TWallpaperChanger keeping(
        f.Settings, [&pictures](const std::string& path) { return pictures.at(path); },
        [&f](bool) { return std::make_unique<TEachMonitorApplier>(f.Applied, true); },
        [&f] { return f.Layout; });
    EXPECT_TRUE(keeping.ApplySaved());
    EXPECT_EQ(f.Applied.size(), 2u);

    // Another size of one monitor, then a file gone: nothing is shown.
    f.Layout = TMonitorLayout({Monitor("B", {50, 10, 80, 70}), Monitor("A", {0, 0, 50, 30}, true)});
    EXPECT_FALSE(changer.ApplySaved());
    f.Layout = TMonitorLayout({Monitor("B", {50, 10, 80, 60}), Monitor("A", {0, 0, 50, 30}, true)});
    ASSERT_TRUE(QFile::remove(QString::fromStdString(first.Monitors.front().Path)));
    EXPECT_FALSE(changer.ApplySaved());
    EXPECT_EQ(f.Applied.size(), 2u);
}
