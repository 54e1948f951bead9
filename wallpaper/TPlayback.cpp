/*
 * Runs the wallpaper changes, by timer or by command, one at a time. RequestChange picks the
 * entries without moving the play orders and builds the work, StartWork runs it on a worker
 * thread, and ChangeDone, back on the object's own thread, moves the orders on success or reports
 * the failure, then serves what was queued meanwhile. Reapply and ShowSaved take the same path
 * with FAgain set, which leaves the orders where they are. FChanging is set from StartWork to
 * ChangeDone, and requests arriving in between are queued or dropped.
 */
#include "wallpaper/TPlayback.h"

#include "settings/FileLocations.h"
#include "ui/ErrorReport.h"
#include "utils/BitmapFileSize.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"
#include "wallpaper/desktop/DesktopTools.h"

#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {
constexpr char ProbeLine[] =
    "Test file to test whether the progam is allowed to write to this directory or not.\r\n";
static_assert(sizeof ProbeLine - 1 == 84);
} // namespace

TPlayback::TPlayback(const TSettings& settings, TPlaylist playlist, TChange changeWallpaper,
                     TFileSizes fileSizes, TFreeSpace freeSpace, QObject* parent)
    : QObject(parent), ttChange(new QTimer(this)), FSettings(settings), FPlaylist(std::move(playlist)),
      FChangeWallpaper(std::move(changeWallpaper)), FFileSizes(std::move(fileSizes)),
      FFreeSpace(std::move(freeSpace))
{
    ttChange->setInterval(300000);
    FResume = new QTimer(this);
    FResume->setSingleShot(true);
    FResume->setTimerType(Qt::PreciseTimer);
    connect(ttChange, &QTimer::timeout, this, [this] {
        // While the rest of a carried-over countdown runs, that one makes the change (a coarse
        // timer may end a little early).
        if (!FResume->isActive())
            Guarded([this] { ttChangeTimer(); });
    });
    connect(FResume, &QTimer::timeout, this, [this] {
        Guarded([this] {
            ttChange->start(); // a full interval from this change on
            ttChangeTimer();
        });
    });
    FChangeThread.setMaxThreadCount(1);
    // The watcher delivers its signal on the thread it lives on, so the state ChangeDone touches
    // is not shared with the worker.
    connect(&FChangeWatcher, &QFutureWatcherBase::finished, this,
            [this] { ChangeDone(FChangeWatcher.result()); });
}

TPlayback::~TPlayback()
{
    // A change waiting for a hung desktop tool would hold the program's end for as long.
    EndDesktopTools();
    FChangeThread.waitForDone();
}

bool TPlayback::Running() const
{
    // After Play this stays false until the first change has succeeded, because ChangeDone starts
    // the timer; Resume starts it at once.
    return ttChange->isActive();
}

bool TPlayback::CheckTempFolder()
{
    if (CanWriteTempFile())
        return true;
    emit Warning(
        tr("Wallpaper changer is not allowed to access the directory \"%1\". Choose another folder by "
           "clicking CONTROL | SETTINGS")
            .arg(QString::fromStdString(GetTempSaveDir(FSettings))));
    emit StateChanged();
    return false;
}

void TPlayback::aPlayExecute()
{
    if (CheckTempFolder())
        RequestChange(true);
}

void TPlayback::aNextExecute()
{
    if (CheckTempFolder())
        RequestChange(false, false, true);
}

void TPlayback::aPreviousExecute()
{
    // Asked in this order, so that with nothing to go back to no warning about the folder appears.
    if (CanGoBack() && CheckTempFolder())
        RequestChange(false, true, true);
}

bool TPlayback::CanGoBack()
{
    const std::int32_t count = FPlaylist.Count();
    const TMonitorLayout layout = EachMonitorLayout(count);
    if (layout.Monitors().empty())
        return FOrder.Previous(count) >= 0;
    // Tried on copies, since BackEachMonitor moves the orders it is given.
    TPlayOrder wide = FOrder, tall = FTallOrder;
    return !BackEachMonitor(wide, tall, MonitorShapes(layout), count, FShown).empty();
}

void TPlayback::SetShuffle(bool shuffle)
{
    FOrder.SetShuffle(shuffle);
    FTallOrder.SetShuffle(shuffle);
    emit PositionChanged();
}

void TPlayback::SetEachMonitor(bool eachMonitor)
{
    FEachMonitor = eachMonitor;
    emit PositionChanged();
}

TMonitorLayout TPlayback::EachMonitorLayout(std::int32_t count) const
{
    // An empty layout stands for one picture for the whole desktop, and the callers branch on it.
    // A single monitor gives one too, as does an empty playlist.
    if (!FEachMonitor || !FDesktop.Monitors || !FDesktop.ShapeOf || !FDesktop.Change || count <= 0)
        return {};
    TMonitorLayout layout = FDesktop.Monitors();
    return layout.Monitors().size() > 1 ? layout : TMonitorLayout();
}

std::vector<std::string> TPlayback::PathsFor(const TMonitorLayout& layout,
                                             const std::vector<std::int32_t>& entries) const
{
    // The entries come left to right, the paths go out by monitor index. With the order 1 0 and
    // the entries 7 3, the path of 7 lands at index 1 and that of 3 at index 0.
    const std::vector<std::size_t> order = MonitorsLeftToRight(layout);
    std::vector<std::string> paths(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        paths[order[k]] = FPlaylist.PathAt(entries[k]);
    return paths;
}

void TPlayback::RestoreEachMonitor(bool eachMonitor, TPlayOrder::TState tall, std::vector<std::int32_t> shown,
                                   std::int32_t count)
{
    FEachMonitor = eachMonitor;
    // The shuffle mode is taken from FOrder, whatever the stored state says, so FOrder has to be
    // restored before this call.
    tall.Shuffle = FOrder.Shuffle();
    FTallOrder.Restore(std::move(tall), count);
    for (std::int32_t& e : shown)
        e = e >= 0 && e < count ? e : -1;
    FShown = std::move(shown);
}

void TPlayback::Inserted(std::int32_t index, std::int32_t count)
{
    FOrder.Inserted(index, count);
    FTallOrder.Inserted(index, count);
    // FChangingEntries is shifted as well, because the list may grow while a change runs and
    // ChangeDone copies these entries to FShown. A -1 lies below the inserted rows and stays.
    for (auto* entries : {&FShown, &FChangingEntries})
        for (std::int32_t& e : *entries)
            if (e >= index)
                e += count;
}

void TPlayback::Removed(std::int32_t index)
{
    FOrder.Removed(index);
    FTallOrder.Removed(index);
    // A monitor whose picture has left the list keeps it on the desktop, unmarked.
    for (auto* entries : {&FShown, &FChangingEntries})
        for (std::int32_t& e : *entries)
            e = e == index ? -1 : e > index ? e - 1 : e;
}

void TPlayback::Cleared()
{
    FOrder.Cleared();
    FTallOrder.Cleared();
    FShown.clear();
    FChangingEntries.clear();
}

void TPlayback::Reapply()
{
    if (FChanging)
    {
        // ChangeDone calls this again when the running change has ended.
        FAgainQueued = true;
        return;
    }
    const std::int32_t count = FPlaylist.Count();
    const TMonitorLayout layout = EachMonitorLayout(count);
    std::vector<std::int32_t> shown = FShown;
    std::erase(shown, -1);
    // On one monitor the leftmost one's picture stays.
    const std::int32_t current = shown.empty() ? FOrder.Current() : shown.front();
    std::function<void()> work;
    try
    {
        // Left empty, this tells ChangeDone to leave FShown as it is.
        FChangingEntries.clear();
        if (!layout.Monitors().empty() && current >= 0)
        {
            std::vector<std::int32_t> entries = ShownFor(layout);
            work = FDesktop.Change(layout, PathsFor(layout, entries));
            FChangingEntries = std::move(entries);
            FChangingNames = MonitorNames(layout);
        }
        else if (current >= 0 && current < count)
        {
            work = FChangeWallpaper(FPlaylist.PathAt(current));
            // The monitor left of a picture of its own is marked with it.
            if (!FShown.empty())
            {
                FChangingEntries = {current};
                FChangingNames.clear();
            }
        }
    }
    catch (const std::exception& e)
    {
        qWarning("The wallpaper was not shown again: %s", e.what());
    }
    // There is no work when nothing has been shown yet or when building it failed.
    if (!work)
        return;
    FAgain = true;
    StartWork(std::move(work));
}

std::vector<std::int32_t> TPlayback::ShownFor(const TMonitorLayout& layout) const
{
    std::vector<std::int32_t> shown = FShown;
    std::erase(shown, -1);
    // Keeps the list from being empty for the fallback below; Reapply has made sure that this
    // entry is not -1.
    if (shown.empty())
        shown.push_back(FOrder.Current());
    const std::vector<std::string> names = MonitorNames(layout);
    const std::vector<TShape> shapes = MonitorShapes(layout);
    std::vector<std::int32_t> entries;
    for (std::size_t k = 0; k < names.size(); ++k)
    {
        // By name where the last change knew the names, else by place.
        const auto own = std::find(FShownOn.begin(), FShownOn.end(), names[k]);
        // An unknown name gives the length of FShownOn, which the test below turns away. Say 4 was
        // shown on L and 9 on R, and the monitors are now R and N: R is found at 1 and keeps 9,
        // while N gets the first of 4 and 9 that fits its shape, or 4 if neither does.
        const std::size_t at = FShownOn.empty() ? k : static_cast<std::size_t>(own - FShownOn.begin());
        if (at < FShown.size() && FShown[at] >= 0)
        {
            entries.push_back(FShown[at]);
            continue;
        }
        const auto fitting = std::find_if(shown.begin(), shown.end(), [&](std::int32_t e) {
            return FDesktop.ShapeOf && PictureFits(FDesktop.ShapeOf(e), shapes[k]);
        });
        entries.push_back(fitting != shown.end() ? *fitting : shown.front());
    }
    return entries;
}

void TPlayback::ShowSaved()
{
    // Unlike Reapply, a call during a change is dropped and not queued.
    if (FChanging || !FDesktop.ShowSaved)
        return;
    FChangingEntries.clear();
    FAgain = true;
    StartWork(FDesktop.ShowSaved());
}

void TPlayback::Resume(std::int64_t remainingMs)
{
    // Runs beside FResume so that Running holds during the rest of the countdown; its own timeouts
    // are ignored until FResume has ended and started it afresh.
    ttChange->start();
    // The rest is held between 0 and one interval: with 300000 ms set, a stored 900000 becomes
    // 300000 and a negative value fires at once.
    FResume->start(static_cast<int>(std::clamp<std::int64_t>(remainingMs, 0, ttChange->interval())));
    emit StateChanged();
}

std::int64_t TPlayback::RemainingTime() const
{
    // Asked first, because ttChange is active too but counts a full interval that will not be
    // used.
    if (FResume->isActive())
        return FResume->remainingTime();
    return ttChange->isActive() ? ttChange->remainingTime() : -1;
}

void TPlayback::aPauseExecute()
{
    ttChange->stop();
    FResume->stop();
    // A change already running still ends normally and moves the orders, but it no longer starts
    // the timer or a queued change.
    FStartTimerAfter = FQueued = FQueuedStartsTimer = false;
    emit StateChanged();
}

void TPlayback::aStopExecute()
{
    ttChange->stop();
    FResume->stop();
    FOrder.Restart();
    FTallOrder.Restart();
    // Tells ChangeDone not to move the orders just restarted, which would put the walk past its
    // beginning.
    FStoppedMeanwhile = FChanging;
    FStartTimerAfter = FQueued = FQueuedStartsTimer = false;
    emit StateChanged();
    emit PositionChanged();
}

void TPlayback::ttChangeTimer()
{
    RequestChange(false);
}

void TPlayback::RequestChange(bool startTimer, bool back, bool restartCountdown)
{
    if (FChanging)
    {
        // Next and Previous while a change runs are dropped: the picture they meant is not known
        // before it ends.
        if (back || restartCountdown)
            return;
        // Any number of requests become one queued change, and the timer is started after it if
        // one of them asked for that.
        FQueued = true;
        FQueuedStartsTimer = FQueuedStartsTimer || startTimer;
        return;
    }
    const std::int32_t count = FPlaylist.Count();
    const TMonitorLayout layout = EachMonitorLayout(count);
    FChangingShapes = MonitorShapes(layout);
    FChangingNames = MonitorNames(layout);
    FChangingEntries.clear();
    std::int32_t entry = -1;
    if (!layout.Monitors().empty())
    {
        // Planned on copies: the orders move only once the change has succeeded.
        TPlayOrder wide = FOrder, tall = FTallOrder;
        FChangingEntries = back ? BackEachMonitor(wide, tall, FChangingShapes, count, FShown)
                                : AdvanceEachMonitor(wide, tall, FChangingShapes, count, FDesktop.ShapeOf);
        if (FChangingEntries.empty())
            return;
    }
    else
    {
        // Upcoming may draw a new round here, but the position moves on in ChangeDone, so a failed
        // change offers the same entry again.
        entry = back ? FOrder.Previous(count) : FOrder.Upcoming(count);
        if (back && entry < 0)
            return;
    }
    FChangingEntry = entry;
    FGoingBack = back;
    FAgain = false;
    FRestartCountdown = restartCountdown;
    FStartTimerAfter = startTimer;
    FStoppedMeanwhile = false;
    if (entry < 0 && FChangingEntries.empty())
    {
        // An empty list counts as a success without a picture: the walk still moves on and Play
        // still starts the timer.
        ChangeDone({});
        return;
    }
    std::function<void()> work;
    try
    {
        work = FChangingEntries.empty() ? FChangeWallpaper(FPlaylist.PathAt(entry))
                                        : FDesktop.Change(layout, PathsFor(layout, FChangingEntries));
    }
    catch (...)
    {
        // An error while building the work is reported the same way as one from the worker.
        ChangeDone(std::current_exception());
        return;
    }
    StartWork(std::move(work));
}

void TPlayback::StartWork(std::function<void()> work)
{
    FChanging = true;
    // The exception travels as the task's result, so ChangeDone gets success and failure through
    // one value.
    FChangeWatcher.setFuture(QtConcurrent::run(&FChangeThread, [work = std::move(work)] {
        try
        {
            work();
            return std::exception_ptr();
        }
        catch (...)
        {
            return std::current_exception();
        }
    }));
}

void TPlayback::ChangeDone(const std::exception_ptr& error)
{
    FChanging = false;
    // Cleared as it is read, so the next change is not taken for a repeat.
    if (std::exchange(FAgain, false))
    {
        // The same pictures again: nothing moves, and no one is asked about a failure.
        FApplied = FApplied || !error;
        if (error)
            qWarning("The wallpaper was not shown again: %s", ErrorMessage(error).toLocal8Bit().constData());
        else if (!FChangingEntries.empty())
        {
            // The monitors now: those that came since show the pictures they were given.
            FShown = std::exchange(FChangingEntries, {});
            FShownOn = FChangingNames;
            emit PositionChanged();
        }
        emit ChangeFinished();
        // The queued repeat goes first; FQueued stays set and is served when the work of that
        // repeat ends.
        if (std::exchange(FAgainQueued, false))
            Reapply();
        else if (std::exchange(FQueued, false))
            RequestChange(std::exchange(FQueuedStartsTimer, false));
        return;
    }
    const bool startTimer = std::exchange(FStartTimerAfter, false);
    if (!error)
    {
        FApplied = FApplied || FChangingEntry >= 0 || !FChangingEntries.empty();
        if (!FStoppedMeanwhile)
        {
            if (!FChangingEntries.empty())
            {
                // The same steps as the plan, now on the orders themselves.
                const std::int32_t count = FPlaylist.Count();
                // Run on the live orders, because keeping the planned copies would lose an
                // insertion, a removal or a shuffle switch made meanwhile. The copies included the
                // random generator, so with orders, list and shapes untouched a new round comes
                // out the same as planned.
                if (FGoingBack)
                    BackEachMonitor(FOrder, FTallOrder, FChangingShapes, count, FShown);
                else
                    AdvanceEachMonitor(FOrder, FTallOrder, FChangingShapes, count, FDesktop.ShapeOf);
                FShown = FChangingEntries;
                FShownOn = FChangingNames;
            }
            else
            {
                if (FGoingBack)
                    FOrder.WentBack();
                else
                    FOrder.Advance(FChangingEntry);
                // Empty means one picture for the whole desktop, for which Reapply falls back on
                // FOrder.Current.
                FShown.clear();
            }
            emit PositionChanged();
        }
        if (std::exchange(FRestartCountdown, false) && ttChange->isActive())
        {
            // A carried-over rest would otherwise fire soon after Next or Previous, before the new
            // interval is through.
            FResume->stop();
            ttChange->start();
        }
        // Enabling a running timer must not restart its countdown.
        if (startTimer && !ttChange->isActive())
            ttChange->start();
        if (startTimer)
            emit StateChanged();
    }
    // A failed change keeps the index, so a change queued behind it would fail the same way.
    const bool again = std::exchange(FQueued, false) && !error;
    // Both queue flags are cleared after an error too, so a wish to start the timer does not carry
    // over to a later change.
    const bool againStartsTimer = std::exchange(FQueuedStartsTimer, false);
    emit ChangeFinished();
    if (error)
        emit Failed(ErrorMessage(error));
    // A queued repeat waits behind the next change, but a failure does not cancel it.
    if (again)
        RequestChange(againStartsTimer);
    else if (std::exchange(FAgainQueued, false))
        Reapply();
}

void TPlayback::Guarded(const std::function<void()>& work)
{
    // The timers call through here, so an error shows up as the Failed signal.
    if (const std::optional<QString> error = GuardedError(work))
        emit Failed(*error);
}

std::string TPlayback::GetTempSaveDir(const TSettings& settings)
{
    if (!settings.TempSaveDir.empty())
        return settings.TempSaveDir;
    const std::string folder = WallpaperFolder(settings);
    // The root folder keeps its separator.
    return folder.size() > 1 ? SetTrailingBackslash(folder, false) : folder;
}

bool TPlayback::CanWriteTempFile() const
{
    try
    {
        const std::string executable = ExecutablePath();
        const std::string folder = WallpaperFolder(FSettings);
        // The program's file name is what follows its folder in the path: /opt/app/prog with the
        // folder /opt/app/ and the target /tmp/w/ gives /tmp/w/prog_TestFile_0 for the first try.
        const std::string base = folder + executable.substr(ProgramFolder().size()) + "_TestFile_";
        // A fresh name each time: the probe never opens a file or link already there.
        for (unsigned n = 0;; ++n)
        {
            const TProbe probe =
                WriteProbeFile(base + std::to_string(n), std::string_view(ProbeLine, sizeof ProbeLine - 1));
            // Any result besides Failed and Written leads to the next number.
            if (probe == TProbe::Failed)
                return false;
            if (probe == TProbe::Written)
                break;
        }
        // The sizes are added up, so the folder needs room for all the bitmaps together and not
        // just the largest.
        std::int64_t need = 0;
        for (const TPoint size : FFileSizes())
            need += BitmapFileSize(size, false);
        return FFreeSpace(folder) >= need;
    }
    catch (...)
    {
        // An error while finding the paths, sizes or free space counts as a folder that cannot be
        // written, and the caller shows its warning.
        return false;
    }
}
