#pragma once

#include "ui/TFileDialogInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TDialogs;
class TPlaylist;

// Brings files into the playlist: from the add dialog and from files dropped on the list. Both
// show the progress overlay and the busy cursor, and take both down again also on an error.
class TFileIntake
{
public:
    // The main window's progress overlay.
    struct TProgress
    {
        std::function<void(int)> Show; // ShowProgress(maximum)
        std::function<void(int)> SetPosition;
        std::function<void()> Hide; // HideProgress
    };

    // addDialog: the add dialog's title and filter, as the main window describes it.
    TFileIntake(TPlaylist& playlist, TDialogs& dialogs, QWidget* dialogParent, TFileDialogInfo addDialog,
                TProgress progress);

    // The add dialog: every chosen file goes to the playlist, unfiltered (a file of another type
    // is reported as an invalid image). Cancelling changes nothing.
    void AddFiles();
    // Dropped paths, in the order given: existing files (not folders) matching the picture
    // masks are added; anything else is skipped without a message.
    // Paths are the file system's bytes. A name the add dialog could not decode is found again
    // by its folder's entries.
    void HandleDropFiles(const std::vector<std::string>& paths);

private:
    TPlaylist& FPlaylist;
    TDialogs& FDialogs;
    QWidget* FDialogParent;
    TFileDialogInfo FAddDialog;
    TProgress FProgress;
};
