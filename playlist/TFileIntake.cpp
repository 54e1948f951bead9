#include "playlist/TFileIntake.h"

#include "graphics/TPictureLoader.h"
#include "playlist/TPlaylist.h"
#include "ui/PathText.h"
#include "ui/TDialogs.h"
#include "utils/MaskList.h"
#include "utils/RegularFile.h"

#include <QApplication>

#include <utility>
#include <vector>

TFileIntake::TFileIntake(TPlaylist& playlist, TDialogs& dialogs, QWidget* dialogParent,
                         TFileDialogInfo addDialog, QObject* parent)
    : QObject(parent), FPlaylist(playlist), FDialogs(dialogs), FDialogParent(dialogParent),
      FAddDialog(std::move(addDialog))
{
    TImageIntake& intake = FPlaylist.Intake();
    connect(&intake, &TImageIntake::EntryReady, this,
            [this](int k, const std::string&, const TIntakeResult&) {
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
    FActive = true;
    emit ProgressStarted(maximum);
    FPlaylist.AddImages(std::move(paths));
}

void TFileIntake::End()
{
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
    if (files.isEmpty() || FPlaylist.Intake().Running())
        return;
    std::vector<std::string> paths;
    std::vector<int> position;
    for (const QString& file : files)
    {
        position.push_back(static_cast<int>(paths.size()));
        paths.push_back(ToolkitPathBytes(file));
    }
    const int count = static_cast<int>(paths.size());
    Begin(std::move(paths), count - 1, std::move(position), -1);
}

void TFileIntake::HandleDropFiles(const std::vector<std::string>& paths)
{
    if (FPlaylist.Intake().Running())
        return;
    const int count = static_cast<int>(paths.size());
    const std::string masks = TPictureLoader::MaskList().toStdString();
    std::vector<std::string> accepted;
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
    // The bar stands at k + 1 while dropped file k is read: once an entry is in, at the next
    // accepted file's place.
    std::vector<int> after;
    for (std::size_t k = 0; k < position.size(); ++k)
        after.push_back(k + 1 < position.size() ? position[k + 1] + 1 : -1);
    Begin(std::move(accepted), count, std::move(after), count);
    if (FActive && FPlaylist.Intake().Running())
        emit ProgressMoved(position.empty() ? count : position.front() + 1);
}
