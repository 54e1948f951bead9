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
// signal their progress and show the busy cursor; the progress ends also on an error.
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
    // Dropped paths, in the order given: existing files (not folders) matching the picture
    // masks are added; anything else is skipped without a message.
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
    class TShownProgress;

    TPlaylist& FPlaylist;
    TDialogs& FDialogs;
    QWidget* FDialogParent;
    TFileDialogInfo FAddDialog;
};
