#include "playlist/TListCommands.h"

#include "ui/ErrorReport.h"

#include "playlist/ListFile.h"
#include "playlist/ListNames.h"
#include "playlist/TDocumentState.h"
#include "playlist/TPlaylist.h"
#include "ui/TDialogs.h"
#include "utils/FileRoutines.h"
#include "utils/MaskList.h"
#include "utils/RegularFile.h"
#include "utils/qt/PathText.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Qt menus take "&" as a mnemonic marker; a name shows it literally.
QString MenuCaption(const std::string& name)
{
    return DecodePath(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

TListCommands::TListCommands(TPlaylist& playlist, TDocumentState& document, TDialogs& dialogs, TMenus menus,
                             QWidget* dialogParent, TFileDialogInfo openDialog, TFileDialogInfo saveDialog,
                             std::string programFolder, QObject* parent)
    : QObject(parent), FPlaylist(playlist), FDocument(document), FDialogs(dialogs), FMenus(menus),
      FDialogParent(dialogParent), FOpenDialog(std::move(openDialog)), FSaveDialog(std::move(saveDialog)),
      FProgramFolder(SetTrailingBackslash(programFolder, true))
{
    TImageIntake& intake = FPlaylist.Intake();
    connect(&intake, &TImageIntake::EntryReady, this,
            [this](int k, const std::string&, const TIntakeResult&) {
                if (FLoadingPath)
                    emit ProgressMoved(FLineOf[static_cast<std::size_t>(k)] + 1);
            });
    connect(&intake, &TImageIntake::Ended, this, [this](bool completed) { LoadEnded(completed); });
}

void TListCommands::SetProgramFolder(std::string folder)
{
    FProgramFolder = SetTrailingBackslash(folder, true);
}

std::string TListCommands::ListPathFromName(const std::string& name) const
{
    // Where letter case counts, "Summer.LST" is still the list "Summer": saving under that name
    // replaces it instead of adding a second "Summer" beside it.
    const std::string path = ::ListPathFromName(FProgramFolder, name);
    if (PathExists(path))
        return path;
    const std::string stem = FProgramFolder + name;
    std::vector<std::string> files;
    ListFilesInDir(FProgramFolder, files);
    for (const std::string& file : files)
        if (file.size() == path.size() && file.compare(0, stem.size(), stem) == 0 &&
            EnsureListExtension(file) == file)
            return file;
    return path;
}

// --- Reading and writing --------------------------------------------------------------------

void TListCommands::SaveListToFile(const std::string& path)
{
    std::vector<std::string> lines;
    for (const std::string& entry : FPlaylist.Model().Paths())
        lines.push_back(entry);
    WriteListFile(path, lines);
    FDocument.Saved(path);
    emit CaptionChanged();
    RebuildListMenus();
}

void TListCommands::LoadListFromFile(const std::string& path)
{
    if (FPlaylist.Intake().Running())
        return;
    emit StopRequested();
    // Read before clearing: a file that cannot be read leaves the playlist as it was, so a later
    // save to the current list cannot write an emptied playlist over that list's file.
    const std::vector<std::string> lines = ReadListFile(path);
    emit LoadingChanged(true);
    FDocument.SetLoading(true);
    FPlaylist.ClearList();
    const int count = static_cast<int>(lines.size());
    emit ProgressStarted(count);
    // Only lines naming an existing file go to the playlist, in file order; the rest are
    // dropped without a word. The pictures decode in parallel but are added in line order.
    std::vector<std::string> files;
    FLineOf.clear();
    for (int k = 0; k < count; ++k)
    {
        const std::string& file = lines[static_cast<std::size_t>(k)];
        if (IsRegularFile(file))
        {
            files.push_back(file);
            FLineOf.push_back(k);
        }
    }
    FLoadingPath = path;
    FLineCount = count;
    FPlaylist.AddImages(std::move(files));
}

void TListCommands::LoadEnded(bool completed)
{
    if (!FLoadingPath)
        return;
    const std::string path = *std::exchange(FLoadingPath, std::nullopt);
    emit ProgressMoved(FLineCount);
    emit ProgressEnded();
    emit LoadingChanged(false);
    FDocument.SetLoading(false);
    FDocument.Loaded(path);
    // Stopped part way: what is shown is not what the file holds.
    if (!completed)
        FPlaylist.MarkModified();
    emit CaptionChanged();
    RebuildListMenus();
}

bool TListCommands::SaveChangesFirst(const QString& question)
{
    if (!FDocument.Modified())
        return true;
    switch (FDialogs.Message(FDialogParent, QMessageBox::Question, QString(), question,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes))
    {
    case QMessageBox::Yes:
        // Goes on even when no save took place (the name box may have been cancelled).
        aSaveToCurrentListExecute();
        return true;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TListCommands::OpenListWithPrompt(const std::string& path)
{
    if (!SaveChangesFirst(tr("The list \"%1\" has changed. Do you want to save the changes?")
                              .arg(DecodePath(FDocument.ListName()))))
        return;
    LoadListFromFile(path);
}

// --- Named-list menus -----------------------------------------------------------------------

void TListCommands::RebuildListMenus()
{
    for (const TListMenu& list : {FMenus.miOpen, FMenus.miSave, FMenus.pmOpen, FMenus.pmSave})
    {
        const QList<QAction*> actions = list.Menu->actions();
        const qsizetype separator = actions.indexOf(list.Separator);
        if (separator < 0)
            continue;
        for (qsizetype k = actions.size() - 1; k > separator; --k)
        {
            list.Menu->removeAction(actions[k]);
            // The clicked entry may be the one whose handler is running now.
            actions[k]->deleteLater();
        }
    }

    std::vector<std::string> files;
    ListFilesInDir(FProgramFolder, files);
    FilterByMaskList(files, "*.lst");
    if (files.empty())
        return;
    // Each entry keeps the file it came from, so a name whose ending differs in letter case, or
    // a caption a desktop has given an accelerator marker, still reaches that file.
    QList<QAction*> entries;
    for (const std::string& file : files)
        entries << NewEntry(FMenus.miOpen.Menu, MenuCaption(ListNameFromPath(file)),
                            QByteArray::fromStdString(file), &TListCommands::OpenListMenuClick);
    AddMenuItems(FMenus.miSave.Menu, &TListCommands::SaveListMenuClick, entries);
    AddMenuItems(FMenus.pmOpen.Menu, &TListCommands::OpenListMenuClick, entries);
    AddMenuItems(FMenus.pmSave.Menu, &TListCommands::SaveListMenuClick, entries);
}

QAction* TListCommands::NewEntry(QMenu* menu, const QString& caption, const QByteArray& path, TClick click)
{
    auto* entry = new QAction(caption, menu);
    entry->setData(path);
    menu->addAction(entry);
    QObject::connect(entry, &QAction::triggered, entry, [this, entry, click] {
        if (const std::optional<QString> error =
                GuardedError([this, entry, click] { (this->*click)(entry); }))
            emit Failed(*error);
    });
    return entry;
}

void TListCommands::AddMenuItems(QMenu* target, TClick click, const QList<QAction*>& source)
{
    for (const QAction* item : source)
        NewEntry(target, item->text(), item->data().toByteArray(), click);
}

void TListCommands::OpenListMenuClick(QObject* sender)
{
    if (const auto* entry = qobject_cast<QAction*>(sender))
        OpenListWithPrompt(entry->data().toByteArray().toStdString());
}

void TListCommands::SaveListMenuClick(QObject* sender)
{
    if (const auto* entry = qobject_cast<QAction*>(sender))
        SaveListToFile(entry->data().toByteArray().toStdString());
}

// --- Commands -------------------------------------------------------------------------------

void TListCommands::aNewExecute()
{
    if (!SaveChangesFirst(tr("The list was changed since last saving. Do you want to save those changes?")))
        return;
    emit StopRequested();
    FDocument.Reset();
    FPlaylist.ClearList();
    emit CaptionChanged();
}

void TListCommands::aOpenFromFileExecute()
{
    const QString file = FDialogs.OpenFile(FDialogParent, FOpenDialog.Title, FOpenDialog.Filter);
    if (file.isEmpty())
        return;
    LoadListFromFile(EncodePath(file));
}

void TListCommands::aSaveToFileExecute()
{
    const QString file = FDialogs.SaveFile(FDialogParent, FSaveDialog.Title, FSaveDialog.Filter);
    if (file.isEmpty())
        return;
    SaveListToFile(EnsureListExtension(EncodePath(file)));
}

void TListCommands::aSaveToNewListExecute()
{
    const std::optional<QString> answer = FDialogs.InputText(
        FDialogParent, tr("Save to new list"), tr("Enter the new list's name:"), tr("Untitled"), 255);
    if (!answer)
        return;
    const std::string name = EncodePath(*answer);
    if (!IsValidListName(name))
    {
        // Message boxes show "&" as it is; only menus and buttons take it as a marker.
        FDialogs.Message(FDialogParent, QMessageBox::Critical, QString(),
                         tr("The name must not contain the following characters:\r\\ / : * ? \" < > | &"),
                         QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    const std::string path = ListPathFromName(name);
    if (PathExists(path) &&
        FDialogs.Message(FDialogParent, QMessageBox::Question, QString(),
                         tr("A list with that name already exists. Do you want to overwrite it?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    SaveListToFile(path);
}

void TListCommands::aSaveToCurrentListExecute()
{
    if (FDocument.ListSaved())
        SaveListToFile(FDocument.ListFileName());
    else
        aSaveToNewListExecute();
}
