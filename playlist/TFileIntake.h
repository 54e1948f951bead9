#pragma once

#include "ui/TFileDialogInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TDialogs;
class TPlaylist;

// Brings files into the playlist: from the add dialog and from files dropped on the list. Both
// start the playlist's intake and return; they signal its progress and show the busy cursor
// until it ends, also when it is stopped.
class TFileIntake : public QObject
{
    Q_OBJECT

public:
    // addDialog: the add dialog's title and filter, as the main window describes it.
    TFileIntake(TPlaylist& playlist, TDialogs& dialogs, QWidget* dialogParent, TFileDialogInfo addDialog,
                QObject* parent = nullptr);

    // The add dialog: every chosen file goes to the playlist, unfiltered (a file of another type
    // is reported as an invalid image). Cancelling changes nothing.
    void AddFiles();
    // The folder dialog: every picture of a known format in the chosen folder and its subfolders
    // (see FilesInFolderTree) goes to the playlist; other files are skipped without a message.
    void AddFolder();
    // Dropped paths, in the order given: existing files matching the picture masks are added, and
    // a folder's pictures as AddFolder adds them; anything else is skipped without a message.
    // Ignored while an intake runs.
    // Paths are the file system's bytes. A name the add dialog could not decode is found again
    // by its folder's entries.
    void HandleDropFiles(const std::vector<std::string>& paths);

signals:
    // An intake of files up to position `maximum` has begun.
    void ProgressStarted(int maximum);
    void ProgressMoved(int position);
    // The intake has ended, well or not.
    void ProgressEnded();

private:
    // Starts the intake of `paths`; `position[k]` is where the bar stands once entry k is in,
    // `last` where it ends (-1: it stays where it is).
    void Begin(std::vector<std::string> paths, int maximum, std::vector<int> position, int last);
    void End();

    TPlaylist& FPlaylist;
    TDialogs& FDialogs;
    QWidget* FDialogParent;
    TFileDialogInfo FAddDialog;
    bool FActive = false; // the intake under way is this object's
    std::vector<int> FPosition;
    int FLast = 0;
};
