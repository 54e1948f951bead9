#include "playlist/ThumbnailWorker.h"
#include "graphics/TDecodeBudget.h"
#include "playlist/TDocumentState.h"
#include "playlist/TPlaylist.h"
#include "playlist/TThumbnailer.h"
#include "tests/graphics/MetafileFixtures.h"
#include "tests/support/ChildProcesses.h"
#ifndef _WIN32
#include "tests/support/ChildrenCpuSeconds.h" // Windows keeps no such account
#endif
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"
#include "utils/TWorkerPool.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// The decoder workers are this test executable started again (its main() serves as one), with
// faults planted by name: "decoder-aborts" aborts, "decoder-spins" loops until it is ended.
namespace {

const QString Stopped = u"The picture could not be decoded: the decoder stopped"_s;

QString Refusal(const QString& path, const QString& reason)
{
    return u"Invalid Image: \r"_s + path + u'\r' + reason;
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

// The program's own decoder executable, which links the decoding libraries alone, reads a picture
// of every kind as the program itself would: the same record, thumbnail and all.
TEST(ProgramsDecoder, ReadsEveryKindAsTheProgramWould)
{
    QStringList paths;
#ifdef _WIN32
    // GDI plays the metafiles here, and Wine's fails on the corpus's (the hand-made one below
    // plays); today's formats are Linux's.
    const auto kinds = {"jpeg", "png", "gif", "bmp", "ico"};
    const std::initializer_list<const char*> formats = {};
#else
    const auto kinds = {"jpeg", "png", "gif", "bmp", "ico", "wmf", "emf"};
    const auto formats = {"good.avif", "good.heic", "good.jxl", "good.svg", "good.tiff", "good.webp"};
#endif
    for (const char* kind : kinds)
    {
        QDirIterator files(QStringLiteral(ORVANE_CORPUS_DIR "/") + QLatin1String(kind) + u"/good"_s,
                           QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(files.hasNext()) << kind;
        paths << files.next();
    }
    for (const char* name : formats)
        paths << QStringLiteral(ORVANE_FORMATS_DIR "/") + QLatin1String(name);
    // A metafile's worker makes the toolkit's application, for its fonts, before it draws.
    QTemporaryDir dir;
    QFile metafile(dir.filePath(u"two-colours.wmf"_s));
    ASSERT_TRUE(metafile.open(QIODevice::WriteOnly));
    metafile.write(TwoColourWmf(0x0000FF, 0xFF0000));
    metafile.close();
    paths << metafile.fileName();
    TWorkerPool pool(ORVANE_DECODER);
    const TPlaylist::TReader reader = WorkerReader(pool);
    for (const QString& path : paths)
    {
        const TIntakeResult own = reader.Read(path.toStdString(), 96, 1);
        const TIntakeResult here = TThumbnailer::Read(path.toStdString(), 96, 1);
        ASSERT_TRUE(own.Info) << path.toStdString() << ": " << own.Error;
        ASSERT_TRUE(here.Info) << path.toStdString() << ": " << here.Error;
        EXPECT_EQ(own.Info->ImageSize, here.Info->ImageSize) << path.toStdString();
        EXPECT_EQ(own.Info->FileSize, here.Info->FileSize) << path.toStdString();
        EXPECT_EQ(own.Info->Thumbnail, here.Info->Thumbnail) << path.toStdString();
    }
}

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

// The kill test: a decoder worker ended from outside (a signal, on Windows TerminateProcess) in the middle of
// an intake of the main window. Its file is refused, the rest of the list comes in, the window goes on
// answering, and no worker stays once the intake is done.
TEST_F(ThumbnailWorkerTest, KilledWorkerRefusesItsFileAndTheRestComesIn)
{
    Form->show();
    const QStringList before = Pictures(u"before"_s, 6), after = Pictures(u"after"_s, 6);
    const QString spins = SavePicture(u"decoder-spins.png"_s, QSize(8, 8), Qt::red);
    Dialogs.OpenFilesAnswers.push_back(before + QStringList{spins} + after);
    Child<QAction>(*Form, "aAddFiles")->trigger();
    ASSERT_TRUE(Form->Playlist().Intake().Running());
    const std::string pidFile = (spins + u".pid"_s).toStdString();
    int pid = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::ifstream(pidFile) >> pid && pid > 0; }, 60000));
    ASSERT_TRUE(KillProcess(pid));
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), before + after);
    EXPECT_EQ(Dialogs.MessageTexts(), QStringList{Refusal(spins, Stopped)});
    EXPECT_TRUE(QTest::qWaitFor([] { return Children() == 0; }, 60000));

    // The window answers: its commands work, and the next intake has workers again.
    EXPECT_TRUE(Child<QAction>(*Form, "aAddFiles")->isEnabled());
    Dialogs.OpenFilesAnswers.push_back(Pictures(u"more"_s, 2));
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().Count(), before.size() + after.size() + 2);
    EXPECT_EQ(Dialogs.MessageTexts().size(), 1);
}

#ifndef _WIN32
// Workers are forked by a launcher, the one decoder started as a program, which lives only while
// they do. Killed from outside, it takes its workers along: their files are refused as stopped,
// and the next intake starts a launcher again.
TEST_F(ThumbnailWorkerTest, KilledLauncherEndsItsWorkersAndTheNextIntakeStartsAnother)
{
    Form->show();
    const QString spins = SavePicture(u"decoder-spins.png"_s, QSize(8, 8), Qt::red);
    Dialogs.OpenFilesAnswers.push_back({spins});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    int pid = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::ifstream((spins + u".pid"_s).toStdString()) >> pid && pid > 0; }, 60000));
    // The fourth field of a process's stat: its parent. The worker's is the launcher, the
    // program's child.
    const auto parent = [](int process) {
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        std::string skip;
        int id = 0;
        stat >> skip >> skip >> skip >> id;
        return id;
    };
    const int launcher = parent(pid);
    EXPECT_NE(launcher, static_cast<int>(::getpid()));
    EXPECT_EQ(parent(launcher), static_cast<int>(::getpid()));
    ASSERT_TRUE(KillProcess(launcher));
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Dialogs.MessageTexts(), QStringList{Refusal(spins, Stopped)});
    // Gone, or ended and left to whichever process reaps orphans.
    const auto ended = [pid] {
        std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
        std::string field, state;
        return !(status >> field >> field >> state) || state == "Z";
    };
    EXPECT_TRUE(QTest::qWaitFor(ended, 60000));

    const QStringList more = Pictures(u"more"_s, 3);
    Dialogs.OpenFilesAnswers.push_back(more);
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), more);
    EXPECT_TRUE(QTest::qWaitFor([] { return Children() == 0; }, 60000));
}
#endif

// Exit while an intake and a change each wait for a decoder caught in a loop: both workers are
// ended at once, well before their CPU-time limits would end them, and none is left behind.
TEST_F(ThumbnailWorkerTest, ExitEndsTheWorkersOfAnIntakeAndAChangeAtOnce)
{
    Form->show();
    const QString changeSpins = SavePicture(u"decoder-spins-when-asked.png"_s, QSize(8, 8), Qt::red);
    Dialogs.OpenFilesAnswers.push_back({changeSpins});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    ASSERT_EQ(Form->Playlist().Model().Count(), 1);
    std::ofstream(changeSpins.toStdString() + ".spin") << "spin\n";
#ifndef _WIN32
    const double before = ChildrenCpuSeconds();
#endif
    Child<QAction>(*Form, "aPlay")->trigger();
    const QString intakeSpins = SavePicture(u"decoder-spins.png"_s, QSize(8, 8), Qt::red);
    Dialogs.OpenFilesAnswers.push_back({intakeSpins});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    std::vector<int> pids;
    for (const QString& spins : {changeSpins, intakeSpins})
    {
        int pid = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::ifstream((spins + u".pid"_s).toStdString()) >> pid && pid > 0; }, 60000));
        pids.push_back(pid);
    }
    Form.reset();
    for (const int pid : pids)
        EXPECT_TRUE(ProcessEnded(pid)) << pid;
#ifndef _WIN32
    EXPECT_LT(ChildrenCpuSeconds() - before, ThumbnailCpuSeconds / 2.0);
#endif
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
    int pid = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::ifstream((holds + u".pid"_s).toStdString()) >> pid && pid > 0; }, 60000));
    EXPECT_EQ(TDecodeBudget::Shared().InUse(), before + (std::int64_t{64} << 20));
    ASSERT_TRUE(KillProcess(pid));
    WaitForIntake(playlist);
    EXPECT_EQ(playlist.Model().Count(), 0);
    EXPECT_EQ(TDecodeBudget::Shared().InUse(), before);
    // One gone wrong that asks for the whole budget again while holding it is answered at once
    // (the bytes it would wait for are its own request's); its picture comes in.
    playlist.AddImages({SavePicture(u"decoder-reserves-twice.png"_s, QSize(8, 8), Qt::red).toStdString()});
    WaitForIntake(playlist);
    EXPECT_EQ(playlist.Model().Count(), 1);
    EXPECT_EQ(TDecodeBudget::Shared().InUse(), before);
}

// What a worker taken over by a hostile picture could answer: every answer that is not whole is
// refused as such, none is read past its end (the format out of range was the fuzzer's find).
TEST(ThumbnailAnswer, AnswersNotWholeAreRefused)
{
    const auto bytes = [](std::initializer_list<int> values) {
        std::string text;
        for (const int v : values)
            text.push_back(static_cast<char>(v));
        return text;
    };
    // The record before the picture: a thumbnail follows, no error, 640x480, 12345 bytes, at 0,10.
    const std::string record = bytes(
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 2, 0, 0, 0xE0, 1, 0, 0, 0x39, 0x30, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0});
    const auto picture = [](std::int32_t w, std::int32_t h, std::int32_t format) {
        std::string text(reinterpret_cast<const char*>(&w), 4);
        text.append(reinterpret_cast<const char*>(&h), 4).append(reinterpret_cast<const char*>(&format), 4);
        const double ratio = 1.0;
        return text.append(reinterpret_cast<const char*>(&ratio), 8);
    };
    const std::string whole = record + picture(2, 2, QImage::Format_RGB888) + std::string(12, '\x7f');
    const TIntakeResult good = ReadThumbnailAnswer(whole);
    ASSERT_TRUE(good.Info);
    EXPECT_EQ(good.Info->Thumbnail.size(), QSize(2, 2));
    EXPECT_EQ(good.Info->ImageSize.X, 640);
    for (const std::string& bad :
         {whole.substr(0, whole.size() - 1), whole + "x", std::string(),
          record + picture(2, 2, 0x7FFF) + std::string(12, '\x7f'),
          record + picture(100000, 2, QImage::Format_RGB888), record + picture(-2, 2, QImage::Format_RGB888),
          bytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})
        EXPECT_THROW((void)ReadThumbnailAnswer(bad), std::runtime_error) << bad.size();
}
