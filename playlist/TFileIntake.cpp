/*
 * Collects paths from the add dialog or a drop and passes them to the playlist in one AddImages
 * call. Two scope objects bracket the work, one for the cursor and one for the progress signals,
 * so both are undone on return or exception. Being destroyed in reverse order, they end the
 * progress before the cursor is restored.
 */
#include "playlist/TFileIntake.h"

#include "graphics/TPictureLoader.h"
#include "playlist/TPlaylist.h"
#include "ui/PathText.h"
#include "ui/TDialogs.h"
#include "utils/MaskList.h"
#include "utils/RegularFile.h"

#include <QApplication>

#include <vector>

namespace {

// The busy cursor for the length of one intake, restored however it ends.
class TBusyCursor
{
public:
    // Qt stacks override cursors, so each set needs exactly one restore; a copy of this object
    // would restore twice.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

// The progress of one intake, ended however the intake ends.
class TFileIntake::TShownProgress
{
public:
    TShownProgress(TFileIntake& intake, int maximum) : FIntake(intake)
    {
        emit FIntake.ProgressStarted(maximum);
    }
    ~TShownProgress() { emit FIntake.ProgressEnded(); }
    TShownProgress(const TShownProgress&) = delete;
    TShownProgress& operator=(const TShownProgress&) = delete;

    void SetPosition(int position) const { emit FIntake.ProgressMoved(position); }

private:
    TFileIntake& FIntake;
};

TFileIntake::TFileIntake(TPlaylist& playlist, TDialogs& dialogs, QWidget* dialogParent,
                         TFileDialogInfo addDialog, QObject* parent)
    : QObject(parent), FPlaylist(playlist), FDialogs(dialogs), FDialogParent(dialogParent),
      FAddDialog(std::move(addDialog))
{}

void TFileIntake::AddFiles()
{
    const QStringList files = FDialogs.OpenFiles(FDialogParent, FAddDialog.Title, FAddDialog.Filter);
    if (files.isEmpty())
        return;
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(ToolkitPathBytes(file));
    // Created after the dialog has closed, so the busy cursor does not cover the user's choosing.
    TBusyCursor cursor;
    // The maximum is the last index, not the count: three files give 2, and the callback's k is
    // passed on unshifted.
    const TShownProgress progress(*this, static_cast<int>(files.size()) - 1);
    FPlaylist.AddImages(paths, {}, [&](int k) { progress.SetPosition(k); });
}

void TFileIntake::HandleDropFiles(const std::vector<std::string>& paths)
{
    TBusyCursor cursor;
    const int count = static_cast<int>(paths.size());
    const TShownProgress progress(*this, count);
    const std::string masks = TPictureLoader::MaskList().toStdString();
    std::vector<std::string> accepted;
    // Progress counts dropped files, not accepted ones. If the second of three is skipped,
    // position holds {0, 2}, and a report for k = 1 moves the progress to 3.
    std::vector<int> position; // each accepted file's place among the dropped ones
    for (int k = 0; k < count; ++k)
    {
        const std::string& path = paths[static_cast<std::size_t>(k)];
        if (IsRegularFile(path) && MatchesMaskList(path, masks))
        {
            accepted.push_back(path);
            position.push_back(k);
        }
    }
    FPlaylist.AddImages(accepted,
                        [&](int k) { progress.SetPosition(position[static_cast<std::size_t>(k)] + 1); }, {});
    // Skipped files at the end get no report of their own, so this brings the progress to its
    // maximum.
    progress.SetPosition(count);
}
