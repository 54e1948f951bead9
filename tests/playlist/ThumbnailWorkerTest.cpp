#include "playlist/ThumbnailWorker.h"
#include "graphics/TDecodeBudget.h"
#include "playlist/TDocumentState.h"
#include "playlist/TPlaylist.h"
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"
#include "utils/TWorkerPool.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <sys/types.h>

using namespace Qt::StringLiterals;

// The decoder workers are this test executable started again (its main() serves as one), with
// faults planted by name: "decoder-aborts" aborts, "decoder-spins" loops until it is ended.
namespace {

const QString Stopped = u"The picture could not be decoded: the decoder stopped"_s;

QString Refusal(const QString& path, const QString& reason)
{
    return u"Invalid Image: \r"_s + path + u'\r' + reason;
}

// The workers this process has now, ended ones not yet reaped included.
int Children()
{
    int count = 0;
    for (const QString& task : QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QFile file(u"/proc/self/task/"_s + task + u"/children"_s);
        if (file.open(QIODevice::ReadOnly))
            count +=
                static_cast<int>(QString::fromLatin1(file.readAll()).split(u' ', Qt::SkipEmptyParts).size());
    }
    return count;
}

struct ThumbnailWorkerTest : TMainFormFixture
{
    QStringList Pictures(const QString& stem, int count)
    {
        QStringList paths;
        for (int k = 0; k < count; ++k)
            paths << SavePicture(stem + QString::number(k) + u".png"_s, QSize(30 + k, 20), Qt::darkCyan);
        return paths;
    }
};

} // namespace

// A decoder that aborts, and one that refuses a damaged file, end only their own files: the
// others come in, in order, and each refusal says why.
TEST_F(ThumbnailWorkerTest, DecoderFaultEndsOnlyItsFile)
{
    TDocumentState document;
    TWorkerPool pool;
    TPlaylist playlist(document, WorkerReader(pool));
    QStringList refused;
    QObject::connect(&playlist, &TPlaylist::Refused, &playlist,
                     [&](const QString& text) { refused << text; });
    const QStringList good = Pictures(u"good"_s, 4);
    const QString aborts = SavePicture(u"decoder-aborts.png"_s, QSize(8, 8), Qt::red);
    const QString damaged = Dir.filePath(u"damaged.png"_s);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n and nothing after");
    }
    playlist.AddImages({good[0].toStdString(), aborts.toStdString(), good[1].toStdString(),
                        damaged.toStdString(), good[2].toStdString(), good[3].toStdString()});
    WaitForIntake(playlist);
    EXPECT_EQ(playlist.Model().DisplayPaths(), good);
    for (int k = 0; k < good.size(); ++k)
        EXPECT_EQ(playlist.Model().Info(k).ImageSize.X, 30 + k);
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0], Refusal(aborts, Stopped));
    EXPECT_TRUE(refused[1].startsWith(u"Invalid Image: \r"_s + damaged + u'\r')) << refused[1].toStdString();
    EXPECT_NE(refused[1], Refusal(damaged, Stopped));
}

// A decoder caught in a loop is ended by its CPU-time limit, never by the clock: its file is
// refused and the next file gets a fresh worker.
TEST_F(ThumbnailWorkerTest, RunawayDecoderIsEndedByItsCpuTimeLimit)
{
    TDocumentState document;
    TWorkerPool pool;
    TPlaylist playlist(document, WorkerReader(pool, 1));
    QStringList refused;
    QObject::connect(&playlist, &TPlaylist::Refused, &playlist,
                     [&](const QString& text) { refused << text; });
    const QString spins = SavePicture(u"decoder-spins.png"_s, QSize(8, 8), Qt::red);
    const QStringList good = Pictures(u"after"_s, 1);
    playlist.AddImages({spins.toStdString(), good[0].toStdString()});
    WaitForIntake(playlist);
    EXPECT_EQ(playlist.Model().DisplayPaths(), good);
    EXPECT_EQ(refused, QStringList{Refusal(spins, Stopped)});
}

// The kill test: a decoder worker ended by a real signal in the middle of an intake of the main
// window. Its file is refused, the rest of the list comes in, the window goes on answering, and
// no worker stays once the intake is done.
TEST_F(ThumbnailWorkerTest, KilledWorkerRefusesItsFileAndTheRestComesIn)
{
    Form->show();
    const QStringList before = Pictures(u"before"_s, 6), after = Pictures(u"after"_s, 6);
    const QString spins = SavePicture(u"decoder-spins.png"_s, QSize(8, 8), Qt::red);
    Dialogs.OpenFilesAnswers.push_back(before + QStringList{spins} + after);
    Child<QAction>(*Form, "aAddFiles")->trigger();
    ASSERT_TRUE(Form->Playlist().Intake().Running());
    const std::string pidFile = (spins + u".pid"_s).toStdString();
    pid_t pid = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::ifstream(pidFile) >> pid && pid > 0; }, 60000));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), before + after);
    EXPECT_EQ(Dialogs.MessageTexts(), QStringList{Refusal(spins, Stopped)});
    EXPECT_EQ(Children(), 0);

    // The window answers: its commands work, and the next intake has workers again.
    EXPECT_TRUE(Child<QAction>(*Form, "aAddFiles")->isEnabled());
    Dialogs.OpenFilesAnswers.push_back(Pictures(u"more"_s, 2));
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().Count(), before.size() + after.size() + 2);
    EXPECT_EQ(Dialogs.MessageTexts().size(), 1);
}

// Workers decode within the program's one budget: what a worker holds is held in the program on
// its behalf, and comes back when the worker is ended without giving it back.
TEST_F(ThumbnailWorkerTest, WorkersHoldTheProgramsBudgetAndAKilledOneGivesItBack)
{
    TDocumentState document;
    TWorkerPool pool;
    TPlaylist playlist(document, WorkerReader(pool));
    const QString holds = SavePicture(u"decoder-holds-budget.png"_s, QSize(8, 8), Qt::red);
    const std::int64_t before = TDecodeBudget::Shared().InUse();
    playlist.AddImages({holds.toStdString()});
    pid_t pid = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::ifstream((holds + u".pid"_s).toStdString()) >> pid && pid > 0; }, 60000));
    EXPECT_EQ(TDecodeBudget::Shared().InUse(), before + (std::int64_t{64} << 20));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    WaitForIntake(playlist);
    EXPECT_EQ(playlist.Model().Count(), 0);
    EXPECT_EQ(TDecodeBudget::Shared().InUse(), before);
}
