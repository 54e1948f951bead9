/*
 * Turns paths into playlist entries and keeps the document's modified state in step. Load makes a
 * function that reads one file; AddImage calls it on the spot, while AddImages and Restore give it
 * to FIntake, whose results return by signal. FRestoring then picks the way on: Apply appends an
 * entry or emits a refusal, ApplyRestored fills or removes a row that Restore has already put in
 * place. The intake's end clears FRestoring and FRestoredRows, so Restore stops an earlier intake
 * before it sets them.
 */
#include "playlist/TPlaylist.h"

#include "graphics/TPictureLoader.h"
#include "playlist/TDocumentState.h"
#include "playlist/TThumbnailer.h"
#include "utils/qt/PathText.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

bool HoldsLineBreak(const std::string& path)
{
    return path.find_first_of("\r\n") != std::string::npos;
}

} // namespace

TPlaylist::TPlaylist(TDocumentState& document, QObject* parent) : TPlaylist(document, TReader{}, parent) {}

// FReader is declared before FIntake, so its functions are in place when the intake takes them.
TPlaylist::TPlaylist(TDocumentState& document, TReader reader, QObject* parent)
    : QObject(parent), FDocument(document), FReader(std::move(reader)), FModel(this),
      FIntake(FReader.Abandon, FReader.Drained)
{
    connect(&FIntake, &TImageIntake::EntryReady, this,
            [this](int index, const std::string& path, const TIntakeResult& result) {
                if (FRestoring)
                    ApplyRestored(index, path, result);
                else
                    Apply(path, result);
            });
    connect(&FIntake, &TImageIntake::Ended, this, [this] {
        FRestoring = false;
        FRestoredRows.clear();
    });
}

TIntakeResult TPlaylist::ReadPacked(const std::string& path, double dpi, double ratio)
{
    TIntakeResult result = TThumbnailer::Read(path, dpi, ratio);
    if (result.Info)
        result.Info->Thumbnail = result.Info->Thumbnail.copy();
    return result;
}

// The function holds copies and no pointer to the playlist, so a job left behind by a stop does
// not reach back into this object.
TImageIntake::TLoad TPlaylist::Load() const
{
    // The screen is asked here, on the UI thread; the jobs take the answers along.
    return [read = FReader.Read, dpi = TPictureLoader::ScreenDpi(),
            ratio = TThumbnailer::ScreenRatio()](const std::string& path) {
        if (HoldsLineBreak(path))
            return TIntakeResult{std::nullopt, true, {}};
        return read(path, dpi, ratio);
    };
}

void TPlaylist::MarkModified()
{
    if (FDocument.MarkModified())
        emit ModifiedChanged();
}

void TPlaylist::Apply(const std::string& path, const TIntakeResult& result)
{
    bool added = false;
    std::string reason = result.Error;
    if (result.LineBreak)
    {
        // A list file keeps one name a line: this one could not be saved and read back.
        emit Refused(
            tr("The file name holds a line break, which a list cannot keep: \r%1").arg(DecodePath(path)));
        return;
    }
    if (result.Info)
    {
        try
        {
            FModel.Append(path, *result.Info);
            added = true;
        }
        catch (const std::exception& error)
        {
            reason = error.what();
        }
    }
    if (!added)
        emit Refused(RefusalText(path, reason));
    if (!FDocument.Loading())
        MarkModified();
}

QString TPlaylist::RefusalText(const std::string& path, const std::string& reason)
{
    QString text = tr("Invalid Image: \r%1").arg(DecodePath(path));
    if (!reason.empty())
        text += u'\r' + QString::fromStdString(reason);
    return text;
}

void TPlaylist::AddImage(const std::string& path)
{
    Apply(path, Load()(path));
}

void TPlaylist::AddImage(const QString& path)
{
    AddImage(EncodePath(path));
}

void TPlaylist::AddImages(std::vector<std::string> paths)
{
    FRestoring = false;
    FIntake.Start(Load(), std::move(paths));
}

void TPlaylist::CancelIntake()
{
    FIntake.Stop();
}

// Going from the highest row down keeps the rows still to be deleted at their numbers. A number
// given twice must count once, or the entry that moved up would go too: {5, 2, 5} becomes {2, 5},
// which deletes 5, then 2.
void TPlaylist::DeleteRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        DeleteItem(*it);
        MarkModified();
    }
}

bool TPlaylist::Restore(const std::vector<std::string>& paths, const TCachedInfo& cached)
{
    FIntake.Stop();
    std::vector<std::string> missing;
    std::vector<int> rows;
    for (std::size_t k = 0; k < paths.size(); ++k)
    {
        std::optional<TItemInfo> info = cached(paths[k]);
        if (!info)
        {
            missing.push_back(paths[k]);
            rows.push_back(static_cast<int>(k));
        }
        // A path without a cached record gets an empty one, so the list order stands from the
        // start. Row k is its position only if the model was empty before the call.
        FModel.Append(paths[k], info ? std::move(*info) : TItemInfo{});
    }
    if (missing.empty())
        return false;
    FRestoredRows = std::move(rows);
    FLeftOut = 0;
    FRestoring = true;
    FIntake.Start(Load(), std::move(missing));
    return true;
}

void TPlaylist::ApplyRestored(int index, const std::string& path, const TIntakeResult& result)
{
    // For paths a, b, c, d with b and d missing, the rows are {1, 3}. If b fails, its row goes and
    // FLeftOut becomes 1, so d is found at 3 - 1 = 2. This relies on results coming in list order.
    const int row = FRestoredRows.at(static_cast<std::size_t>(index)) - FLeftOut;
    if (row >= FModel.Count() || FModel.Path(row) != path)
        return; // the list has changed meanwhile
    if (result.Info)
    {
        FModel.SetInfo(row, *result.Info);
        return;
    }
    FModel.DeleteItem(row);
    ++FLeftOut;
}
