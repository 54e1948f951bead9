#include "playlist/TImageIntake.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

TIntakeResult Record(int width)
{
    TItemInfo info;
    info.ImageSize = {width, 1};
    return {info, false, {}};
}

} // namespace

// Stop drops what is queued and does not wait for a job under way: Ended(false) comes at once,
// while the job still runs, and what that job returns later is dropped.
TEST(ImageIntake, StopDoesNotWaitForStartedJobs)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started{0}, abandoned{0};
    TImageIntake intake([&abandoned] { ++abandoned; });
    intake.SetWorkers(1);
    std::vector<int> ready, ended;
    QObject::connect(&intake, &TImageIntake::EntryReady, &intake,
                     [&](int k, const std::string&, const TIntakeResult&) { ready.push_back(k); });
    QObject::connect(&intake, &TImageIntake::Ended, &intake,
                     [&](bool completed) { ended.push_back(completed); });
    intake.Start(
        [&](const std::string&) {
            ++started;
            released.wait();
            return Record(1);
        },
        {"a", "b", "c"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return started == 1; }));
    intake.Stop();
    EXPECT_FALSE(intake.Running());
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(abandoned, 1);
    release.set_value();
    // A new intake on the same pool: the old job's result never shows among its entries.
    intake.Start([](const std::string& path) { return Record(static_cast<int>(path.size())); }, {"dd"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !intake.Running(); }));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ready, std::vector<int>{0});
    EXPECT_EQ(ended, (std::vector<int>{0, 1}));
}

// A slot that runs a modal box (a nested event loop) while an entry is handed over: the later
// results wait for it and still come in list order, each once; known results need no job.
TEST(ImageIntake, EntriesComeInListOrderAlsoAcrossAModalBox)
{
    TImageIntake intake;
    std::vector<int> widths;
    int depth = 0, deepest = 0;
    std::atomic<int> jobs{0};
    QObject::connect(&intake, &TImageIntake::EntryReady, &intake,
                     [&](int, const std::string&, const TIntakeResult& result) {
                         deepest = std::max(deepest, ++depth);
                         widths.push_back(result.Info->ImageSize.X);
                         // The box stays open until every job has run and its result has come.
                         if (widths.size() == 2)
                         {
                             EXPECT_TRUE(QTest::qWaitFor([&] { return jobs == 34; }));
                             QCoreApplication::processEvents();
                         }
                         --depth;
                     });
    std::vector<std::string> paths;
    std::vector<std::optional<TIntakeResult>> known(40);
    for (int k = 0; k < 40; ++k)
    {
        paths.push_back(std::string(static_cast<std::size_t>(k + 1), 'x'));
        if (k % 7 == 3)
            known[static_cast<std::size_t>(k)] = Record(k + 1);
    }
    intake.Start(
        [&jobs](const std::string& path) {
            ++jobs;
            return Record(static_cast<int>(path.size()));
        },
        paths, known);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !intake.Running(); }));
    std::vector<int> expected;
    for (int k = 1; k <= 40; ++k)
        expected.push_back(k);
    EXPECT_EQ(widths, expected);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(jobs, 34);
}

// The loader hears that the intake is draining only from jobs that finish once every job has
// started: with two jobs at a time, from the last two of five, never from the first three.
TEST(ImageIntake, DrainedIsToldByTheJobsThatFinishAfterTheLastStarted)
{
    std::atomic<int> finished{0};
    std::vector<int> finishedWhenTold;
    std::mutex told;
    TImageIntake intake({}, [&] {
        const std::lock_guard lock(told);
        finishedWhenTold.push_back(finished);
    });
    intake.SetWorkers(2);
    intake.Start(
        [&](const std::string&) {
            ++finished;
            return Record(1);
        },
        {"a", "b", "c", "d", "e"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !intake.Running(); }));
    const std::lock_guard lock(told);
    ASSERT_FALSE(finishedWhenTold.empty());
    EXPECT_LE(finishedWhenTold.size(), 2u);
    for (const int count : finishedWhenTold)
        EXPECT_GE(count, 4);
}
