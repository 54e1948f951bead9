#pragma once

#include "playlist/TThumbnailCache.h"
#include "settings/FileLocations.h"
#include "settings/TStateFile.h"

#include <QObject>

#include <functional>
#include <string>

class QTimer;
class TDocumentState;
class TPlayback;
class TPlaylist;

// Keeps the working playlist, its document state and the playback position across runs: the
// state file is written shortly after every change of them and at once when the session ends,
// and read back at the next start. The playlist's records go to a cache beside it, so that the
// restored list needs no decoding.
class TSessionKeeper : public QObject
{
    Q_OBJECT

public:
    // `report` shows an error of a write that runs from a timer.
    TSessionKeeper(const TFileLocations& files, TPlaylist& playlist, TDocumentState& document,
                   TPlayback& playback, std::function<void()> updateCaption,
                   std::function<void(const std::function<void()>&)> report, QObject* parent = nullptr);

    // Something the state file holds has changed.
    void Changed();
    // Writes what is still pending, now. Raises when the write fails.
    void Flush();
    // Puts back what the last run left: the list as it was, and playback going on where it was.
    // A missing or damaged state file leaves the clean start as it is. True when entries the
    // thumbnail cache lacks are being read again by the playlist's intake.
    bool Restore();

    const TStateFile& StateFile() const { return FStateFile; }

private:
    void EntriesChanged();
    void WriteState();
    TSessionState Collect() const;

    TPlaylist& FPlaylist;
    TDocumentState& FDocument;
    TPlayback& FPlayback;
    std::function<void()> FUpdateCaption;
    std::function<void(const std::function<void()>&)> FReport;
    TStateFile FStateFile;
    TThumbnailCache FCache;
    QTimer* FStateTimer;
    QTimer* FCacheTimer;
    bool FRestoring = false;
    bool FCacheDirty = false;
    // A failing write is reported once, not at every change until it works again.
    bool FFailureShown = false;
};
