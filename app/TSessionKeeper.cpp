/*
 * Saves the playlist, document and playback state while the program runs, and puts them back at
 * the next start. Signals of the playlist model and of playback start two single-shot timers: the
 * short one writes the state file, the long one also writes the thumbnail cache. Restore runs the
 * other way, and FRestoring keeps the signals it causes from scheduling writes of a half-restored
 * state.
 */
#include "app/TSessionKeeper.h"

#include "playlist/TDocumentState.h"
#include "playlist/TPlaylist.h"
#include "utils/CanReplaceFile.h"
#include "utils/qt/PathText.h"
#include "wallpaper/TPlayback.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// Changes come in bursts (an intake adds entry after entry): one write covers a burst.
constexpr int StateDelayMs = 200;
// The records are large and only save decoding time, so they are written less often.
constexpr int CacheDelayMs = 2000;

std::int64_t Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

TSessionKeeper::TSessionKeeper(const TFileLocations& files, TPlaylist& playlist, TDocumentState& document,
                               TPlayback& playback, std::function<void()> updateCaption,
                               std::function<void(const std::function<void()>&)> report, QObject* parent)
    : QObject(parent), FPlaylist(playlist), FDocument(document), FPlayback(playback),
      FUpdateCaption(std::move(updateCaption)), FReport(std::move(report)), FStateFile(files.StateFile),
      FCache(files.ThumbnailCache), FStateTimer(new QTimer(this)), FCacheTimer(new QTimer(this))
{
    FStateTimer->setSingleShot(true);
    FStateTimer->setInterval(StateDelayMs);
    FCacheTimer->setSingleShot(true);
    FCacheTimer->setInterval(CacheDelayMs);
    // Both timers work through FReport, so an exception from a write reaches the callback and does
    // not escape into the event loop.
    connect(FStateTimer, &QTimer::timeout, this, [this] { FReport([this] { WriteState(); }); });
    connect(FCacheTimer, &QTimer::timeout, this, [this] { FReport([this] { Flush(); }); });

    const TPlaylistModel& model = FPlaylist.Model();
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { EntriesChanged(); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { EntriesChanged(); });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { EntriesChanged(); });
    connect(&model, &QAbstractItemModel::dataChanged, this, [this] { EntriesChanged(); });
    connect(&FPlayback, &TPlayback::StateChanged, this, [this] { Changed(); });
    connect(&FPlayback, &TPlayback::PositionChanged, this, [this] { Changed(); });
}

// A running timer is not started again, so steady changes cannot put the write off: changes at 0,
// 50 and 150 ms are all covered by the write due at 200 ms.
void TSessionKeeper::Changed()
{
    if (!FRestoring && !FStateTimer->isActive())
        FStateTimer->start();
}

void TSessionKeeper::EntriesChanged()
{
    if (FRestoring)
        return;
    // Stays set until a cache write succeeds, so a failed or skipped one is tried again at the
    // next Flush.
    FCacheDirty = true;
    if (!FCacheTimer->isActive())
        FCacheTimer->start();
    Changed();
}

TSessionState TSessionKeeper::Collect() const
{
    TSessionState state;
    const TPlaylistModel& model = FPlaylist.Model();
    state.Entries.reserve(static_cast<std::size_t>(model.Count()));
    for (int k = 0; k < model.Count(); ++k)
        state.Entries.push_back(model.Path(k));
    state.ListFileName = FDocument.ListFileName();
    state.ListSaved = FDocument.ListSaved();
    state.Modified = FDocument.Modified();
    state.Playing = FPlayback.Running();
    // Saved as a point in time, so the time the program is closed counts towards the interval. An
    // overdue change is stored as due now.
    if (state.Playing)
        state.NextChangeAt = Now() + std::max<std::int64_t>(0, FPlayback.RemainingTime());
    state.Order = FPlayback.Order().State();
    state.EachMonitor = FPlayback.EachMonitor();
    state.TallOrder = FPlayback.TallOrder().State();
    state.MonitorEntries = FPlayback.MonitorEntries();
    return state;
}

void TSessionKeeper::WriteState()
{
    // A direct call also covers the pending change, so the timer need not fire for it.
    FStateTimer->stop();
    // Like the settings: a folder that takes no files (read-only, gone) keeps nothing, quietly.
    if (!CanReplaceFile(FStateFile.Path()))
        return;
    try
    {
        FStateFile.Write(Collect());
        FFailureShown = false;
    }
    catch (...)
    {
        // Only the first of a run of failures is thrown; a successful write arms the report again.
        if (FFailureShown)
            return;
        FFailureShown = true;
        throw;
    }
}

// Writes the state first, then the cache if entries have changed since its last write. An
// exception from the state write leaves the cache for a later call.
void TSessionKeeper::Flush()
{
    WriteState();
    FCacheTimer->stop();
    if (!FCacheDirty || !CanReplaceFile(FCache.Path()))
        return;
    FCache.Write(FPlaylist.Model());
    FCacheDirty = false;
}

// Returns true if entries are still being read; an unreadable state file gives false and leaves
// everything as it was.
bool TSessionKeeper::Restore()
{
    TSessionState state;
    try
    {
        state = FStateFile.Read();
    }
    catch (const std::exception&)
    {
        return false; // a clean start
    }
    FRestoring = true;
    // Clears the flag on an exception too; otherwise no later change would be saved.
    const auto done = qScopeGuard([this] { FRestoring = false; });
    FCache.Read();
    // Entries the cache lacks are listed at once and read again by the intake, after the window.
    const bool reading =
        FPlaylist.Restore(state.Entries, [this](const std::string& path) { return FCache.Find(path); });
    const auto count = static_cast<std::int32_t>(state.Entries.size());
    FPlayback.Order().Restore(state.Order, count);
    FPlayback.RestoreEachMonitor(state.EachMonitor, state.TallOrder, state.MonitorEntries, count);
    FDocument.Restore(state.ListFileName, state.ListSaved, state.Modified);
    FUpdateCaption();
    // With 30000 ms left at the save and a restart 10000 ms later, 20000 is passed; after a longer
    // pause the value is negative.
    if (state.Playing)
        FPlayback.Resume(state.NextChangeAt - Now());
    // Cleared before the signal below, which thus schedules a write of the restored state.
    FRestoring = false;
    emit FPlayback.PositionChanged();
    return reading;
}
