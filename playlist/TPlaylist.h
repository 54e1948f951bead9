#pragma once

#include "playlist/TImageIntake.h"
#include "playlist/TPlaylistModel.h"
#include "playlist/TThumbnailer.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDocumentState;

// The playlist's operations: adding pictures (one, or many read in by the intake), deleting and
// clearing entries, and marking the document modified. Every change of state happens on the UI
// thread, in list order.
class TPlaylist : public QObject
{
    Q_OBJECT

public:
    // Reads one picture file into a record: dpi is the screen's (metafiles take their size from
    // it), ratio the thumbnails' device pixels per logical pixel. Called from the intake's jobs.
    using TRead = std::function<TIntakeResult(const std::string& path, double dpi, double ratio)>;
    // How pictures are read: in this process unless the program gives its decoder processes.
    struct TReader
    {
        TRead Read = ReadPacked;
        TImageIntake::TAbandon Abandon;
        TImageIntake::TDrained Drained;
    };

    explicit TPlaylist(TDocumentState& document, QObject* parent = nullptr);
    TPlaylist(TDocumentState& document, TReader reader, QObject* parent = nullptr);

    TPlaylistModel& Model() { return FModel; }
    const TPlaylistModel& Model() const { return FModel; }
    // The intake that AddImages and Restore start: its signals tell progress and end.
    TImageIntake& Intake() { return FIntake; }

    // Appends one entry, or shows "Invalid Image: " + CR + path (+ CR + the reason); then marks
    // the list modified unless a list file is loading. Never throws for a bad picture. A name holding CR or
    // LF is refused with a message of its own (a list file could not keep it) and changes nothing. Paths are
    // the file system's bytes; the toolkit's form of a name is taken too. Reads the picture before it
    // returns.
    void AddImage(const std::string& path);
    void AddImage(const QString& path);
    // AddImage for each path, in order, through the intake: returns at once, the entries follow
    // as they are read. CancelIntake stops it; the entries added so far stay.
    void AddImages(std::vector<std::string> paths);
    // Puts back the list of an earlier run: every path at once, with the record `cached` still
    // has for it; the others are read again by the intake, which replaces their empty records,
    // and a picture that no longer loads is then left out without a word. True when the intake
    // was started for such entries.
    using TCachedInfo = std::function<std::optional<TItemInfo>(const std::string& path)>;
    bool Restore(const std::vector<std::string>& paths, const TCachedInfo& cached);
    void DeleteItem(int index) { FModel.DeleteItem(index); }
    void ClearList() { FModel.ClearList(); }
    void MarkModified();
    // Deletes the given rows from the last to the first, marking the list modified per entry.
    void DeleteRows(std::vector<int> rows);

    // The refusal of a picture: the path, then the reason on a line of its own where there is one.
    static QString RefusalText(const std::string& path, const std::string& reason);
    // Reads a picture in this process: its thumbnail, made among short-lived decode buffers, is
    // copied apart so that the kept thumbnails pin no pages of freed memory (a decoder worker's
    // comes out of its answer packed already).
    static TIntakeResult ReadPacked(const std::string& path, double dpi, double ratio);

signals:
    // MarkModified has changed the document's flag.
    void ModifiedChanged();
    // A picture was not added; the message names it and says why.
    void Refused(const QString& message);

public slots:
    // Stops a running intake after the entry in hand.
    void CancelIntake();

private:
    void Apply(const std::string& path, const TIntakeResult& result);
    void ApplyRestored(int index, const std::string& path, const TIntakeResult& result);
    TImageIntake::TLoad Load() const;

    TDocumentState& FDocument;
    TReader FReader;
    TPlaylistModel FModel;
    TImageIntake FIntake;
    // While restored entries are read again: the row each intake entry fills, and how many of
    // the rows before it have been left out since.
    std::vector<int> FRestoredRows;
    int FLeftOut = 0;
    bool FRestoring = false;
};
