#pragma once

#include "playlist/TPlaylistModel.h"

#include <QKeySequence>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;
class QWidget;
class TDocumentState;

// The playlist's operations: adding pictures (one, or many decoded in parallel), deleting and
// clearing entries, and marking the document modified. Every change of state happens on the UI
// thread, in list order.
class TPlaylist : public QObject
{
    Q_OBJECT

public:
    // window: the one whose input an intake holds back (none: nothing is held back).
    TPlaylist(TDocumentState& document, QWidget* window, QObject* parent = nullptr);

    TPlaylistModel& Model() { return FModel; }
    const TPlaylistModel& Model() const { return FModel; }

    // Appends one entry, or shows "Invalid Image: " + CR + path (+ CR + the reason); then marks the list
    // modified unless a list file is loading. Never throws for a bad picture. A name holding CR or LF is
    // refused with a message of its own (a list file could not keep it) and changes nothing.
    // Paths are the file system's bytes; the toolkit's form of a name is taken too.
    void AddImage(const std::string& path);
    void AddImage(const QString& path);
    // AddImage for each path, in order, with the decoding spread over worker threads. beforeEach
    // and afterEach (either may be empty) run on the UI thread around entry k; between entries
    // the window repaints but takes no user input except Esc and a click on the stop control,
    // which stop the intake (so does the program's end). False when stopped: the entries added
    // so far stay.
    bool AddImages(const std::vector<std::string>& paths, const std::function<void(int)>& beforeEach,
                   const std::function<void(int)>& afterEach);
signals:
    // MarkModified has changed the document's flag.
    void ModifiedChanged();
    // A picture was not added; the message names it and says why.
    void Refused(const QString& message);

public slots:
    // Stops a running AddImages after the entry in hand.
    void CancelIntake();

public:
    // What still works while pictures are read in: the progress overlay's stop button, and the
    // keys that end the program.
    void SetIntakeControls(QWidget* stopControl, QKeySequence exitKeys)
    {
        FStopControl = stopControl;
        FExitKeys = std::move(exitKeys);
    }
    // Puts back the list of an earlier run: each path with the record `cached` still has for
    // it, or decoded again where it has none. A picture that no longer loads is left out without
    // a word; the result lists the indexes into `paths` left out.
    using TCachedInfo = std::function<std::optional<TItemInfo>(const std::string& path)>;
    std::vector<int> Restore(const std::vector<std::string>& paths, const TCachedInfo& cached);
    void DeleteItem(int index) { FModel.DeleteItem(index); }
    void ClearList() { FModel.ClearList(); }
    void MarkModified();
    // Deletes the given rows from the last to the first, marking the list modified per entry.
    void DeleteRows(std::vector<int> rows);

    // The refusal of a picture: the path, then the reason on a line of its own where there is one.
    static QString RefusalText(const std::string& path, const std::string& reason);

    // Worker threads for decoding: one per core, but no more than the decode budget holds
    // typical photos; each decode holds its own cost from the budget while it runs.
    static int WorkerCount();
    // Fewer workers than WorkerCount(), for measuring.
    void SetWorkers(int workers) { FWorkers = workers < 1 ? 1 : workers; }

private:
    // One file's outcome of the decode, made on a worker thread.
    struct TLoadResult
    {
        std::optional<TItemInfo> Info;
        bool LineBreak = false; // the name holds CR or LF
        std::string Error;      // why Info is missing
    };
    static TLoadResult LoadEntry(const std::string& path, double dpi, double ratio);

    void Apply(const std::string& path, const TLoadResult& result);

    TDocumentState& FDocument;
    QWidget* FWindow;
    TPlaylistModel FModel;
    int FWorkers = WorkerCount();
    QWidget* FStopControl = nullptr;
    QKeySequence FExitKeys;
    bool FCancelled = false;
    QEventLoop* FWaiting = nullptr;
};
