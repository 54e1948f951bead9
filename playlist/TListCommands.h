#pragma once

#include "playlist/TFileIntake.h"
#include "ui/TFileDialogInfo.h"

#include <QCoreApplication>
#include <QList>

#include <functional>
#include <string>

class QAction;
class QMenu;
class QObject;
class QWidget;
class TDialogs;
class TDocumentState;
class TPlaylist;

// The list commands of the main window: saving the playlist to list files and loading it back,
// the document state's transitions, and the named lists (list files in the program folder) as
// entries of the Open and Save menus. Paths are 8-bit strings, as the list files hold them.
class TListCommands
{
    Q_DECLARE_TR_FUNCTIONS(TListCommands)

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
    struct TWindow
    {
        QWidget* DialogParent;
        QWidget* View;                      // repainted once after a load, not per entry
        std::function<void()> aStopExecute; // stops playback
        std::function<void()> UpdateCaption;
        TFileIntake::TProgress Progress;
        std::function<void(const std::function<void()>&)> Guarded; // the error report of menu clicks
        TFileDialogInfo OpenDialog;
        TFileDialogInfo SaveDialog;
    };

    TListCommands(TPlaylist& playlist, TDocumentState& document, TDialogs& dialogs, TMenus menus,
                  TWindow window, std::string programFolder);

    // The folder of the named lists, with its trailing separator.
    const std::string& ProgramFolder() const { return FProgramFolder; }
    void SetProgramFolder(std::string folder);
    // The file of the named list `name`: program folder + name + ".lst", or the file already
    // there whose ending differs from ".lst" in letter case only.
    std::string ListPathFromName(const std::string& name) const;

    void SaveListToFile(const std::string& path);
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

private:
    using TClick = void (TListCommands::*)(QObject*);

    // Asks the Yes/No/Cancel question about unsaved changes and saves on Yes; false on Cancel.
    bool SaveChangesFirst(const QString& question);
    QAction* NewEntry(QMenu* menu, const QString& caption, const QByteArray& path, TClick click);
    void AddMenuItems(QMenu* target, TClick click, const QList<QAction*>& source);

    TPlaylist& FPlaylist;
    TDocumentState& FDocument;
    TDialogs& FDialogs;
    TMenus FMenus;
    TWindow FWindow;
    std::string FProgramFolder;
};
