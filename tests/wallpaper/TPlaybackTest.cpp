#include "wallpaper/TPlayback.h"

#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"

#ifndef _WIN32
#include "wallpaper/desktop/posix/TPcmanfmApplier.h"

#include <signal.h>
#endif

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {
struct TPlaybackFixture
{
    TPlaybackFixture()
        : Playback(
              Settings,
              {[this] { return static_cast<std::int32_t>(Entries.size()); },
               [this](std::int32_t i) { return Entries.at(static_cast<std::size_t>(i)); }},
              [this](const std::string& path) -> std::function<void()> {
                  ++Started;
                  return [this, path, failing = Failing] {
                      // Off the UI thread: held here until the test lets the change end.
                      std::unique_lock lock(Lock);
                      Release.wait(lock, [this] { return !Hold; });
                      if (failing)
                          throw std::runtime_error("Invalid Image: " + path);
                      Shown.push_back(path);
                  };
              },
              [this] { return Files; }, [this](const std::string& folder) { return FreeSpace(folder); })
    {
        Settings.TempSaveDir = Folder.path().toStdString();
        QObject::connect(&Playback, &TPlayback::StateChanged, &Playback, [this] { ++CaptionRefreshes; });
        QObject::connect(&Playback, &TPlayback::Warning, &Playback,
                         [this](const QString& text) { Warnings.push_back(text.toStdString()); });
        QObject::connect(&Playback, &TPlayback::Failed, &Playback,
                         [this](const QString& message) { Reported.push_back(message.toStdString()); });
    }

    // Lets every change end and waits until the last one has come back to the UI thread. Polled,
    // not a loop of blocking waits: on Windows a blocking wait may deliver the change's end first
    // and then wait on for another event.
    void Settle()
    {
        {
            const std::lock_guard lock(Lock);
            Hold = false;
        }
        Release.notify_all();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Playback.Changing(); }, 30000));
    }
    // Holds the next changes on their thread until Settle().
    void HoldChanges()
    {
        const std::lock_guard lock(Lock);
        Hold = true;
    }

    QTemporaryDir Folder;
    TSettings Settings;
    std::vector<std::string> Entries{"a.jpg", "b.png", "c.gif"};
    std::vector<std::string> Shown;
    std::vector<std::string> Reported;
    std::vector<std::string> Warnings;
    bool Failing = false;
    int Started = 0;
    std::mutex Lock;
    std::condition_variable Release;
    bool Hold = false;
    int CaptionRefreshes = 0;
    std::vector<TPoint> Files{{1920, 1080}};
    std::function<std::int64_t(const std::string&)> FreeSpace = FolderFreeSpace;
    TPlayback Playback;
};
} // namespace

TEST(TPlayback, WalksTheListAndWraps)
{
    TPlaybackFixture f;
    f.Playback.aPlayExecute();
    f.Settle();
    EXPECT_TRUE(f.Playback.Running());
    for (int i = 0; i < 4; ++i)
    {
        QMetaObject::invokeMethod(f.Playback.ttChange, "timeout"); // a tick as the timer delivers it
        f.Settle();
    }
    EXPECT_EQ(f.Shown, (std::vector<std::string>{"a.jpg", "b.png", "c.gif", "a.jpg", "b.png"}));
    EXPECT_EQ(f.Playback.ChangeIndex(), 2);
}

// Pause keeps the place, Stop goes back to the start; Play while running shows the next entry
// at once without restarting the countdown.
TEST(TPlayback, PauseStopAndPlayWhileRunning)
{
    TPlaybackFixture f;
    const auto play = [&f] {
        f.Playback.aPlayExecute();
        f.Settle();
    };
    play();
    f.Playback.ttChangeTimer();
    f.Settle();
    f.Playback.aPauseExecute();
    EXPECT_FALSE(f.Playback.Running());
    play();
    EXPECT_EQ(f.Shown.back(), "c.gif");
    const int timerId = f.Playback.ttChange->timerId();
    play();
    EXPECT_EQ(f.Shown.back(), "a.jpg");
    EXPECT_EQ(f.Playback.ttChange->timerId(), timerId);
    f.Playback.aStopExecute();
    EXPECT_FALSE(f.Playback.Running());
    EXPECT_EQ(f.Playback.ChangeIndex(), 0);
    play();
    EXPECT_EQ(f.Shown.back(), "a.jpg");
    EXPECT_EQ(f.CaptionRefreshes, 6);
}

TEST(TPlayback, EmptyListAndDeletionsPastTheIndex)
{
    TPlaybackFixture f;
    auto entries = f.Entries;
    f.Entries.clear();
    f.Playback.aPlayExecute();
    EXPECT_TRUE(f.Playback.Running());
    EXPECT_TRUE(f.Shown.empty());
    EXPECT_EQ(f.Playback.ChangeIndex(), 1);
    f.Entries = entries;
    f.Playback.ttChangeTimer();
    f.Settle();
    EXPECT_EQ(f.Shown.back(), "b.png");
    f.Playback.ttChangeTimer(); // index 3 next
    f.Settle();
    f.Entries.resize(2);
    f.Playback.ttChangeTimer();
    f.Settle();
    EXPECT_EQ(f.Shown.back(), "a.jpg");
}

// A failing change keeps the index: each tick reports the same entry again; from Play the
// timer does not start and the caption is not refreshed.
TEST(TPlayback, FailingChangeKeepsTheIndex)
{
    TPlaybackFixture f;
    f.Failing = true;
    f.Playback.aPlayExecute();
    f.Settle();
    EXPECT_FALSE(f.Playback.Running());
    EXPECT_EQ(f.CaptionRefreshes, 0);
    for (int i = 0; i < 2; ++i)
    {
        QMetaObject::invokeMethod(f.Playback.ttChange, "timeout");
        f.Settle();
    }
    EXPECT_EQ(f.Reported, (std::vector<std::string>(3, "Invalid Image: a.jpg")));
    EXPECT_EQ(f.Playback.ChangeIndex(), 0);
    f.Failing = false;
    f.Playback.aPlayExecute();
    f.Settle();
    EXPECT_EQ(f.Shown, (std::vector<std::string>{"a.jpg"}));
    EXPECT_TRUE(f.Playback.Running());
}

// While a change runs the UI thread goes on: the timer starts only once Play's change has
// succeeded; a tick meanwhile follows the running change; Pause and Stop let it finish and
// show, start nothing after it, and Stop's index stays at the start.
TEST(TPlayback, ChangesRunOffTheUiThread)
{
    {
        TPlaybackFixture f;
        f.HoldChanges();
        f.Playback.aPlayExecute();
        EXPECT_TRUE(f.Playback.Changing());
        EXPECT_FALSE(f.Playback.Running());
        f.Playback.ttChangeTimer();
        EXPECT_EQ(f.Started, 1);
        f.Settle();
        EXPECT_EQ(f.Shown, (std::vector<std::string>{"a.jpg", "b.png"}));
        EXPECT_TRUE(f.Playback.Running());
        EXPECT_EQ(f.Playback.ChangeIndex(), 2);
    }
    for (const bool stop : {false, true})
    {
        TPlaybackFixture f;
        f.HoldChanges();
        f.Playback.aPlayExecute();
        f.Playback.ttChangeTimer();
        stop ? f.Playback.aStopExecute() : f.Playback.aPauseExecute();
        f.Settle();
        EXPECT_EQ(f.Shown, (std::vector<std::string>{"a.jpg"}));
        EXPECT_FALSE(f.Playback.Running());
        EXPECT_EQ(f.Playback.ChangeIndex(), stop ? 0 : 1);
    }
}

TEST(TPlayback, UnwritableOrFullFolderWarnsAndDoesNotStart)
{
    const std::string expectedStart = "Wallpaper changer is not allowed to access the directory \"";
    const std::string expectedEnd = "\". Choose another folder by clicking CONTROL | SETTINGS";
    {
        TPlaybackFixture f;
        f.Settings.TempSaveDir = f.Folder.path().toStdString() + "/missing";
        f.Playback.aPlayExecute();
        EXPECT_EQ(f.Warnings,
                  (std::vector<std::string>{expectedStart + f.Settings.TempSaveDir + expectedEnd}));
        EXPECT_FALSE(f.Playback.Running());
        EXPECT_TRUE(f.Shown.empty());
        EXPECT_EQ(f.CaptionRefreshes, 1);
    }
    {
        // Free space exactly the need passes; one byte less fails; an unanswerable query fails.
        TPlaybackFixture f;
        f.FreeSpace = [](const std::string&) { return std::int64_t{8295424}; };
        EXPECT_TRUE(f.Playback.CanWriteTempFile());
        f.FreeSpace = [](const std::string&) { return std::int64_t{8295423}; };
        EXPECT_FALSE(f.Playback.CanWriteTempFile());
        // Every file of the change counts: a second monitor's file needs its own room.
        f.Files.push_back({1280, 1024});
        EXPECT_FALSE(f.Playback.CanWriteTempFile());
        f.FreeSpace = [](const std::string&) { return std::int64_t{8295424 + 5243904}; };
        EXPECT_TRUE(f.Playback.CanWriteTempFile());
        f.FreeSpace = [](const std::string&) { return std::int64_t{-1}; };
        f.Playback.aPlayExecute();
        EXPECT_EQ(f.Warnings.size(), 1u);
        EXPECT_FALSE(f.Playback.Running());
    }
}

// The probe takes the first free name and leaves an existing file alone.
TEST(TPlayback, ProbeLeavesExistingFilesAlone)
{
    TPlaybackFixture f;
    const std::string exe = ExecutablePath();
    const std::string first = SetTrailingBackslash(f.Settings.TempSaveDir, true) +
                              exe.substr(exe.rfind(PathSeparator()) + 1) + "_TestFile_0";
    std::ofstream(first) << "keep";
    EXPECT_TRUE(f.Playback.CanWriteTempFile());
    std::ifstream in(first);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "keep");
    EXPECT_FALSE(std::filesystem::exists(first.substr(0, first.size() - 1) + "1"));
}

TEST(TPlayback, GetTempSaveDir)
{
    TSettings s;
    const std::string wall = std::string("data") + PathSeparator() + "Wall" + PathSeparator();
    s.TempSaveDir = wall;
    EXPECT_EQ(TPlayback::GetTempSaveDir(s), wall);
    s.TempSaveDir.clear();
    const std::string exe = ExecutablePath();
    EXPECT_EQ(TPlayback::GetTempSaveDir(s), exe.substr(0, exe.rfind(PathSeparator())));
}

// A resumed countdown changes when its rest has run out, then at every interval; Next shows the
// following entry at once and starts the countdown again, Previous goes back.
TEST(TPlayback, ResumeNextAndPrevious)
{
    TPlaybackFixture f;
    // An interval far longer than the test: only the carried-over rest can bring a change.
    f.Playback.ttChange->setInterval(600000);
    QElapsedTimer clock;
    clock.start();
    f.Playback.Resume(200);
    EXPECT_TRUE(f.Playback.Running());
    // The rest counts down from the moment of Resume, however long the test was held up since.
    const std::int64_t remaining = f.Playback.RemainingTime();
    EXPECT_GE(remaining, 200 - clock.elapsed() - 1);
    EXPECT_LE(remaining, 200);
    // Shown is written off the UI thread: read only while no change runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing() && f.Shown.size() == 1; }, 30000));
    EXPECT_GE(clock.elapsed(), 190);
    // From that change on, a whole interval.
    EXPECT_GT(f.Playback.RemainingTime(), 500000);
    f.Playback.aNextExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing(); }, 5000));
    EXPECT_EQ(f.Shown, (std::vector<std::string>{"a.jpg", "b.png"}));
    f.Playback.aNextExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing(); }, 5000));
    EXPECT_EQ(f.Shown, (std::vector<std::string>{"a.jpg", "b.png", "c.gif"}));
    f.Playback.aPreviousExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing(); }, 5000));
    f.Playback.aPreviousExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing(); }, 5000));
    // Nothing before the first: no change.
    f.Playback.aPreviousExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing(); }, 5000));
    EXPECT_EQ(f.Shown, (std::vector<std::string>{"a.jpg", "b.png", "c.gif", "b.png", "a.jpg"}));
    f.Playback.aNextExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing(); }, 5000));
    EXPECT_EQ(f.Shown.back(), "b.png");
    // Paused, Next changes but does not start playback.
    f.Playback.aPauseExecute();
    f.Playback.aNextExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Playback.Changing(); }, 5000));
    EXPECT_EQ(f.Shown.back(), "c.gif");
    EXPECT_FALSE(f.Playback.Running());
}

// A picture of its own on each monitor: every change hands one path per monitor, in the layout's
// order of monitors; showing the pictures again after a monitor change moves nothing; a deleted
// entry leaves the monitor's mark, and a layout of one monitor is as without the command.
TEST(TPlayback, EachMonitorAndShowingThePicturesAgain)
{
    TPlaybackFixture f;
    f.Entries.push_back("d.bmp");
    // The wide monitor is listed after the tall one, which lies to its right.
    TMonitorLayout layout({{"tall", {1920, 0, 3000, 1920}, false}, {"wide", {0, 0, 1920, 1080}, true}});
    std::vector<std::vector<std::string>> changes;
    f.Playback.SetDesktop({[&layout] { return layout; },
                           [](std::int32_t e) { return e % 2 == 1 ? TShape::Portrait : TShape::Landscape; },
                           [&changes](const TMonitorLayout&, const std::vector<std::string>& paths) {
                               return [&changes, paths] { changes.push_back(paths); };
                           },
                           {}});
    f.Playback.SetEachMonitor(true);
    f.Playback.aPlayExecute();
    f.Settle();
    f.Playback.aNextExecute();
    f.Settle();
    using TPaths = std::vector<std::string>;
    EXPECT_EQ(changes, (std::vector<TPaths>{{"b.png", "a.jpg"}, {"d.bmp", "c.gif"}}));
    EXPECT_EQ(f.Playback.MonitorEntries(), (std::vector<std::int32_t>{2, 3}));

    const TPlayOrder::TState wide = f.Playback.Order().State(), tall = f.Playback.TallOrder().State();
    f.Playback.Reapply();
    f.Settle();
    EXPECT_EQ(changes.back(), (TPaths{"d.bmp", "c.gif"}));
    EXPECT_EQ(f.Playback.Order().State().ChangeIndex, wide.ChangeIndex);
    EXPECT_EQ(f.Playback.TallOrder().State().History, tall.History);

    // A third monitor, below the wide one: it shows the first monitor's picture and is marked.
    layout = TMonitorLayout({{"tall", {1920, 0, 3000, 1920}, false},
                             {"wide", {0, 0, 1920, 1080}, true},
                             {"low", {0, 1080, 1920, 2160}, false}});
    f.Playback.Reapply();
    f.Settle();
    EXPECT_EQ(changes.back(), (TPaths{"d.bmp", "c.gif", "c.gif"}));
    EXPECT_EQ(f.Playback.MonitorEntries(), (std::vector<std::int32_t>{2, 2, 3}));
    layout = TMonitorLayout({{"tall", {1920, 0, 3000, 1920}, false}, {"wide", {0, 0, 1920, 1080}, true}});
    f.Playback.Reapply();
    f.Settle();

    f.Playback.aPreviousExecute();
    f.Settle();
    EXPECT_EQ(changes.back(), (TPaths{"b.png", "a.jpg"}));
    f.Entries.erase(f.Entries.begin());
    f.Playback.Removed(0);
    EXPECT_EQ(f.Playback.MonitorEntries(), (std::vector<std::int32_t>{-1, 0}));

    layout = TMonitorLayout(TPoint{1920, 1080});
    f.Playback.aNextExecute();
    f.Settle();
    EXPECT_EQ(changes.size(), 6u);
    EXPECT_EQ(f.Shown.size(), 1u);
    EXPECT_TRUE(f.Playback.MonitorEntries().empty());
}

#ifndef _WIN32
// Exit while the desktop's wallpaper command hangs: the command is ended, so the playback's end,
// which waits for the change, comes at once, and the command is gone by then.
TEST(TPlayback, EndingEndsTheDesktopToolAChangeWaitsFor)
{
    QTemporaryDir folder;
    const std::string pidFile = folder.filePath(QStringLiteral("tool.pid")).toStdString();
    const std::string tool = folder.filePath(QStringLiteral("hung-tool")).toStdString();
    std::ofstream(tool) << "#!/bin/sh\necho $$ > '" << pidFile << ".new' && mv '" << pidFile << ".new' '"
                        << pidFile << "'\nexec sleep 100000\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    TSettings settings;
    settings.TempSaveDir = folder.path().toStdString();
    const std::vector<std::string> entries{folder.filePath(QStringLiteral("a.bmp")).toStdString()};
    auto playback = std::make_unique<TPlayback>(
        settings,
        TPlayback::TPlaylist{[&] { return static_cast<std::int32_t>(entries.size()); },
                             [&](std::int32_t i) { return entries.at(static_cast<std::size_t>(i)); }},
        [&tool](const std::string& path) -> std::function<void()> {
            return [tool, path] {
                TPcmanfmApplier applier("Test", tool, "stretch", "test",
                                        [] { return std::optional<std::string>("test"); });
                applier.Apply(TWallpaper::SingleFile(path, {}));
            };
        },
        [] {
            return std::vector<TPoint>{{16, 16}};
        },
        FolderFreeSpace);
    playback->aPlayExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(pidFile); }, 60000));
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(playback->Changing());

    playback.reset();
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}
#endif
