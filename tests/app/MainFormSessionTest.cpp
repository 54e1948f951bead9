#include "app/TSessionKeeper.h"
#include "playlist/TPlaylist.h"
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"
#include "utils/FileRoutines.h"
#include "utils/TWorkerPool.h"
#include "wallpaper/TPlayback.h"

#include <QAction>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace Qt::StringLiterals;

namespace {

struct MainFormSessionTest : TMainFormFixture
{
    std::string IniName() const { return Dir.filePath(u"OrvaneWallpaperChanger.ini"_s).toStdString(); }

    // Exit and a new start in the same program folder.
    void Restart()
    {
        Form->SaveSettings();
        Form->SaveSession();
        Form.reset();
        Form = std::make_unique<TMainForm>(Dialogs, FileLocationsBeside(IniName()),
                                           std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        WaitForIntake(Form->Playlist());
    }

    QStringList AddPictures(int count)
    {
        QStringList paths;
        for (int k = 0; k < count; ++k)
            paths << SavePicture(QStringLiteral("p%1.png").arg(k), QSize(40 + k, 30),
                                 QColor::fromHsv(k * 40, 255, 255));
        const int before = Form->Playlist().Model().Count();
        Dialogs.OpenFilesAnswers.push_back(paths);
        Child<QAction>(*Form, "aAddFiles")->trigger();
        WaitForIntake(Form->Playlist());
        // Every picture in, or the refusals say why.
        EXPECT_EQ(Form->Playlist().Model().Count(), before + count)
            << Dialogs.MessageTexts().join(u'\n').toStdString();
        return paths;
    }

    // A change as playback makes it, without a desktop to show it on.
    std::int32_t Shown()
    {
        TPlayOrder& order = Form->Playback().Order();
        const std::int32_t entry = order.Upcoming(Form->Playlist().Model().Count());
        order.Advance(entry);
        return entry;
    }
};

} // namespace

// An unsaved list and its playback survive Exit: the same entries in the same order, the
// modified mark, the position and the running countdown. The records come from the cache: a
// picture that could no longer be decoded (same size and time, other bytes) is still there.
TEST_F(MainFormSessionTest, ExitKeepsTheListAndPlayback)
{
    Form->show();
    const QStringList paths = AddPictures(3);
    Child<QTimer>(*Form, "ttChange")->setInterval(60000);
    Shown();
    Shown();
    Child<QTimer>(*Form, "ttChange")->start();
    Form->UpdateCaption();
    ASSERT_TRUE(Form->windowTitle().endsWith(u"[Untitled: Running*]"_s)) << Form->windowTitle().toStdString();
    const QImage thumbnail = Form->Playlist().Model().Info(1).Thumbnail;
    const QPoint thumbnailAt = Form->Playlist().Model().Info(1).ThumbnailAt;

    Form->SaveSession();
    const std::string picture = paths[1].toStdString();
    const auto time = std::filesystem::last_write_time(picture);
    {
        QFile file(paths[1]);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(static_cast<int>(file.size()), 'x'));
    }
    std::filesystem::last_write_time(picture, time);

    Restart();
    ASSERT_EQ(Form->Playlist().Model().DisplayPaths(), paths);
    EXPECT_EQ(Form->Playlist().Model().Info(1).Thumbnail, thumbnail); // the picture's part alone
    EXPECT_EQ(Form->Playlist().Model().Info(1).ThumbnailAt, thumbnailAt);
    EXPECT_TRUE(Form->windowTitle().endsWith(u"[Untitled: Running*]"_s)) << Form->windowTitle().toStdString();
    EXPECT_EQ(Form->Playback().Order().Current(), 1);
    EXPECT_EQ(Shown(), 2);
    // The rest of the countdown, not a change at once and not a whole interval more.
    const std::int64_t left = Form->Playback().RemainingTime();
    EXPECT_GT(left, 50000);
    EXPECT_LE(left, 60000);
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A named list keeps its name; pictures gone since are left out quietly.
TEST_F(MainFormSessionTest, NamedListAndPicturesGone)
{
    Form->show();
    const QStringList paths = AddPictures(3);
    Form->Document().Saved(Dir.filePath(u"Summer.lst"_s).toStdString());
    Form->UpdateCaption();
    ASSERT_TRUE(QFile::remove(paths[0]));
    Restart();
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), paths.mid(1));
    EXPECT_TRUE(Form->windowTitle().endsWith(u"[Summer: Stopped]"_s)) << Form->windowTitle().toStdString();
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// Without the thumbnail cache (a kill before its first write, a full disk) the window comes
// first: every entry is listed at once, and the intake reads their records behind the progress
// overlay, leaving out quietly what no longer loads.
TEST_F(MainFormSessionTest, StartWithoutTheCacheListsAtOnceAndReadsByTheIntake)
{
    Form->show();
    const QStringList paths = AddPictures(3);
    Form->SaveSession();
    const std::string cache = FileLocationsBeside(IniName()).ThumbnailCache;
    ASSERT_TRUE(std::filesystem::remove(cache));
    {
        QFile damaged(paths[1]);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a picture");
    }
    Form.reset();
    Form = std::make_unique<TMainForm>(Dialogs, FileLocationsBeside(IniName()),
                                       std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));
    Form->show();
    // Nothing was decoded before the window: the records are still empty.
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), paths);
    EXPECT_TRUE(Form->Playlist().Intake().Running());
    EXPECT_TRUE(Child<QWidget>(*Form, "fldProgress")->isVisible());
    EXPECT_TRUE(Form->Playlist().Model().Info(0).Thumbnail.isNull());
    EXPECT_FALSE(Child<QAction>(*Form, "aAddFiles")->isEnabled());

    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), (QStringList{paths[0], paths[2]}));
    EXPECT_EQ(Form->Playlist().Model().Info(1).ImageSize.X, 42);
    EXPECT_FALSE(Form->Playlist().Model().Info(1).Thumbnail.isNull());
    EXPECT_FALSE(Child<QWidget>(*Form, "fldProgress")->isVisible());
    EXPECT_TRUE(Child<QAction>(*Form, "aAddFiles")->isEnabled());
    EXPECT_TRUE(Form->windowTitle().endsWith(u"[Untitled: Stopped*]"_s)) << Form->windowTitle().toStdString();
    EXPECT_TRUE(Dialogs.Messages.empty());
    // The records read again go to a new cache.
    Form->SaveSession();
    EXPECT_TRUE(std::filesystem::exists(cache));
}

// Stopping the start's reading keeps every entry listed; those not read yet are read again at
// the next start, not kept as empty records.
TEST_F(MainFormSessionTest, StoppedReadingAtStartIsReadAgainAtTheNext)
{
    Form->show();
    QStringList paths = AddPictures(1);
    // A decoder that loops on this picture once asked to (this test executable is the workers').
    const QString slow = SavePicture(u"decoder-spins-when-asked.png"_s, QSize(20, 10), Qt::green);
    Dialogs.OpenFilesAnswers.push_back({slow});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    paths << slow;
    ASSERT_EQ(Form->Playlist().Model().DisplayPaths(), paths);
    Form->SaveSession();
    ASSERT_TRUE(std::filesystem::remove(FileLocationsBeside(IniName()).ThumbnailCache));
    QFile spin(slow + u".spin"_s);
    ASSERT_TRUE(spin.open(QIODevice::WriteOnly));
    spin.close();

    // Stopped once the first entry is read, while the second one's decoder loops.
    Form.reset();
    Form = std::make_unique<TMainForm>(Dialogs, FileLocationsBeside(IniName()),
                                       std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));
    Form->show();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !Form->Playlist().Model().Info(0).Thumbnail.isNull(); }, 60000));
    ASSERT_TRUE(Form->Playlist().Intake().Running());
    Child<QPushButton>(*Form, "btnStopIntake")->click();
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), paths);
    EXPECT_TRUE(Form->Playlist().Model().Info(1).Thumbnail.isNull());
    Form->SaveSession();

    ASSERT_TRUE(spin.remove());
    Form.reset();
    Form = std::make_unique<TMainForm>(Dialogs, FileLocationsBeside(IniName()),
                                       std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));
    Form->show();
    EXPECT_TRUE(Form->Playlist().Intake().Running());
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), paths);
    EXPECT_FALSE(Form->Playlist().Model().Info(1).Thumbnail.isNull());
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A damaged or foreign state file gives a clean start, without a word.
TEST_F(MainFormSessionTest, DamagedStateFileGivesACleanStart)
{
    const std::string state = Form->Session().StateFile().Path();
    for (const QByteArray& text : {QByteArray("Orvane Wallpaper Changer state 1\nentry /a.png\n"),
                                   QByteArray("\x89PNG\r\n\x1a\n"), QByteArray()})
    {
        Form.reset();
        {
            QFile file(QString::fromStdString(state));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        Form = std::make_unique<TMainForm>(Dialogs, FileLocationsBeside(IniName()),
                                           std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));
        Form->show();
        EXPECT_EQ(Form->Playlist().Model().Count(), 0);
        EXPECT_TRUE(Form->windowTitle().endsWith(u"[Untitled: Stopped]"_s));
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A JPEG that was whole when added and has since become one no decoder can read (a scan header
// naming no component) is left out at the next start and at every start after it.
TEST_F(MainFormSessionTest, AnEntryNowUnreadableIsLeftOutAtEveryStart)
{
    Form->show();
    const QStringList paths = AddPictures(2);
    const QString jpeg = SavePicture(u"photo.jpg"_s, QSize(64, 48), Qt::darkCyan);
    Dialogs.OpenFilesAnswers.push_back({jpeg});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    ASSERT_EQ(Form->Playlist().Model().Count(), 3);
    Form->SaveSession();
    {
        QFile file(jpeg);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype scan = bytes.indexOf(QByteArrayView("\xFF\xDA", 2));
        ASSERT_GT(scan, 0);
        const qsizetype length =
            static_cast<uchar>(bytes[scan + 2]) << 8 | static_cast<uchar>(bytes[scan + 3]);
        bytes.replace(scan, 2 + length, QByteArray("\xFF\xDA\x00\x06\x00\x00\x3F\x00", 8));
        file.resize(0);
        file.write(bytes);
    }
    for (int start = 0; start < 2; ++start)
    {
        Restart();
        EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), paths) << "start " << start;
    }
}

// A shuffled round goes on after a restart: the pictures still to come are those not yet shown.
TEST_F(MainFormSessionTest, ShuffleRoundSurvivesARestart)
{
    Form->show();
    AddPictures(7);
    Child<QAction>(*Form, "aShuffle")->trigger();
    ASSERT_TRUE(Form->Playback().Order().Shuffle());
    std::set<std::int32_t> round;
    for (int k = 0; k < 3; ++k)
        round.insert(Shown());
    Restart();
    EXPECT_TRUE(Child<QAction>(*Form, "aShuffle")->isChecked());
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(round.insert(Shown()).second);
    EXPECT_EQ(round.size(), 7u);
}

// A program whose own folder cannot be written says once, at the first start, where its files
// are kept instead; the next start, finding them, says nothing.
TEST_F(MainFormSessionTest, UserFoldersAreNamedAtTheFirstStartThere)
{
    Form.reset();
    const char separator = PathSeparator();
    const std::string config = Dir.filePath(u"config"_s).toStdString(),
                      cache = Dir.filePath(u"cache"_s).toStdString();
    for (const std::string& folder : {config, cache})
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    TFileLocations files;
    files.PerUser = true;
    files.IniFile = config + separator + "OrvaneWallpaperChanger.ini";
    files.ListFolder = config + separator;
    files.StateFile = config + separator + "OrvaneWallpaperChanger.state";
    files.ThumbnailCache = cache + separator + "OrvaneWallpaperChanger.thumbnails";
    files.WallpaperFolder = cache + separator;
    const auto start = [&] {
        Form = std::make_unique<TMainForm>(Dialogs, files,
                                           std::unique_ptr<TNotifyArea>(new TRecordingNotifyArea));
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return Child<QStatusBar>(*Form, "sbState")->currentMessage();
    };

    EXPECT_EQ(start(),
              u"The program's folder cannot be written: its settings, lists and wallpaper are kept in "_s +
                  QString::fromStdString(config) + u", "_s + QString::fromStdString(cache) + u"."_s);
    Form->SaveSettings();
    Form->SaveSession();
    Form.reset();
    EXPECT_EQ(start(), QString());
    EXPECT_TRUE(Dialogs.Messages.empty());
}
