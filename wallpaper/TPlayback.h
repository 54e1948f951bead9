#pragma once

#include "settings/TSettings.h"
#include "utils/Geometry.h"
#include "wallpaper/EachMonitorOrder.h"
#include "wallpaper/TPlayOrder.h"
#include "wallpaper/desktop/TMonitorLayout.h"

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

    // What a picture of its own on each monitor needs, and the start's showing of the files
    // already written. Each gives work as TChange does.
    struct TDesktop
    {
        std::function<TMonitorLayout()> Monitors;
        // From the entry's pixel size.
        TEntryShape ShapeOf;
        // One path per monitor, in the layout's order of monitors.
        std::function<std::function<void()>(const TMonitorLayout&, const std::vector<std::string>&)> Change;
        // Shows the files of the last change again where they still fit the monitors.
        std::function<std::function<void()>()> ShowSaved;
    };

    TPlayback(const TSettings& settings, TPlaylist playlist, TChange changeWallpaper, TFileSizes fileSizes,
              TFreeSpace freeSpace, QObject* parent = nullptr);
    // Ends the desktop tools a running change waits for (EndDesktopTools), then waits for it.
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
    void SetDesktop(TDesktop desktop) { FDesktop = std::move(desktop); }
    // "Different Picture on Each Monitor": with several monitors every change gives each the next
    // picture of its shape. Off, or with one monitor, a change shows one picture everywhere.
    void SetEachMonitor(bool eachMonitor);
    bool EachMonitor() const { return FEachMonitor; }
    // The pictures on the desktop again, fitted to today's monitors, decoded anew (after the
    // monitors changed); nothing moves in the order. A failure is only logged: no one asked.
    void Reapply();
    // At start, where the desktop does not keep a wallpaper: the files the last change wrote,
    // as they are, when they are still there and fit the monitors.
    void ShowSaved();
    // Whether a wallpaper of this program is on the desktop, shown in this run or resumed.
    bool Applied() const { return FApplied; }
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
    // The order of the tall monitors' pictures.
    TPlayOrder& TallOrder() { return FTallOrder; }
    const TPlayOrder& TallOrder() const { return FTallOrder; }
    // The entry on each monitor, left to right, after a change that gave each its own; empty
    // after a change of one picture everywhere.
    const std::vector<std::int32_t>& MonitorEntries() const { return FShown; }
    // Takes the stored per-monitor state for a list of `count` entries.
    void RestoreEachMonitor(bool eachMonitor, TPlayOrder::TState tall, std::vector<std::int32_t> shown,
                            std::int32_t count);
    // Keeping every order and the monitors' entries on the same pictures when the list changes.
    void Inserted(std::int32_t index, std::int32_t count);
    void Removed(std::int32_t index);
    void Cleared();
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
    // Runs a change's work off the UI thread.
    void StartWork(std::function<void()> work);
    // The monitors when each is to get its own picture of `count`; an empty layout otherwise.
    TMonitorLayout EachMonitorLayout(std::int32_t count) const;
    // The path for each monitor of `layout` from the entries, left to right.
    std::vector<std::string> PathsFor(const TMonitorLayout& layout,
                                      const std::vector<std::int32_t>& entries) const;
    // The pictures shown for the monitors of `layout`, left to right: each monitor still there
    // keeps its own, one that came since takes a shown picture of its shape.
    std::vector<std::int32_t> ShownFor(const TMonitorLayout& layout) const;
    bool CanGoBack();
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
    // A change of a picture per monitor: the monitors' shapes and entries, left to right.
    std::vector<TShape> FChangingShapes;
    std::vector<std::int32_t> FChangingEntries;
    bool FGoingBack = false;
    bool FAgain = false;       // the change under way shows the same pictures again
    bool FAgainQueued = false; // a re-apply asked for while a change ran
    bool FApplied = false;
    bool FEachMonitor = false;
    TDesktop FDesktop;
    TPlayOrder FTallOrder;
    std::vector<std::int32_t> FShown;
    // The monitors' names of FShown and of the change under way, left to right.
    std::vector<std::string> FShownOn, FChangingNames;
    bool FRestartCountdown = false;
    // The rest of a countdown carried over from the previous run; ttChange runs beside it so
    // that the program reads as Running.
    QTimer* FResume;
};
