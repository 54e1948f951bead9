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
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The overlay for the length of one intake, hidden however it ends.
class TShownProgress
{
public:
    TShownProgress(const TFileIntake::TProgress& progress, int maximum) : FProgress(progress)
    {
        if (FProgress.Show)
            FProgress.Show(maximum);
    }
    ~TShownProgress()
    {
        if (FProgress.Hide)
            FProgress.Hide();
    }
    TShownProgress(const TShownProgress&) = delete;
    TShownProgress& operator=(const TShownProgress&) = delete;

    void SetPosition(int position) const
    {
        if (FProgress.SetPosition)
            FProgress.SetPosition(position);
    }

private:
    const TFileIntake::TProgress& FProgress;
};

} // namespace

TFileIntake::TFileIntake(TPlaylist& playlist, TDialogs& dialogs, QWidget* dialogParent,
                         TFileDialogInfo addDialog, TProgress progress)
    : FPlaylist(playlist), FDialogs(dialogs), FDialogParent(dialogParent), FAddDialog(std::move(addDialog)),
      FProgress(std::move(progress))
{}

void TFileIntake::AddFiles()
{
    const QStringList files = FDialogs.OpenFiles(FDialogParent, FAddDialog.Title, FAddDialog.Filter);
    if (files.isEmpty())
        return;
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(ToolkitPathBytes(file));
    TBusyCursor cursor;
    const TShownProgress progress(FProgress, static_cast<int>(files.size()) - 1);
    FPlaylist.AddImages(paths, {}, [&](int k) { progress.SetPosition(k); });
}

void TFileIntake::HandleDropFiles(const std::vector<std::string>& paths)
{
    TBusyCursor cursor;
    const int count = static_cast<int>(paths.size());
    const TShownProgress progress(FProgress, count);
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
    FPlaylist.AddImages(accepted,
                        [&](int k) { progress.SetPosition(position[static_cast<std::size_t>(k)] + 1); }, {});
    progress.SetPosition(count);
}
