// The program's window on the X root of a desktop of a wide and a tall monitor, read back from
// the real X server: with "Different Picture on Each Monitor" each monitor shows a picture of
// its own shape fitted to it, Next and Previous move both, the list names both monitors, and a
// new start after the root was cleared shows the current pictures again. The monitors are set
// with xrandr before the toolkit starts.
#include "DesktopTestSupport.h"
#include "app/DecodeWorker.h"

#include "app/DecodeWorker.h"
#include "app/TApplication.h"
#include "playlist/TPlaylistDelegate.h"
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "wallpaper/TPlayback.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/TWallpaperComposer.h"

#include <QAction>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr TRect Wide{0, 0, 1920, 1080}, Tall{1920, 0, 3000, 1920};
constexpr QRgb NavyRgb = 0xFF000080u;

QImage Pattern(int w, int h, int shift)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + shift) % 256, (y * 13 + shift) % 256, (x + y) % 256));
    return image;
}

struct EachMonitorRoot : TMainFormFixture
{
    // Pictures by name: wide and tall ones, mixed in the list.
    const std::vector<std::pair<QString, QImage>> Pictures{{u"wide-1.png"_s, Pattern(160, 90, 0)},
                                                           {u"tall-1.png"_s, Pattern(60, 100, 40)},
                                                           {u"wide-2.png"_s, Pattern(120, 80, 80)},
                                                           {u"tall-2.png"_s, Pattern(50, 90, 120)}};
    TRootWindowView View;

    void SetUp() override
    {
        QStringList paths;
        for (const auto& [name, image] : Pictures)
        {
            ASSERT_TRUE(image.save(Dir.filePath(name)));
            paths << Dir.filePath(name);
        }
        ShowAndHide();
        Configure();
        Dialogs.OpenFilesAnswers.push_back(paths);
        Child<QAction>(*Form, "aAddFiles")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Rows() == 4; }, 30000));
    }

    // The start's work runs at the first show; the window then leaves the screen to the desktop.
    void ShowAndHide()
    {
        Form->show();
        Form->hide();
    }

    void Configure()
    {
        Form->Settings().TempSaveDir = Dir.path().toStdString();
        Form->Settings().StretchProportionally = true;
        Form->Settings().BGColor = 0x00800000; // navy
    }

    int Rows() const { return Child<QListView>(*Form, "lbItems")->model()->rowCount(); }

    void Trigger(const char* action)
    {
        Child<QAction>(*Form, action)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Playback().Changing(); }, 30000));
        ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text.toStdString();
    }

    QImage Shown(const TRect& r) const
    {
        const int w = r.Right - r.Left, h = r.Bottom - r.Top;
        const std::vector<std::uint32_t> pixels = View.Shown(r.Left, r.Top, w, h);
        QImage shown(w, h, QImage::Format_RGB32);
        if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
            return {};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                shown.setPixel(x, y, 0xFF000000u | pixels[static_cast<std::size_t>(y * w + x)]);
        return shown;
    }

    // The wide monitor shows Pictures[wide] and the tall one Pictures[tall], each fitted to it,
    // and the list marks them "On monitor 1" and "On monitor 2".
    void ExpectShown(std::size_t wide, std::size_t tall)
    {
        for (const auto& [rect, index] : {std::pair{Wide, wide}, std::pair{Tall, tall}})
        {
            const QImage fitted = TWallpaperComposer::Compose(
                Pictures[index].second,
                TMonitorLayout(TPoint{rect.Right - rect.Left, rect.Bottom - rect.Top}), QColor(NavyRgb),
                TFit::Proportional);
            EXPECT_TRUE(Shown(rect) == fitted)
                << Pictures[index].first.toStdString() << " is not on the monitor at " << rect;
        }
        const auto* delegate =
            qobject_cast<const TPlaylistDelegate*>(Child<QListView>(*Form, "lbItems")->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        for (int row = 0; row < 4; ++row)
        {
            const QString expected = row == static_cast<int>(wide)   ? TPlaylistDelegate::MonitorMark(u"1"_s)
                                     : row == static_cast<int>(tall) ? TPlaylistDelegate::MonitorMark(u"2"_s)
                                                                     : QString();
            EXPECT_EQ(delegate->MarkOf(row), expected) << "row " << row;
        }
    }
};
} // namespace

TEST_F(EachMonitorRoot, EachMonitorItsPictureNextPreviousAndAgainAfterARestart)
{
    Trigger("aEachMonitor");
    ASSERT_TRUE(Child<QAction>(*Form, "aEachMonitor")->isChecked());
    Trigger("aPlay");
    ExpectShown(0, 1);
    Trigger("aNext");
    ExpectShown(2, 3);
    Trigger("aPrevious");
    ExpectShown(0, 1);
    Trigger("aNext");
    ExpectShown(2, 3);

    // A new login: the root is cleared, and the program starts where it was, playing.
    Form->SaveSettings();
    Form->SaveSession();
    Form.reset();
    RunProgram({"xsetroot", "-solid", "black"});
    ASSERT_EQ(Shown({900, 500, 901, 501}).pixel(0, 0), 0xFF000000u);
    Form = std::make_unique<TMainForm>(
        Dialogs, FileLocationsBeside(Dir.filePath(u"OrvaneWallpaperChanger.ini"_s).toStdString()),
        std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));
    ShowAndHide();
    ASSERT_TRUE(Form->Playback().Running());
    ASSERT_TRUE(Child<QAction>(*Form, "aEachMonitor")->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Playback().Changing(); }, 30000));
    ExpectShown(2, 3);
}

int main(int argc, char** argv)
{
    // The main window's decoder workers are this executable started again.
    if (IsDecodeWorker(argc, argv))
        return RunDecodeWorker();
    // The wide monitor takes the server's one output (or it would show as a third monitor).
    RunProgram({"xrandr", "--setmonitor", "*A", "1920/300x1080/200+0+0", "screen"});
    RunProgram({"xrandr", "--setmonitor", "B", "1080/200x1920/300+1920+0", "none"});
    qputenv("QT_QPA_PLATFORM", "xcb");
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
