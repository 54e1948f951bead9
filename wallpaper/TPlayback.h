#pragma once

#include "settings/TSettings.h"
#include "utils/Geometry.h"
#include "wallpaper/TPlayOrder.h"

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class QTimer;

// Play, Pause, Stop, Next and Previous over the playlist: the change timer (enabled means
// Running), the play order that says which entry comes next, and the pre-flight test of the
// temporary folder. A change runs on a thread of its own, so the window answers meanwhile; its
// end comes back to the UI thread, which alone moves the play order and the timer. Warnings and
// failed changes are signalled; the window shows them. A change asked for while one runs follows it; Pause
// and Stop let a running change finish and show, but nothing comes after it.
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
    // Sizes of the bitmaps the next change writes: the free-space need.
    using TFileSizes = std::function<std::vector<TPoint>()>;
    using TFreeSpace = std::function<std::int64_t(const std::string& folder)>;

    TPlayback(const TSettings& settings, TPlaylist playlist, TChange changeWallpaper, TFileSizes fileSizes,
              TFreeSpace freeSpace, QObject* parent = nullptr);
    // Waits for a running change.
    ~TPlayback() override;

    QTimer* ttChange;

    void aPlayExecute();
    void aPauseExecute();
    void aStopExecute();
    // The following entry at once; a running countdown starts again.
    void aNextExecute();
    // Back to the entry shown before the current one; a running countdown starts again.
    void aPreviousExecute();
    void SetShuffle(bool shuffle);
    void ttChangeTimer();
    // Playing again after a restart: the first change comes when the countdown that was running
    // would have ended, `remainingMs` from now (0: at once).
    void Resume(std::int64_t remainingMs);
    // Milliseconds until the next change while running, else -1.
    std::int64_t RemainingTime() const;

    // True when a probe file can be written and deleted in the temporary folder and its file
    // system has room for every bitmap a change writes. Never raises.
    bool CanWriteTempFile() const;
    // The folder the warning names: TempSaveDir as stored, or the default folder of the bitmaps.
    static std::string GetTempSaveDir(const TSettings& settings);

    std::int32_t ChangeIndex() const { return FOrder.ChangeIndex(); }
    TPlayOrder& Order() { return FOrder; }
    const TPlayOrder& Order() const { return FOrder; }
    bool Running() const;
    // A change is under way off the UI thread.
    bool Changing() const { return FChanging; }

signals:
    // The running state may have changed: the caption is to be refreshed.
    void StateChanged();
    // A change has ended, well or not (its error already reported).
    void ChangeFinished();
    // Another entry is on the desktop or comes next.
    void PositionChanged();
    // The temporary folder cannot take a change: nothing was started.
    void Warning(const QString& text);
    // A change, or a tick of the timer, failed with this message.
    void Failed(const QString& message);

private:
    // Starts the change of the entry at the index, or queues it behind the running one.
    void RequestChange(bool startTimer, bool back = false, bool restartCountdown = false);
    void ChangeDone(const std::exception_ptr& error);
    // Runs work from the event loop; an error escaping it is signalled.
    void Guarded(const std::function<void()>& work);

    const TSettings& FSettings;
    TPlaylist FPlaylist;
    TChange FChangeWallpaper;
    TFileSizes FFileSizes;
    TFreeSpace FFreeSpace;
    bool FChanging = false;
    bool FStartTimerAfter = false;  // Play's change: the timer starts once it has succeeded
    bool FStoppedMeanwhile = false; // Stop during the change: the walk stays at its start
    bool FQueued = false;
    bool FQueuedStartsTimer = false;
    QThreadPool FChangeThread;
    QFutureWatcher<std::exception_ptr> FChangeWatcher;
    // Run before a change by command: false, after its warning, when the folder cannot take it.
    bool CheckTempFolder();

    TPlayOrder FOrder;
    // The change under way: its entry, whether it goes back (Previous), whether it starts the
    // countdown again (Next, Previous).
    std::int32_t FChangingEntry = -1;
    bool FGoingBack = false;
    bool FRestartCountdown = false;
    // The rest of a countdown carried over from the previous run; ttChange runs beside it so
    // that the program reads as Running.
    QTimer* FResume;
};
