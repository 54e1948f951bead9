#include "wallpaper/TPlayback.h"

#include "ui/TDialogs.h"
#include "utils/BitmapFileSize.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"

#include <QTimer>
#include <QtConcurrent>

#include <string_view>
#include <utility>

namespace {
constexpr char ProbeLine[] =
    "Test file to test whether the progam is allowed to write to this directory or not.\r\n";
static_assert(sizeof ProbeLine - 1 == 84);
} // namespace

TPlayback::TPlayback(const TSettings& settings, TDialogs& dialogs, QWidget* dialogParent, TPlaylist playlist,
                     TChange changeWallpaper, TGuard guard, TFileSizes fileSizes, TFreeSpace freeSpace,
                     QObject* parent)
    : QObject(parent), ttChange(new QTimer(this)), FSettings(settings), FDialogs(dialogs),
      FDialogParent(dialogParent), FPlaylist(std::move(playlist)),
      FChangeWallpaper(std::move(changeWallpaper)), FFileSizes(std::move(fileSizes)),
      FFreeSpace(std::move(freeSpace)), FGuard(std::move(guard))
{
    ttChange->setInterval(300000);
    connect(ttChange, &QTimer::timeout, this, [this] { FGuard([this] { ttChangeTimer(); }); });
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

void TPlayback::aPlayExecute()
{
    if (!CanWriteTempFile())
    {
        FDialogs.Message(
            FDialogParent, QMessageBox::Warning, QString(),
            QString::fromStdString("Wallpaper changer is not allowed to access the directory \"" +
                                   GetTempSaveDir(FSettings) +
                                   "\". Choose another folder by clicking CONTROL | SETTINGS"),
            QMessageBox::Ok, QMessageBox::Ok);
        emit StateChanged();
        return;
    }
    RequestChange(true);
}

void TPlayback::aPauseExecute()
{
    ttChange->stop();
    FStartTimerAfter = FQueued = FQueuedStartsTimer = false;
    emit StateChanged();
}

void TPlayback::aStopExecute()
{
    ttChange->stop();
    FChangeIndex = 0;
    FStoppedMeanwhile = FChanging;
    FStartTimerAfter = FQueued = FQueuedStartsTimer = false;
    emit StateChanged();
}

void TPlayback::ttChangeTimer()
{
    RequestChange(false);
}

void TPlayback::RequestChange(bool startTimer)
{
    if (FChanging)
    {
        FQueued = true;
        FQueuedStartsTimer = FQueuedStartsTimer || startTimer;
        return;
    }
    const std::int32_t count = FPlaylist.Count();
    if (FChangeIndex >= count)
        FChangeIndex = 0;
    FStartTimerAfter = startTimer;
    FStoppedMeanwhile = false;
    if (count == 0)
    {
        ChangeDone({});
        return;
    }
    std::function<void()> work;
    try
    {
        work = FChangeWallpaper(FPlaylist.PathAt(FChangeIndex));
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
            ++FChangeIndex;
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
        FGuard([&error] { std::rethrow_exception(error); });
    if (again)
        RequestChange(againStartsTimer);
}

std::string TPlayback::GetTempSaveDir(const TSettings& settings)
{
    if (!settings.TempSaveDir.empty())
        return settings.TempSaveDir;
    const std::string folder = ProgramFolder();
    // The root folder keeps its separator.
    return folder.size() > 1 ? SetTrailingBackslash(folder, false) : folder;
}

bool TPlayback::CanWriteTempFile() const
{
    try
    {
        const std::string executable = ExecutablePath();
        const std::string folder = FSettings.TempSaveDir.empty()
                                       ? ProgramFolder()
                                       : SetTrailingBackslash(FSettings.TempSaveDir, true);
        const std::string base =
            (FSettings.TempSaveDir.empty() ? executable
                                           : folder + executable.substr(ProgramFolder().size())) +
            "_TestFile_";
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
