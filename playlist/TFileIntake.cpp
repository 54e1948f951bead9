/*
 * Collects picture paths from a file dialog, a folder dialog or a drop, and passes them to the
 * playlist's intake together with a table of progress bar positions. All three routes meet in
 * Begin, which sets the busy cursor and starts the intake. The intake's signals then move the bar
 * through the table and finally reach End, which undoes what Begin set up. FActive tells an intake
 * begun here from one started elsewhere on the same playlist.
 */
#include "playlist/TFileIntake.h"

#include "graphics/TPictureLoader.h"
#include "playlist/TPlaylist.h"
#include "ui/TDialogs.h"
#include "utils/FolderTree.h"
#include "utils/MaskList.h"
#include "utils/RegularFile.h"
#include "utils/qt/PathText.h"

#include <QApplication>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace {

bool IsFolder(const std::string& path)
{
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

// The files of a known picture format in the folder's tree, in its order.
std::vector<std::string> PicturesInFolder(const std::string& folder, const std::string& masks)
{
    std::vector<std::string> pictures = FilesInFolderTree(folder);
    FilterByMaskList(pictures, masks);
    return pictures;
}

} // namespace

TFileIntake::TFileIntake(TPlaylist& playlist, TDialogs& dialogs, QWidget* dialogParent,
                         TFileDialogInfo addDialog, QObject* parent)
    : QObject(parent), FPlaylist(playlist), FDialogs(dialogs), FDialogParent(dialogParent),
      FAddDialog(std::move(addDialog))
{
    TImageIntake& intake = FPlaylist.Intake();
    connect(&intake, &TImageIntake::EntryReady, this,
            [this](int k, const std::string&, const TIntakeResult&) {
                // k indexes the paths given to Begin, and so FPosition; a negative position leaves
                // the bar where it is.
                if (FActive && FPosition[static_cast<std::size_t>(k)] >= 0)
                    emit ProgressMoved(FPosition[static_cast<std::size_t>(k)]);
            });
    connect(&intake, &TImageIntake::Ended, this, [this] { End(); });
}

void TFileIntake::Begin(std::vector<std::string> paths, int maximum, std::vector<int> position, int last)
{
    FPosition = std::move(position);
    FLast = last;
    // The busy cursor for the length of the intake, restored however it ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The state must be complete before AddImages: an intake with nothing to load ends inside its
    // own start, and End then has to find FActive set.
    FActive = true;
    emit ProgressStarted(maximum);
    FPlaylist.AddImages(std::move(paths));
}

void TFileIntake::End()
{
    // Clearing the flag first makes End act once per Begin, so the cursor is restored exactly as
    // often as it was set.
    if (!std::exchange(FActive, false))
        return;
    if (FLast >= 0)
        emit ProgressMoved(FLast);
    emit ProgressEnded();
    QApplication::restoreOverrideCursor();
}

void TFileIntake::AddFiles()
{
    const QStringList files = FDialogs.OpenFiles(FDialogParent, FAddDialog.Title, FAddDialog.Filter);
    // Running is asked after the dialog closes, so an intake begun while it was open is noticed
    // too.
    if (files.isEmpty() || FPlaylist.Intake().Running())
        return;
    std::vector<std::string> paths;
    std::vector<int> position;
    for (const QString& file : files)
    {
        position.push_back(static_cast<int>(paths.size()));
        paths.push_back(ToolkitPathBytes(file));
    }
    // Counted before the call, because the move empties the vector. Three files get positions 0,
    // 1, 2 and a maximum of 2.
    const int count = static_cast<int>(paths.size());
    Begin(std::move(paths), count - 1, std::move(position), -1);
}

void TFileIntake::AddFolder()
{
    const QString folder = FDialogs.ChooseFolder(
        FDialogParent, tr("Add folder"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (folder.isEmpty() || FPlaylist.Intake().Running())
        return;
    // This cursor covers only the folder walk, which runs before Begin sets its own; it is
    // restored first so that an empty folder leaves none behind.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> paths =
        PicturesInFolder(ToolkitPathBytes(folder), TPictureLoader::MaskList().toStdString());
    QApplication::restoreOverrideCursor();
    if (paths.empty())
        return;
    std::vector<int> position(paths.size());
    for (std::size_t k = 0; k < position.size(); ++k)
        position[k] = static_cast<int>(k);
    const int count = static_cast<int>(paths.size());
    Begin(std::move(paths), count - 1, std::move(position), -1);
}

void TFileIntake::HandleDropFiles(const std::vector<std::string>& paths)
{
    if (FPlaylist.Intake().Running())
        return;
    const std::string masks = TPictureLoader::MaskList().toStdString();
    // The bar counts the dropped files and the pictures of the dropped folders.
    std::vector<std::string> accepted;
    std::vector<int> position; // each accepted file's place among those
    int count = 0;
    for (const std::string& path : paths)
    {
        if (IsFolder(path))
        {
            for (std::string& picture : PicturesInFolder(path, masks))
            {
                accepted.push_back(std::move(picture));
                position.push_back(count++);
            }
            continue;
        }
        if (IsRegularFile(path) && MatchesMaskList(path, masks))
        {
            accepted.push_back(path);
            position.push_back(count);
        }
        // Skipped files count too, so the bar spans everything dropped: a.jpg, notes.txt, b.jpg
        // give positions 0 and 2 and a count of 3.
        ++count;
    }
    // The bar stands at k + 1 while dropped file k is read: once an entry is in, at the next
    // accepted file's place.
    std::vector<int> after;
    // In that example the table becomes 3, -1: once a.jpg is in, the bar goes to 3 for b.jpg, and
    // the last entry leaves the final move to End.
    for (std::size_t k = 0; k < position.size(); ++k)
        after.push_back(k + 1 < position.size() ? position[k + 1] + 1 : -1);
    Begin(std::move(accepted), count, std::move(after), count);
    // The first file's place has no earlier entry to announce it, so it is signalled here, unless
    // the intake has already ended within Begin.
    if (FActive && FPlaylist.Intake().Running())
        emit ProgressMoved(position.empty() ? count : position.front() + 1);
}
