#include "playlist/TFileIntake.h"

#include "graphics/TPictureLoader.h"
#include "playlist/TPlaylist.h"
#include "ui/PathText.h"
#include "ui/TDialogs.h"
#include "utils/MaskList.h"

#include <QApplication>
#include <QFileInfo>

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
    TBusyCursor cursor;
    const TShownProgress progress(FProgress, static_cast<int>(files.size()) - 1);
    FPlaylist.AddImages(files, {}, [&](int k) { progress.SetPosition(k); });
}

void TFileIntake::HandleDropFiles(const QStringList& paths)
{
    TBusyCursor cursor;
    const TShownProgress progress(FProgress, static_cast<int>(paths.size()));
    const std::string masks = TPictureLoader::MaskList().toStdString();
    QStringList accepted;
    std::vector<int> position; // each accepted file's place among the dropped ones
    for (int k = 0; k < paths.size(); ++k)
    {
        const QFileInfo info(paths[k]);
        if (info.isFile() && MatchesMaskList(EncodePath(paths[k]), masks))
        {
            accepted << paths[k];
            position.push_back(k);
        }
    }
    FPlaylist.AddImages(accepted,
                        [&](int k) { progress.SetPosition(position[static_cast<std::size_t>(k)] + 1); }, {});
    progress.SetPosition(static_cast<int>(paths.size()));
}
