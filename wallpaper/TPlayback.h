#pragma once

#include "settings/TSettings.h"
#include "utils/Geometry.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class QTimer;
class QWidget;
class TDialogs;

// Play, Pause and Stop over the playlist: the change timer (enabled means Running), the index of
// the entry the next tick shows, and the pre-flight test of the temporary folder. A change runs
// on a thread of its own, so the window answers meanwhile; its end comes back to the UI thread,
// which alone moves the index and the timer, and a failed change goes to the guard's report.
// A change asked for while one runs follows it; Pause and Stop let a running change finish and
// show, but nothing comes after it.
class TPlayback : public QObject
{
    Q_OBJECT

public:
    struct TPlaylist
    {
        std::function<std::int32_t()> Count;
        std::function<std::string(std::int32_t)> PathAt;
    };
    // Called on the UI thread with the entry's path: takes what the change reads (settings,
    // screen) and gives the work, which runs off the UI thread and raises on failure.
    using TChange = std::function<std::function<void()>(const std::string& path)>;
    using TGuard = std::function<void(const std::function<void()>&)>;
    // Sizes of the bitmaps the next change writes: the free-space need.
    using TFileSizes = std::function<std::vector<TPoint>()>;
    using TFreeSpace = std::function<std::int64_t(const std::string& folder)>;

    TPlayback(const TSettings& settings, TDialogs& dialogs, QWidget* dialogParent, TPlaylist playlist,
              TChange changeWallpaper, TGuard guard, TFileSizes fileSizes, TFreeSpace freeSpace,
              QObject* parent = nullptr);
    // Waits for a running change.
    ~TPlayback() override;

    QTimer* ttChange;

    void aPlayExecute();
    void aPauseExecute();
    void aStopExecute();
    void ttChangeTimer();

    // True when a probe file can be written and deleted in the temporary folder and its file
    // system has room for every bitmap a change writes. Never raises.
    bool CanWriteTempFile() const;
    // The folder the warning names: TempSaveDir as stored, or the program's folder.
    static std::string GetTempSaveDir(const TSettings& settings);

    std::int32_t ChangeIndex() const { return FChangeIndex; }
    bool Running() const;
    // A change is under way off the UI thread.
    bool Changing() const { return FChanging; }

signals:
    // The running state may have changed: the caption is to be refreshed.
    void StateChanged();
    // A change has ended, well or not (its error already reported).
    void ChangeFinished();

private:
    // Starts the change of the entry at the index, or queues it behind the running one.
    void RequestChange(bool startTimer);
    void ChangeDone(const std::exception_ptr& error);

    const TSettings& FSettings;
    TDialogs& FDialogs;
    QWidget* FDialogParent;
    TPlaylist FPlaylist;
    TChange FChangeWallpaper;
    TFileSizes FFileSizes;
    TFreeSpace FFreeSpace;
    TGuard FGuard;
    std::int32_t FChangeIndex = 0;
    bool FChanging = false;
    bool FStartTimerAfter = false;  // Play's change: the timer starts once it has succeeded
    bool FStoppedMeanwhile = false; // Stop during the change: the index stays at 0
    bool FQueued = false;
    bool FQueuedStartsTimer = false;
    QThreadPool FChangeThread;
    QFutureWatcher<std::exception_ptr> FChangeWatcher;
};
