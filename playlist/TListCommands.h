#pragma once

#include "ui/TFileDialogInfo.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TDialogs;
class TDocumentState;
class TPlaylist;

// The list commands of the main window: saving the playlist to list files and loading it back,
// the document state's transitions, and the named lists (list files in the program folder) as
// entries of the Open and Save menus. Paths are 8-bit strings, as the list files hold them.
// What the window is to do about it (stop playing, refresh the caption, the progress of a load,
// an error of a menu entry) is signalled; questions go through the dialogs.
class TListCommands : public QObject
{
    Q_OBJECT

public:
    // A menu whose entries after `Separator` are the named lists.
    struct TListMenu
    {
        QMenu* Menu;
        QAction* Separator;
    };
    struct TMenus
    {
        TListMenu miOpen, miSave, pmOpen, pmSave;
    };
    // openDialog, saveDialog: the list-file dialogs' titles and filters.
    TListCommands(TPlaylist& playlist, TDocumentState& document, TDialogs& dialogs, TMenus menus,
                  QWidget* dialogParent, TFileDialogInfo openDialog, TFileDialogInfo saveDialog,
                  std::string programFolder, QObject* parent = nullptr);

    // The folder of the named lists, with its trailing separator.
    const std::string& ProgramFolder() const { return FProgramFolder; }
    void SetProgramFolder(std::string folder);
    // The file of the named list `name`: program folder + name + ".lst", or the file already
    // there whose ending differs from ".lst" in letter case only.
    std::string ListPathFromName(const std::string& name) const;

    void SaveListToFile(const std::string& path);
    // Starts reading the list in and returns; the document takes the file's name once the
    // playlist's intake has ended (LoadingChanged(false)). Ignored while an intake runs.
    void LoadListFromFile(const std::string& path);
    void OpenListWithPrompt(const std::string& path);
    void RebuildListMenus();
    void OpenListMenuClick(QObject* sender);
    void SaveListMenuClick(QObject* sender);

    void aNewExecute();
    void aOpenFromFileExecute();
    void aSaveToFileExecute();
    void aSaveToNewListExecute();
    void aSaveToCurrentListExecute();

signals:
    // Playback is to stop: another list takes the playlist's place.
    void StopRequested();
    // The document's name or state has changed.
    void CaptionChanged();
    // A list file is read in (true) or done (false): the view repaints once, at the end.
    void LoadingChanged(bool loading);
    // The progress of reading a list file in, lines up to `maximum`; ended also on an error.
    void ProgressStarted(int maximum);
    void ProgressMoved(int position);
    void ProgressEnded();
    // A named-list entry's command failed with this message.
    void Failed(const QString& message);

private:
    using TClick = void (TListCommands::*)(QObject*);

    // Asks the Yes/No/Cancel question about unsaved changes and saves on Yes; false on Cancel.
    bool SaveChangesFirst(const QString& question);
    QAction* NewEntry(QMenu* menu, const QString& caption, const QByteArray& path, TClick click);
    void AddMenuItems(QMenu* target, TClick click, const QList<QAction*>& source);
    void LoadEnded(bool completed);

    TPlaylist& FPlaylist;
    TDocumentState& FDocument;
    TDialogs& FDialogs;
    TMenus FMenus;
    QWidget* FDialogParent;
    TFileDialogInfo FOpenDialog;
    TFileDialogInfo FSaveDialog;
    std::string FProgramFolder;
    // The list file being read in, the line of each of its pictures, and its number of lines.
    std::optional<std::string> FLoadingPath;
    std::vector<int> FLineOf;
    int FLineCount = 0;
};
