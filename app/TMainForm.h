#pragma once

#include "playlist/TDocumentState.h"
#include "settings/FileLocations.h"
#include "settings/TSettings.h"
#include "settings/TSettingsStore.h"
#include "ui/TFileDialogInfo.h"
#include "ui/TNotifyArea.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/desktop/TMonitorLayout.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QSize>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QListView;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TAboutDlg;
class TBlinkyForm;
class TDialogs;
class TEntryFollower;
class TFileIntake;
class TListCommands;
class TMonitorWatch;
class TPlayback;
class TPlaylist;
class TPlaylistDelegate;
class TSessionKeeper;
class TSettingsDlg;
class TTrayIcon;
class TWorkerPool;

// The main window, the hub of the program: owns every command, the menus, the tool bar, the
// playlist view, the change timer and the tray icon, and connects the subsystems.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char* Title = "Orvane Wallpaper Changer";

    TMainForm(TDialogs& dialogs, TFileLocations files,
              std::unique_ptr<TNotifyArea> notifyArea = CreateNotifyArea(QString::fromLatin1(Title)),
              QWidget* parent = nullptr);
    ~TMainForm() override;

    TSettings& Settings() { return FSettings; }
    TDocumentState& Document() { return FDocument; }
    TPlaylist& Playlist() { return *FPlaylist; }
    TPlayback& Playback() { return *FPlayback; }
    TSessionKeeper& Session() { return *FSession; }
    // Puts back the playlist and playback of the last run (at program start).
    void RestoreSession();
    // Writes the state file now: at Exit and when the desktop session ends.
    void SaveSession();
    // The start by the desktop session: the first-show work, then the window waits in the tray
    // (or shows itself where no tray host comes up).
    void StartInTray();
    // A command sent by a later start from the command line: next, previous, play, pause, stop,
    // show.
    void RemoteCommand(const QString& command);
    // The command by which a later start brings this window forward; `token` is the activation
    // token its launcher gave it (Wayland), or empty.
    static QString ActivateCommand(const QString& token);
    // Marks the rows of the picture on the desktop and of the next one.
    void UpdateMarks();
    // The progress overlay in the middle of the window, used by the intakes and list loading.
    void ShowProgress(int maximum);
    void HideProgress();

    void UpdateCaption();
    void HideToTray();
    void OfferMinimising(bool offer);
    void ShowFromTray();
    // While in the tray: shows the window again when the notification area has gone.
    void TrayHostWatchTimer();
    void LoadSettings();
    void SaveSettings();
    // The settings dialog and the About box, made when first opened: at start their widgets
    // and fonts would take memory for windows that may never open.
    TSettingsDlg& SettingsDialog();
    TAboutDlg& AboutDialog();
    // Shows the program's help text `name` in a text window titled `title`.
    void ShowInfoText(const QString& name, const QString& title);
    // Fills the named-list entries behind the fixed separators of the Open and Save menus.
    void RebuildListMenus();
    // The folder of the named lists (the executable's unless a test gives another).
    void SetProgramFolder(const std::string& folder);

    // Reports an error that escaped `work` in the application's error box.
    void Guarded(const std::function<void()>& work);

signals:
    // Exit has closed the window for good: the program ends.
    void Ended();

public slots:
    void tiSysTrayClick();
    void aHideExecute();
    void aCloseExecute();
    void aPlayExecute();
    void aPauseExecute();
    void aStopExecute();
    void aAddFilesExecute();
    void aAddFolderExecute();
    void aDeleteExecute();
    void aSettingsExecute();
    void aAboutExecute();
    void aSaveToFileExecute();
    void aOpenFromFileExecute();
    void aSaveToCurrentListExecute();
    void aSaveToNewListExecute();
    void aNewExecute();
    void aNextExecute();
    void aPreviousExecute();
    void aShuffleExecute();
    void aEachMonitorExecute();
    void aAutostartExecute();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The window's parts under their design names, which are also their object names: tests
    // find them by name, as the user interface shows them.
    // Commands, in the order of the action list.
    QAction* aClose;
    QAction* aShowPgm;
    QAction* aStop;
    QAction* aPlay;
    QAction* aPause;
    QAction* aHide;
    QAction* aAddFiles;
    QAction* aAddFolder;
    QAction* aDelete;
    QAction* aSettings;
    QAction* aAbout;
    QAction* aSaveToFile;
    QAction* aOpenFromFile;
    QAction* aSaveToCurrentList;
    QAction* aSaveToNewList;
    QAction* aNew;
    QAction* aNext;
    QAction* aPrevious;
    QAction* aShuffle;     // checkable
    QAction* aEachMonitor; // checkable: a picture of its own on each monitor
    QAction* aAutostart;   // checkable: the program starts with the desktop session
    QList<QAction*> alActions;
    // The pictures of the commands, indexed by TCommandPicture.
    enum class TCommandPicture
    {
        None = -1,
        Exit,
        Window, // show and hide
        Play,
        Pause,
        Stop,
        Add,
        AddFolder,
        Delete,
        Settings,
        About,
        Save,
        Open,
        New,
        Next,
        Previous,
        Shuffle
    };
    QList<QIcon> ilMainActions;
    const QIcon& CommandPicture(TCommandPicture picture) const
    {
        return ilMainActions.at(static_cast<qsizetype>(picture));
    }

    QMenuBar* mmMainMenu;
    QMenu* hmFile;
    QMenu* miOpen;
    QMenu* miSave;
    QMenu* hmList;
    QMenu* hmControl;
    QMenu* hmHelp;
    QMenu* pmOpen;
    QMenu* pmSave;
    QMenu* pmSysTray;
    // The fixed separators; the named-list entries follow each of them.
    QAction* mbOpen;
    QAction* mbSave;
    QAction* mbOpen2;
    QAction* mbSave2;

    QToolBar* tbToolBar;
    QToolButton* btnOpen;
    QToolButton* btnSave;
    QListView* lbItems;
    QStatusBar* sbState;
    QFrame* fldProgress;
    QFrame* spProgressFrame;
    QPushButton* btnProgressFrame;
    QProgressBar* pbProgress;
    QPushButton* btnStopIntake; // stops reading pictures in (so does Esc)
    QTimer* ttChange;
    TTrayIcon* tiSysTray;
    // Made hidden when first needed (SettingsDialog, AboutDialog) and shown modally.
    TSettingsDlg* SettingsDlg = nullptr;
    TAboutDlg* AboutDlg = nullptr;
    TBlinkyForm* BlinkyForm = nullptr;

    const TFileDialogInfo OpenPicDlg;
    const TFileDialogInfo OpenDialog;
    const TFileDialogInfo SaveDialog;

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateClientArea();
    void FormCreate();
    // The start-up work of the first show: FormShow, then the last run's state.
    void FirstShow();
    // Says where the files are kept when they cannot be kept beside the program.
    void TellUserFolders();
    void FormShow();
    void FormClose(QCloseEvent& event);
    void FormDestroy();
    // Disables the commands that change or save the list while an intake runs.
    void HoldListCommands(bool held);
    void ApplyBounds(const TWindowBounds& bounds);
    void FitPendingOuterSize();
    QAction* NewAction(const char* name, const char* category, const QString& caption, const QString& hint,
                       TCommandPicture picture, void (TMainForm::*handler)());

    static constexpr std::array<const char*, 4> StateNames{QT_TR_NOOP("Stopped"), QT_TR_NOOP("Running"), "",
                                                           "*"};

    TDialogs& FDialogs;
    TSettingsStore FSettingsStore;
    TSettings FSettings;
    TDocumentState FDocument;
    // The processes that decode pictures for the intake (from FormCreate on);
    // before the playlist, whose intake may still be ending them when it goes.
    std::shared_ptr<TWorkerPool> FDecoders;
    // The change's worker, shared with the change that may still run on its thread at the end.
    std::shared_ptr<TWorkerPool> FChangeDecoder;
    std::unique_ptr<TPlaylist> FPlaylist;
    std::unique_ptr<TFileIntake> FIntake;
    std::unique_ptr<TListCommands> FListCommands;
    // The wallpaper changer and the snapshot of settings and monitors its change works from.
    struct TChange
    {
        TSettings Settings;
        TMonitorLayout Layout;
        std::optional<TWallpaperChanger> Changer;
    };
    std::shared_ptr<TChange> FChange;
    std::unique_ptr<TSessionKeeper> FSession;
    TPlaylistDelegate* FDelegate = nullptr;
    TEntryFollower* FFollower = nullptr;
    const TFileLocations FFiles;
    // The files go to the user's folders for the first time: the user is told where, once.
    const bool FFirstInUserFolders;
    TPlayback* FPlayback = nullptr;
    TMonitorWatch* FMonitorWatch = nullptr;
    bool FClosing = false;
    bool FShown = false;
    bool FReadingRestored = false; // the progress overlay shows the last run's entries read again
    QTimer* FTrayHostWatch;
    // The outer size asked for before the window manager's frame was known.
    QSize FPendingOuterSize;
    // The position the settings gave, saved again where the window's own is unknown (Wayland).
    QPoint FStoredPosition;
};
