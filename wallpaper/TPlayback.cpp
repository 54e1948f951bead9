#include "wallpaper/TPlayback.h"

#include "settings/FileLocations.h"
#include "ui/ErrorReport.h"
#include "utils/BitmapFileSize.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"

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
    connect(&FChangeWatcher, &QFutureWatcherBase::finished, this,
            [this] { ChangeDone(FChangeWatcher.result()); });
}

TPlayback::~TPlayback()
{
    FChangeThread.waitForDone();
}

bool TPlayback::Running() const
{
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
    if (FOrder.Previous(FPlaylist.Count()) >= 0 && CheckTempFolder())
        RequestChange(false, true, true);
}

void TPlayback::SetShuffle(bool shuffle)
{
    FOrder.SetShuffle(shuffle);
    emit PositionChanged();
}

void TPlayback::Resume(std::int64_t remainingMs)
{
    ttChange->start();
    FResume->start(static_cast<int>(std::clamp<std::int64_t>(remainingMs, 0, ttChange->interval())));
    emit StateChanged();
}

std::int64_t TPlayback::RemainingTime() const
{
    if (FResume->isActive())
        return FResume->remainingTime();
    return ttChange->isActive() ? ttChange->remainingTime() : -1;
}

void TPlayback::aPauseExecute()
{
    ttChange->stop();
    FResume->stop();
    FStartTimerAfter = FQueued = FQueuedStartsTimer = false;
    emit StateChanged();
}

void TPlayback::aStopExecute()
{
    ttChange->stop();
    FResume->stop();
    FOrder.Restart();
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
        FQueued = true;
        FQueuedStartsTimer = FQueuedStartsTimer || startTimer;
        return;
    }
    const std::int32_t count = FPlaylist.Count();
    const std::int32_t entry = back ? FOrder.Previous(count) : FOrder.Upcoming(count);
    if (back && entry < 0)
        return;
    FChangingEntry = entry;
    FGoingBack = back;
    FRestartCountdown = restartCountdown;
    FStartTimerAfter = startTimer;
    FStoppedMeanwhile = false;
    if (entry < 0)
    {
        ChangeDone({});
        return;
    }
    std::function<void()> work;
    try
    {
        work = FChangeWallpaper(FPlaylist.PathAt(entry));
    }
    catch (...)
    {
        ChangeDone(std::current_exception());
        return;
    }
    FChanging = true;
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
    const bool startTimer = std::exchange(FStartTimerAfter, false);
    if (!error)
    {
        if (!FStoppedMeanwhile)
        {
            if (FGoingBack)
                FOrder.WentBack();
            else
                FOrder.Advance(FChangingEntry);
            emit PositionChanged();
        }
        if (std::exchange(FRestartCountdown, false) && ttChange->isActive())
        {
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
    const bool againStartsTimer = std::exchange(FQueuedStartsTimer, false);
    emit ChangeFinished();
    if (error)
        emit Failed(ErrorMessage(error));
    if (again)
        RequestChange(againStartsTimer);
}

void TPlayback::Guarded(const std::function<void()>& work)
{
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
        const std::string base = folder + executable.substr(ProgramFolder().size()) + "_TestFile_";
        // A fresh name each time: the probe never opens a file or link already there.
        for (unsigned n = 0;; ++n)
        {
            const TProbe probe =
                WriteProbeFile(base + std::to_string(n), std::string_view(ProbeLine, sizeof ProbeLine - 1));
            if (probe == TProbe::Failed)
                return false;
            if (probe == TProbe::Written)
                break;
        }
        std::int64_t need = 0;
        for (const TPoint size : FFileSizes())
            need += BitmapFileSize(size, false);
        return FFreeSpace(folder) >= need;
    }
    catch (...)
    {
        return false;
    }
}
