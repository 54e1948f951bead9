#include "app/TMainForm.h"

#include "app/DecoderProgram.h"
#include "app/TSessionKeeper.h"
#include "graphics/LoadWallpaperPicture.h"
#include "graphics/TPictureLoader.h"
#include "playlist/ListNames.h"
#include "playlist/TDropTarget.h"
#include "playlist/TEntryFollower.h"
#include "playlist/TFileIntake.h"
#include "playlist/TImageIntake.h"
#include "playlist/TListCommands.h"
#include "playlist/TPlaylist.h"
#include "playlist/TPlaylistDelegate.h"
#include "playlist/ThumbnailWorker.h"
#include "settings/InfoText.h"
#include "settings/TSettingsDlg.h"
#include "ui/CommandIcon.h"
#include "ui/ErrorReport.h"
#include "ui/IconicStartHint.h"
#include "ui/TAboutDlg.h"
#include "ui/TBlinkyForm.h"
#include "ui/TDialogs.h"
#include "ui/TTrayIcon.h"
#include "utils/Autostart.h"
#include "utils/ExecutablePath.h"
#include "utils/FileRoutines.h"
#include "utils/TWorkerPool.h"
#include "utils/qt/PathText.h"
#include "wallpaper/CurrentMonitorLayout.h"
#include "wallpaper/EachMonitorOrder.h"
#include "wallpaper/TMonitorWatch.h"
#include "wallpaper/TPlayback.h"
#include "wallpaper/TWallpaperChanger.h"
#include "wallpaper/TWallpaperComposer.h"
#include "wallpaper/WallpaperWorker.h"
#include "wallpaper/desktop/CreateWallpaperApplier.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48})
    {
        // Read as the PNGs they are: a reader left to find the format asks every image plugin,
        // which loads them all and their codec libraries into the window's process.
        QImageReader reader(QStringLiteral(":/icons/orvane-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImageReader(&reader));
    }
    return icon;
}

// Wayland compositors place windows themselves: a client can neither set nor learn its position.
bool CompositorPlacesWindows()
{
    // A prefix test, because Qt has more than one such platform name, for example "wayland" and
    // "wayland-egl".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Reads the font database before the window makes anything else: reading it frees thousands of
// records among the ones it keeps, and the window's own small objects, made after it, fill those
// gaps instead of growing the heap (0.4 MB with a few thousand fonts installed).
void ReadFontDatabase(const QFont& font)
{
    (void)QFontMetrics(font).height();
}

} // namespace

TMainForm::TMainForm(TDialogs& dialogs, TFileLocations files, std::unique_ptr<TNotifyArea> notifyArea,
                     QWidget* parent)
    : QMainWindow(parent), OpenPicDlg{tr("Add image files"), TPictureLoader::DialogFilter()},
      OpenDialog{QString(), tr("Playlists (*.lst)")}, SaveDialog{QString(), tr("Playlist (*.lst)")},
      FDialogs(dialogs), FSettingsStore(files.IniFile), FFiles(std::move(files)),
      FFirstInUserFolders(FFiles.PerUser && !PathExists(FFiles.IniFile) && !PathExists(FFiles.StateFile))
{
    Q_INIT_RESOURCE(orvane);
    FSettings.DefaultSaveDir = FFiles.WallpaperFolder;
    ReadFontDatabase(font());
    setObjectName(QStringLiteral("MainForm"));
    // A closed window goes to the tray, so there is nothing to minimise to; without a tray the
    // window gains minimising when it is closed (HideToTray).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(Title));
    setWindowIcon(ProgramIcon());
    resize(714, 478);
    move(288, 209);

    // Our own pictures rather than the icon theme's: theirs are often monochrome glyphs of the
    // light palette that vanish on a dark tool bar, and the same grey for a running command as
    // for an idle one. In the order of TCommandPicture.
    for (const char* picture : {"exit", "window", "play", "pause", "stop", "add", "addfolder", "delete",
                                "settings", "about", "save", "open", "new", "next", "previous", "shuffle"})
        ilMainActions.append(CommandIcon(picture));

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateClientArea();

    // A change decodes its picture in a worker process of its own, off the UI thread; the worker
    // ends with the change.
    FChangeDecoder = std::make_shared<TWorkerPool>(DecoderProgram());
    TWallpaperChanger::TDirectComposer composer =
        [pool = FChangeDecoder, compose = WorkerComposer(*FChangeDecoder)](
            const std::string& path, const TMonitorLayout& layout, QColor background, TFit fit) {
            const auto endWorker = qScopeGuard([&pool] { pool->EndIdle(); });
            return compose(path, layout, background, fit);
        };
    // One changer for the program's life. A change runs off the UI thread on a snapshot of what it
    // reads, taken on the UI thread when the change is asked for; playback starts no change while
    // one runs, so the snapshot is never written while a change reads it. A change still running
    // at the end holds both.
    FChange = std::make_shared<TChange>();
    FChange->Changer.emplace(
        FChange->Settings, LoadWallpaperPicture, CreateWallpaperApplier,
        [change = FChange.get()] { return change->Layout; }, composer);
    const auto snapshot = [this](const TMonitorLayout& layout) {
        FChange->Settings = FSettings;
        FChange->Layout = layout;
        return FChange;
    };
    const auto change = [snapshot](const TMonitorLayout& layout, const std::vector<std::string>& paths) {
        return [change = snapshot(layout), paths] { change->Changer->ChangeWallpaper(paths); };
    };
    FPlayback = new TPlayback(
        FSettings,
        TPlayback::TPlaylist{[this] { return static_cast<std::int32_t>(FPlaylist->Model().Count()); },
                             [this](std::int32_t index) { return FPlaylist->Model().Path(index); }},
        [change](const std::string& path) -> std::function<void()> {
            return change(CurrentMonitorLayout(), {path});
        },
        [this] {
            return TWallpaperChanger::FileSizes(FSettings, CurrentMonitorLayout(), CreateWallpaperApplier);
        },
        FolderFreeSpace, this);
    FPlayback->SetDesktop(
        {CurrentMonitorLayout,
         [this](std::int32_t entry) { return ShapeOf(FPlaylist->Model().Info(entry).ImageSize); }, change,
         [snapshot]() -> std::function<void()> {
             return [change = snapshot(CurrentMonitorLayout())] { change->Changer->ApplySaved(); };
         }});
    // A change of monitors shows the pictures again, fitted to the monitors as they are now.
    FMonitorWatch = new TMonitorWatch(CurrentMonitorLayout, this);
    connect(FMonitorWatch, &TMonitorWatch::Changed, this, [this] {
        if (FPlayback->Applied())
            FPlayback->Reapply();
    });
    connect(FPlayback, &TPlayback::StateChanged, this, &TMainForm::UpdateCaption);
    connect(FPlayback, &TPlayback::Warning, this, [this](const QString& text) {
        FDialogs.Message(this, QMessageBox::Warning, QString(), text, QMessageBox::Ok, QMessageBox::Ok);
    });
    connect(FPlayback, &TPlayback::Failed, this,
            [this](const QString& message) { ShowErrorReport(FDialogs, this, message); });
    ttChange = FPlayback->ttChange;
    ttChange->setObjectName(QStringLiteral("ttChange"));

    tiSysTray = new TTrayIcon(this, std::move(notifyArea));
    tiSysTray->setObjectName(QStringLiteral("tiSysTray"));
    tiSysTray->SetIcon(ProgramIcon());
    tiSysTray->SetTip(tr("Click to show Orvane Wallpaper Changer"));
    tiSysTray->SetPopupMenu(pmSysTray);
    tiSysTray->OnClick = [this](QObject*) { Guarded([this] { tiSysTrayClick(); }); };
    FTrayHostWatch = new QTimer(this);
    FTrayHostWatch->setInterval(1000);
    connect(FTrayHostWatch, &QTimer::timeout, this, [this] { Guarded([this] { TrayHostWatchTimer(); }); });

    Guarded([this] { FormCreate(); });
}

// Makes the dialog at its first use and returns the same one afterwards. The connection belongs
// inside the condition: made on every call, it would open the information text once for each
// earlier call.
TSettingsDlg& TMainForm::SettingsDialog()
{
    if (SettingsDlg == nullptr)
    {
        SettingsDlg = new TSettingsDlg(FDialogs, this);
        connect(SettingsDlg, &TSettingsDlg::InfoTextRequested, this,
                [this](const QString& name, const QString& title) {
                    Guarded([&] { ShowInfoText(name, title); });
                });
    }
    return *SettingsDlg;
}

// Makes the About box and its BlinkyForm together at the first use, so that neither exists without
// the other. Both are then kept until the form, the parent of the box, is destroyed.
TAboutDlg& TMainForm::AboutDialog()
{
    if (AboutDlg == nullptr)
    {
        AboutDlg = new TAboutDlg(this);
        // Owned by the About box, so that it stacks above it.
        BlinkyForm = new TBlinkyForm(AboutDlg);
        AboutDlg->SetBlinkyForm(BlinkyForm);
    }
    return *AboutDlg;
}

// The body runs before the members are destroyed, so FormDestroy can still reach the list view and
// the playlist model attached to it.
TMainForm::~TMainForm()
{
    Guarded([this] { FormDestroy(); });
}

// Makes an action, connects it to a member function through Guarded and registers it with the
// window and in alActions. With an empty hint the tool tip is the caption without its "&" marks,
// so aShowPgm gets "Show Program". The action is a child of the form, and the returned pointer
// does not pass on ownership.
QAction* TMainForm::NewAction(const char* name, const char* category, const QString& caption,
                              const QString& hint, TCommandPicture picture, void (TMainForm::*handler)())
{
    auto* action = picture == TCommandPicture::None ? new QAction(caption, this)
                                                    : new QAction(CommandPicture(picture), caption, this);
    action->setObjectName(QLatin1String(name));
    action->setProperty("category", QLatin1String(category));
    // The hint is the tool tip only: a status tip would overwrite the status bar's fixed text.
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    addAction(action); // shortcuts work while the window has the focus, whatever the menus do
    alActions.append(action);
    return action;
}

void TMainForm::CreateActions()
{
    using P = TCommandPicture;
    aClose = NewAction("aClose", "File", tr("E&xit"), tr("Exit"), P::Exit, &TMainForm::aCloseExecute);
    aShowPgm =
        NewAction("aShowPgm", "File", tr("&Show Program"), QString(), P::Window, &TMainForm::tiSysTrayClick);
    aStop = NewAction("aStop", "Control", tr("S&top"), tr("Stop"), P::Stop, &TMainForm::aStopExecute);
    aPlay = NewAction("aPlay", "Control", tr("&Play"), tr("Play"), P::Play, &TMainForm::aPlayExecute);
    aPause = NewAction("aPause", "Control", tr("P&ause"), tr("Pause"), P::Pause, &TMainForm::aPauseExecute);
    aHide = NewAction("aHide", "File", tr("&Hide"), tr("Hide"), P::Window, &TMainForm::aHideExecute);
    aAddFiles = NewAction("aAddFiles", "List", tr("&Add files..."), tr("Add files"), P::Add,
                          &TMainForm::aAddFilesExecute);
    aAddFolder = NewAction("aAddFolder", "List", tr("Add &Folder..."), tr("Add a folder of pictures"),
                           P::AddFolder, &TMainForm::aAddFolderExecute);
    aDelete = NewAction("aDelete", "List", tr("&Delete"), tr("Delete selected"), P::Delete,
                        &TMainForm::aDeleteExecute);
    aSettings = NewAction("aSettings", "Control", tr("S&ettings"), tr("Settings"), P::Settings,
                          &TMainForm::aSettingsExecute);
    aAbout = NewAction("aAbout", "", tr("&About..."), QString(), P::About, &TMainForm::aAboutExecute);
    aSaveToFile = NewAction("aSaveToFile", "File", tr("To &file..."), tr("Save list to file"), P::Save,
                            &TMainForm::aSaveToFileExecute);
    aOpenFromFile = NewAction("aOpenFromFile", "File", tr("&From file..."), tr("Open list from file"),
                              P::Open, &TMainForm::aOpenFromFileExecute);
    aSaveToCurrentList = NewAction("aSaveToCurrentList", "File", tr("To &current list"),
                                   tr("Save current list"), P::Save, &TMainForm::aSaveToCurrentListExecute);
    aSaveToNewList = NewAction("aSaveToNewList", "File", tr("To &new list..."), tr("Save new list"), P::Save,
                               &TMainForm::aSaveToNewListExecute);
    aNew = NewAction("aNew", "File", tr("&New"), tr("New"), P::New, &TMainForm::aNewExecute);
    aNext = NewAction("aNext", "Control", tr("&Next"), tr("Next picture"), P::Next, &TMainForm::aNextExecute);
    aPrevious = NewAction("aPrevious", "Control", tr("P&revious"), tr("Previous picture"), P::Previous,
                          &TMainForm::aPreviousExecute);
    aShuffle = NewAction("aShuffle", "Control", tr("S&huffle"), tr("Shuffle the order"), P::Shuffle,
                         &TMainForm::aShuffleExecute);
    aShuffle->setCheckable(true);
    aEachMonitor =
        NewAction("aEachMonitor", "Control", tr("&Different Picture on Each Monitor"),
                  tr("Give each monitor a picture of its own"), P::None, &TMainForm::aEachMonitorExecute);
    aEachMonitor->setCheckable(true);
    aPlay->setCheckable(true); // checked while playing, so the tool bar shows what is in effect
    aAutostart = NewAction("aAutostart", "Control", tr("Start &with the desktop session"), QString(), P::None,
                           &TMainForm::aAutostartExecute);
    aAutostart->setCheckable(true);

    aClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    aAddFiles->setShortcut(QKeySequence(Qt::Key_Insert));
    aSaveToCurrentList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    aNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    aNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
    aPrevious->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
}

void TMainForm::CreateMenus()
{
    const auto newMenu = [](QWidget* parent, const char* name, const QString& title) {
        auto* menu = new QMenu(title, parent);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QLatin1String(name));
        return action;
    };

    mmMainMenu = menuBar();
    mmMainMenu->setObjectName(QStringLiteral("mmMainMenu"));

    hmFile = newMenu(this, "hmFile", tr("&File"));
    hmFile->addAction(aNew);
    hmFile->addSeparator();
    miOpen = newMenu(hmFile, "miOpen", tr("&Open"));
    miOpen->setIcon(CommandPicture(TCommandPicture::Open));
    miOpen->addAction(aOpenFromFile);
    mbOpen = separator(miOpen, "mbOpen");
    hmFile->addMenu(miOpen);
    miSave = newMenu(hmFile, "miSave", tr("&Save"));
    miSave->setIcon(CommandPicture(TCommandPicture::Save));
    miSave->addActions({aSaveToCurrentList, aSaveToNewList, aSaveToFile});
    mbSave = separator(miSave, "mbSave");
    hmFile->addMenu(miSave);
    hmFile->addSeparator();
    hmFile->addActions({aHide, aClose});
    mmMainMenu->addMenu(hmFile);

    hmList = newMenu(this, "hmList", tr("&List"));
    hmList->addActions({aAddFiles, aAddFolder, aDelete});
    mmMainMenu->addMenu(hmList);

    hmControl = newMenu(this, "hmControl", tr("&Control"));
    hmControl->addActions({aPlay, aPause, aStop});
    hmControl->addSeparator();
    hmControl->addActions({aPrevious, aNext, aShuffle, aEachMonitor});
    hmControl->addSeparator();
    hmControl->addActions({aSettings, aAutostart});
    mmMainMenu->addMenu(hmControl);

    hmHelp = newMenu(this, "hmHelp", tr("&Help"));
    hmHelp->addAction(aAbout);
    mmMainMenu->addMenu(hmHelp);

    pmOpen = newMenu(this, "pmOpen", QString());
    pmOpen->addAction(aOpenFromFile);
    mbOpen2 = separator(pmOpen, "mbOpen2");

    pmSave = newMenu(this, "pmSave", QString());
    pmSave->addActions({aSaveToCurrentList, aSaveToNewList, aSaveToFile});
    mbSave2 = separator(pmSave, "mbSave2");

    pmSysTray = newMenu(this, "pmSysTray", QString());
    pmSysTray->addAction(aShowPgm);
    pmSysTray->setDefaultAction(aShowPgm); // drawn bold
    pmSysTray->addSeparator();
    pmSysTray->addActions({aPlay, aPause, aStop});
    pmSysTray->addSeparator();
    pmSysTray->addActions({aPrevious, aNext, aShuffle, aEachMonitor});
    pmSysTray->addSeparator();
    pmSysTray->addAction(aAutostart);
    pmSysTray->addSeparator();
    pmSysTray->addAction(aClose);
}

void TMainForm::CreateToolBar()
{
    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    tbToolBar->setIconSize(QSize(16, 16));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbToolBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, tbToolBar);

    const auto button = [this](const char* name, QAction* action) {
        tbToolBar->addAction(action);
        tbToolBar->widgetForAction(action)->setObjectName(QLatin1String(name));
    };
    const auto dropDown = [this](const char* name, QAction* action, QMenu* menu) {
        auto* tool = new QToolButton(tbToolBar);
        tool->setObjectName(QLatin1String(name));
        tool->setDefaultAction(action);
        tool->setMenu(menu);
        tool->setPopupMode(QToolButton::MenuButtonPopup);
        tool->setAutoRaise(true);
        tbToolBar->addWidget(tool);
        return tool;
    };

    button("btnNew", aNew);
    tbToolBar->addSeparator();
    btnOpen = dropDown("btnOpen", aOpenFromFile, pmOpen);
    btnSave = dropDown("btnSave", aSaveToCurrentList, pmSave);
    tbToolBar->addSeparator();
    button("btnAdd", aAddFiles);
    button("btnAddFolder", aAddFolder);
    button("btnDelete", aDelete);
    tbToolBar->addSeparator();
    button("btnPlay", aPlay);
    button("btnPause", aPause);
    button("btnStop", aStop);
    button("btnPrevious", aPrevious);
    button("btnNext", aNext);
    button("btnShuffle", aShuffle);
    tbToolBar->addSeparator();
    button("btnConfig", aSettings);
    button("btnHide", aHide);
    tbToolBar->addSeparator();
    button("btnExit", aClose);
}

void TMainForm::CreateClientArea()
{
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(4, 4, 4, 4);

    lbItems = new QListView(client);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbItems->setUniformItemSizes(true);
    // Rows are as wide as the list; a vertical scroll bar must not make them scroll sideways.
    lbItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbItems->setAccessibleName(tr("Playlist"));
    layout->addWidget(lbItems);
    setCentralWidget(client);

    // The progress overlay lies over the list while pictures are read in; ShowProgress places
    // its parts.
    fldProgress = new QFrame(this);
    fldProgress->setObjectName(QStringLiteral("fldProgress"));
    fldProgress->resize(337, 129);
    spProgressFrame = new QFrame(fldProgress);
    spProgressFrame->setObjectName(QStringLiteral("spProgressFrame"));
    spProgressFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    spProgressFrame->setLineWidth(1);
    spProgressFrame->setStyleSheet(
        QStringLiteral("QFrame#spProgressFrame { background: white; border: 1px solid black; }"));
    btnProgressFrame = new QPushButton(spProgressFrame);
    btnProgressFrame->setObjectName(QStringLiteral("btnProgressFrame"));
    btnProgressFrame->setEnabled(false);
    btnProgressFrame->move(1, 1);
    btnProgressFrame->setAccessibleName(tr("Reading pictures"));
    pbProgress = new QProgressBar(fldProgress);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(false);
    pbProgress->setGeometry(24, 0, 289, 25);
    pbProgress->setRange(0, 100);
    pbProgress->setAccessibleName(tr("Pictures read in"));
    // Reading pictures in may take long: this and Esc stop it, keeping what is in so far.
    btnStopIntake = new QPushButton(tr("Stop"), fldProgress);
    btnStopIntake->setObjectName(QStringLiteral("btnStopIntake"));
    btnStopIntake->setToolTip(tr("Stop adding pictures (Esc)"));
    btnStopIntake->setFocusPolicy(Qt::NoFocus);
    btnStopIntake->setShortcut(QKeySequence(Qt::Key_Escape));
    fldProgress->hide();

    sbState = statusBar();
    sbState->setObjectName(QStringLiteral("sbState"));
    auto* text =
        new QLabel(tr("Drag files into the list or use the add-dialog in LIST | ADD FILES"), sbState);
    text->setObjectName(QStringLiteral("sbStateText"));
    sbState->addWidget(text, 1);
}

// The one way from signals, timers and callbacks into the form's own work: an exception ends in
// the error report and the caller goes on. The work runs before this returns, so callers may
// capture their local variables by reference.
void TMainForm::Guarded(const std::function<void()>& work)
{
    RunGuarded(FDialogs, this, work);
}

// --- Start, show, close ---------------------------------------------------------------------

void TMainForm::FormCreate()
{
    // Untrusted pictures are decoded in worker processes, so that a decoder's fault ends one file.
    FDecoders = std::make_shared<TWorkerPool>(DecoderProgram());
    FPlaylist = std::make_unique<TPlaylist>(FDocument, WorkerReader(*FDecoders));
    connect(FPlaylist.get(), &TPlaylist::Refused, this, [this](const QString& message) {
        FDialogs.Message(this, QMessageBox::Critical, QString(), message, QMessageBox::Ok, QMessageBox::Ok);
    });
    connect(FPlaylist.get(), &TPlaylist::ModifiedChanged, this, &TMainForm::UpdateCaption);
    connect(btnStopIntake, &QPushButton::clicked, FPlaylist.get(), &TPlaylist::CancelIntake);
    const TImageIntake& intake = FPlaylist->Intake();
    connect(&intake, &TImageIntake::Started, this, [this] { HoldListCommands(true); });
    connect(&intake, &TImageIntake::Ended, this, [this] {
        HoldListCommands(false);
        // Workers are kept only while there is work; waiting for them to end is a pool's job.
        if (FDecoders)
            QThreadPool::globalInstance()->start([decoders = FDecoders] { decoders->EndIdle(); });
    });
    // The entries of the last run that the thumbnail cache lacked, read again after the start.
    connect(&intake, &TImageIntake::EntryReady, this,
            [this](int k, const std::string&, const TIntakeResult&) {
                if (FReadingRestored)
                    pbProgress->setValue(k + 1);
            });
    connect(&intake, &TImageIntake::Ended, this, [this] {
        if (std::exchange(FReadingRestored, false))
            HideProgress();
    });
    FIntake = std::make_unique<TFileIntake>(*FPlaylist, FDialogs, this, OpenPicDlg);
    connect(FIntake.get(), &TFileIntake::ProgressStarted, this, &TMainForm::ShowProgress);
    connect(FIntake.get(), &TFileIntake::ProgressMoved, pbProgress, &QProgressBar::setValue);
    connect(FIntake.get(), &TFileIntake::ProgressEnded, this, &TMainForm::HideProgress);
    FListCommands = std::make_unique<TListCommands>(
        *FPlaylist, FDocument, FDialogs,
        TListCommands::TMenus{{miOpen, mbOpen}, {miSave, mbSave}, {pmOpen, mbOpen2}, {pmSave, mbSave2}}, this,
        OpenDialog, SaveDialog, std::string());
    connect(FListCommands.get(), &TListCommands::StopRequested, this, &TMainForm::aStopExecute);
    connect(FListCommands.get(), &TListCommands::CaptionChanged, this, &TMainForm::UpdateCaption);
    // The view repaints once after a list is read in, not per entry.
    connect(FListCommands.get(), &TListCommands::LoadingChanged, lbItems,
            [this](bool loading) { lbItems->setUpdatesEnabled(!loading); });
    connect(FListCommands.get(), &TListCommands::ProgressStarted, this, &TMainForm::ShowProgress);
    connect(FListCommands.get(), &TListCommands::ProgressMoved, pbProgress, &QProgressBar::setValue);
    connect(FListCommands.get(), &TListCommands::ProgressEnded, this, &TMainForm::HideProgress);
    connect(FListCommands.get(), &TListCommands::Failed, this,
            [this](const QString& message) { ShowErrorReport(FDialogs, this, message); });
    lbItems->setModel(&FPlaylist->Model());
    FDelegate = new TPlaylistDelegate(lbItems);
    FFollower = new TEntryFollower(*lbItems);
    lbItems->setItemDelegate(FDelegate);
    lbItems->installEventFilter(this);
    new TDropTarget(*lbItems, [this](const std::vector<std::string>& paths) {
        Guarded([this, &paths] { FIntake->HandleDropFiles(paths); });
    });
    FListCommands->SetProgramFolder(FFiles.ListFolder);

    // The play order keeps its entries on the same pictures while the list changes.
    const TPlaylistModel& model = FPlaylist->Model();
    TPlayback& playback = *FPlayback;
    connect(
        &model, &QAbstractItemModel::rowsInserted, this,
        [&playback](const QModelIndex&, int first, int last) { playback.Inserted(first, last - first + 1); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&playback](const QModelIndex&, int first, int last) {
                for (int row = last; row >= first; --row)
                    playback.Removed(row);
            });
    connect(&model, &QAbstractItemModel::modelReset, this, [&playback] { playback.Cleared(); });
    // After the play order has followed the change.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, this, &TMainForm::UpdateMarks);
    connect(&model, &QAbstractItemModel::modelReset, this, &TMainForm::UpdateMarks);
    connect(FPlayback, &TPlayback::PositionChanged, this, &TMainForm::UpdateMarks);
    FSession = std::make_unique<TSessionKeeper>(
        FFiles, *FPlaylist, FDocument, *FPlayback, [this] { UpdateCaption(); },
        [this](const std::function<void()>& work) { Guarded(work); });
    aAutostart->setChecked(AutostartEnabled(ExecutablePath()));
}

void TMainForm::FormDestroy()
{
    // Nothing at the end waits for a decoder: the jobs of the intake and of a change still
    // running fail at once, and the pools they run on are joined on their way out.
    if (FDecoders)
        FDecoders->EndAll();
    if (FChangeDecoder)
        FChangeDecoder->EndAll();
    // The playlist and its model go before the list view, a child destroyed after them: detach
    // what FormCreate attached to it. The drop target and the delegate end with the view.
    lbItems->removeEventFilter(this);
    lbItems->setModel(nullptr);
}

void TMainForm::setVisible(bool visible)
{
    // Runs before the window is first mapped, so it appears at its stored place. Every return
    // from the tray shows the window again; the start-up work belongs to the first show only.
    if (visible && !FShown)
        FirstShow();
    // Showing, hiding and minimising all come through here, so the first-show work is done
    // whichever way the window first appears.
    QMainWindow::setVisible(visible);
}

void TMainForm::FirstShow()
{
    FShown = true;
    Guarded([this] { FormShow(); });
    // After the settings, so that a resumed countdown knows the interval.
    Guarded([this] { RestoreSession(); });
    if (FFirstInUserFolders)
        TellUserFolders();
}

void TMainForm::TellUserFolders()
{
    QStringList folders;
    for (const std::string& file : {FFiles.IniFile, FFiles.StateFile, FFiles.WallpaperFolder})
    {
        const QString folder = DecodePath(file.substr(0, file.find_last_of(PathSeparator())));
        if (!folders.contains(folder))
            folders << folder;
    }
    // Until the user moves on to a menu: the status bar is where the window says how it works.
    sbState->showMessage(tr("The program's folder cannot be written: its settings, lists and wallpaper "
                            "are kept in %1.")
                             .arg(folders.join(QStringLiteral(", "))));
}

void TMainForm::FormShow()
{
    // The caption and the menus come first because LoadSettings can throw; they are then in place
    // in any case.
    UpdateCaption();
    RebuildListMenus();
    LoadSettings();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Read before FormClose, whose error report may let further events in, so the steps below
    // match the kind of close that was asked for.
    const bool forGood = FClosing;
    Guarded([this, event] { FormClose(*event); });
    if (forGood)
    {
        // The session is written before Ended is sent, since whoever hears it may end the program.
        // It has a guard of its own, so a failing save does not hold back Ended.
        Guarded([this] { SaveSession(); });
        emit Ended();
    }
}

void TMainForm::FormClose(QCloseEvent& event)
{
    // For good, the event is accepted. Otherwise it is refused, so that Qt does not close the
    // window, and the form hides itself. The settings are saved either way, which means a trip to
    // the tray stores size and place too.
    if (FClosing)
    {
        event.accept();
        hide(); // before saving, so that a failing save never keeps the window on screen
    }
    else
    {
        event.ignore();
        HideToTray();
    }
    SaveSettings();
}

void TMainForm::HideToTray()
{
    if (!tiSysTray->HostAvailable() || !tiSysTray->ShowIcon())
    {
        // Without a notification area a hidden window could never be brought back: it is
        // minimised instead, which a window manager allows only a window that offers it. Set on
        // the native window: the widget's own flags would make it anew, and the new window's
        // first map races the minimising.
        OfferMinimising(true);
        showMinimized();
        return;
    }
    OfferMinimising(false); // in the tray again: the window is as designed
    hide();
    FTrayHostWatch->start();
}

void TMainForm::OfferMinimising(bool offer)
{
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowMinimizeButtonHint, offer);
}

void TMainForm::TrayHostWatchTimer()
{
    // The tray host went away (ended, crashed) while the window was in the tray: come back.
    if (!tiSysTray->HostAvailable())
        ShowFromTray();
}

void TMainForm::ShowFromTray()
{
    // Clears just the minimised bit, so a window that was maximised before comes back maximised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    else if (isHidden())
        ClearIconicStartHint(*this); // once minimised without a tray host, restored since
    // Showing first, raising and activating after it, since a hidden window can be neither. The
    // icon goes last: until then there is always a way back to the window.
    show();
    raise();
    activateWindow();
    tiSysTray->HideIcon();
    FTrayHostWatch->stop();
}

// Serves both the click on the icon and the aShowPgm action, which also carries the remote command
// "show".
void TMainForm::tiSysTrayClick()
{
    ShowFromTray();
}

void TMainForm::aHideExecute()
{
    // Goes through closeEvent like the window's close button: with FClosing unset the window hides
    // and the settings are saved.
    close();
}

void TMainForm::aCloseExecute()
{
    // Set before anything closes: closing the window for good must not turn into hiding it.
    FClosing = true;
    // Stops a running intake, which would otherwise go on adding pictures to a closing program.
    // The playlist is missing if FormCreate failed before making it, and Exit must work even then.
    if (FPlaylist)
        FPlaylist->CancelIntake();
    tiSysTray->HideIcon();
    // Qt sends the close event to a hidden window as well, so Exit from the tray menu takes the
    // same path and saves the same things.
    close();
}

void TMainForm::UpdateCaption()
{
    setWindowTitle(QString::fromLatin1(Title) + QStringLiteral("  -  [") +
                   DecodePath(ListNameFromPath(FDocument.ListFileName())) + QStringLiteral(": ") +
                   tr(StateNames[ttChange->isActive() ? 1 : 0]) +
                   QLatin1String(StateNames[FDocument.Modified() ? 3 : 2]) + QLatin1Char(']'));
    aPlay->setChecked(ttChange->isActive());
    // Every change of the document or of the running state passes here.
    if (FSession)
        FSession->Changed();
}

void TMainForm::UpdateMarks()
{
    const int count = FPlaylist->Model().Count();
    TPlayOrder& order = FPlayback->Order();
    order.PrepareRound(count);
    // After a change of a picture per monitor each row names its monitors, left to right.
    QHash<int, QString> monitors;
    const std::vector<std::int32_t>& entries = FPlayback->MonitorEntries();
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k] >= 0)
        {
            QString& names = monitors[entries[k]];
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(k + 1);
        }
    if (monitors.isEmpty())
        FDelegate->SetMarks(order.Current(), order.Peek(count));
    else
        FDelegate->SetMonitorMarks(monitors);
    lbItems->viewport()->update();
    FFollower->Follow(order.Current());
}

void TMainForm::HoldListCommands(bool held)
{
    // While pictures are read in, nothing may change or save the list but the intake itself;
    // playback, the settings and Exit go on. Esc and the overlay's button stop the intake.
    for (QAction* action : {aAddFiles, aDelete, aNew, aOpenFromFile, aSaveToFile, aSaveToCurrentList,
                            aSaveToNewList, miOpen->menuAction(), miSave->menuAction()})
        action->setEnabled(!held);
}

void TMainForm::RestoreSession()
{
    if (FSession->Restore())
    {
        FReadingRestored = true;
        ShowProgress(FPlaylist->Intake().Count());
    }
    aShuffle->setChecked(FPlayback->Order().Shuffle());
    aEachMonitor->setChecked(FPlayback->EachMonitor());
    // A desktop that keeps no wallpaper of its own (the X root after a new login) shows the
    // files of the last run's last change again.
    if (FPlayback->Running())
        FPlayback->ShowSaved();
}

void TMainForm::SaveSession()
{
    // Writes what Changed has reported so far; called when the program closes for good.
    FSession->Flush();
}

QString TMainForm::ActivateCommand(const QString& token)
{
    return QStringLiteral("activate ") + token;
}

void TMainForm::RemoteCommand(const QString& command)
{
    if (const QString prefix = ActivateCommand(QString()); command.startsWith(prefix))
    {
        // The compositor raises a window only for the token of a user's action: the launcher
        // gave it to the later start, which passes it on.
        if (const QString token = command.mid(prefix.size()); !token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        aShowPgm->trigger();
        return;
    }
    const std::pair<const char*, QAction*> commands[] = {{"next", aNext}, {"previous", aPrevious},
                                                         {"play", aPlay}, {"pause", aPause},
                                                         {"stop", aStop}, {"show", aShowPgm}};
    for (const auto& [name, action] : commands)
        if (command == QLatin1String(name))
            action->trigger(); // as the menu would, with its error report
}

void TMainForm::StartInTray()
{
    if (!FShown)
        FirstShow();
    if (tiSysTray->HostAvailable())
    {
        HideToTray();
        return;
    }
    // Where no tray host runs yet the window shows at once, so the program is never out of
    // reach; at login the host may come up a little later and take it then.
    ShowFromTray();
    constexpr int Attempts = 40, EveryMs = 250;
    auto* wait = new QTimer(this);
    wait->setInterval(EveryMs);
    connect(wait, &QTimer::timeout, this, [this, wait, left = Attempts]() mutable {
        if (!tiSysTray->HostAvailable() && --left > 0)
            return;
        wait->deleteLater();
        wait->stop();
        if (tiSysTray->HostAvailable())
            Guarded([this] { HideToTray(); });
    });
    wait->start();
}

// --- Settings and placement -----------------------------------------------------------------

void TMainForm::LoadSettings()
{
    TWindowBounds bounds;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Shared by the good path and the failing one below. The interval goes to the timer, since the
    // form and the settings dialog read it from there.
    const auto apply = [this, &bounds] {
        ttChange->setInterval(static_cast<int>(FSettings.Interval));
        ApplyBounds(bounds);
    };
    try
    {
        FSettingsStore.Load(FSettings, bounds, screen.width(), screen.height());
    }
    catch (...)
    {
        apply(); // what was read before the bad value stays in force
        // Passed on to the guard around FormShow, so the user learns of the bad value although the
        // rest has been applied.
        throw;
    }
    apply();
}

void TMainForm::SaveSettings()
{
    // The timer holds the interval in force, so it is copied back before writing.
    FSettings.Interval = static_cast<std::uint32_t>(ttChange->interval());
    const QRect outer = frameGeometry();
    // Where the window cannot learn its position, the one loaded earlier is written back; saving
    // the reported one would lose the place for sessions that can use it.
    const QPoint position = CompositorPlacesWindows() ? FStoredPosition : outer.topLeft();
    FSettingsStore.Save(FSettings, TWindowBounds{position.x(), position.y(), outer.width(), outer.height()});
}

void TMainForm::ApplyBounds(const TWindowBounds& bounds)
{
    // The bounds are the outer rectangle. Before the window manager has framed the window its
    // frame is unknown, so the size is fitted again once it is. Where the compositor places the
    // window the stored position is kept for the next session that can use it.
    FStoredPosition = QPoint(bounds.Left, bounds.Top);
    if (!CompositorPlacesWindows())
        move(FStoredPosition);
    // The frame is what the outer rectangle has beyond the client area, and resize sets the client
    // area only. For an outer size of 714 by 478 and a frame of 8 by 30, the client area becomes
    // 706 by 448.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(bounds.Width - frame.width(), bounds.Height - frame.height());
    // A null frame, 0 by 0, means the window is not framed yet, so the outer size is remembered.
    // Otherwise QSize() is stored, which is invalid and stands for nothing pending.
    FPendingOuterSize = frame.isNull() ? QSize(bounds.Width, bounds.Height) : QSize();
}

void TMainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Framing shifts the client area by the width of the border and the title bar, which arrives
    // as a move; this is the chance to finish the size left open by ApplyBounds.
    FitPendingOuterSize();
}

void TMainForm::FitPendingOuterSize()
{
    if (!FPendingOuterSize.isValid())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    // Still without a frame: the size stays pending for the next move.
    if (frame.isNull())
        return;
    resize(FPendingOuterSize - frame);
    // Done once only. Left set, it would undo the user's own resizing at the next move of the
    // window.
    FPendingOuterSize = QSize();
}

void TMainForm::RebuildListMenus()
{
    FListCommands->RebuildListMenus();
}

void TMainForm::SetProgramFolder(const std::string& folder)
{
    FListCommands->SetProgramFolder(folder);
}

// --- Commands of the playlist, list files, playback and dialogs -----------------------------

void TMainForm::aPlayExecute()
{
    // The press toggled the mark; a Play that fails leaves the caption, and so the mark, alone.
    const auto mark = qScopeGuard([this] { aPlay->setChecked(ttChange->isActive()); });
    FPlayback->aPlayExecute();
}

void TMainForm::aPauseExecute()
{
    FPlayback->aPauseExecute();
}

void TMainForm::aStopExecute()
{
    FPlayback->aStopExecute();
}

void TMainForm::aNextExecute()
{
    FPlayback->aNextExecute();
}

void TMainForm::aPreviousExecute()
{
    FPlayback->aPreviousExecute();
}

void TMainForm::aShuffleExecute()
{
    FPlayback->SetShuffle(aShuffle->isChecked());
}

void TMainForm::aEachMonitorExecute()
{
    FPlayback->SetEachMonitor(aEachMonitor->isChecked());
}

void TMainForm::aAutostartExecute()
{
    // Read before anything else, because the guard below sets the mark again from what is on disk.
    const bool wanted = aAutostart->isChecked();
    // The check mark follows what is on disk, also when writing the entry fails.
    const auto follow = qScopeGuard([this] { aAutostart->setChecked(AutostartEnabled(ExecutablePath())); });
    SetAutostart(wanted, ExecutablePath());
}

void TMainForm::aAddFilesExecute()
{
    FIntake->AddFiles();
}

void TMainForm::aAddFolderExecute()
{
    FIntake->AddFolder();
}

void TMainForm::aDeleteExecute()
{
    // Plain row numbers are collected first, since deleting makes the selection's model indexes
    // invalid. They come in the order of the selection, which need not be ascending.
    std::vector<int> rows;
    for (const QModelIndex& index : lbItems->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    FPlaylist->DeleteRows(std::move(rows));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // lbItemsKeyDown: Delete with any modifiers deletes the selection; the list still sees the key.
    if (watched == lbItems && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && aDelete->isEnabled())
        Guarded([this] { aDeleteExecute(); });
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ShowProgress(int maximum)
{
    // Leaves one pixel on each side for the border: with the overlay at 337 by 129 the button gets
    // 335 by 127, placed at 1, 1.
    btnProgressFrame->resize(fldProgress->width() - 2, fldProgress->height() - 2);
    spProgressFrame->resize(fldProgress->size());
    // Centres the bar in height and keeps its left margin on the right as well: at 337 by 129 that
    // is y = 64 - 12 = 52 and a width of 337 - 2 * 24 = 289.
    pbProgress->setGeometry(pbProgress->x(), fldProgress->height() / 2 - pbProgress->height() / 2,
                            fldProgress->width() - 2 * pbProgress->x(), pbProgress->height());
    pbProgress->setValue(0);
    // The minimum stays 0 from CreateClientArea. With a maximum of 0 too, Qt shows a busy
    // indicator instead of a share.
    pbProgress->setMaximum(maximum);
    // The text is translated, so the button is measured before it is centred.
    btnStopIntake->adjustSize();
    btnStopIntake->move(fldProgress->width() / 2 - btnStopIntake->width() / 2,
                        fldProgress->height() - btnStopIntake->height() - 8);
    // Computed from the window's present size each time it is shown. At 714 by 478 the overlay
    // lands at x = 357 - 168 = 189 and y = 239 - 64 = 175.
    fldProgress->move(width() / 2 - fldProgress->width() / 2, height() / 2 - fldProgress->height() / 2);
    fldProgress->show();
    fldProgress->raise();
    // Painted at once rather than at the next pass of the event loop, so the frame is visible
    // before the reading goes on.
    spProgressFrame->repaint();
    btnProgressFrame->repaint();
}

void TMainForm::HideProgress()
{
    fldProgress->hide();
}

void TMainForm::aSettingsExecute()
{
    TSettingsDlg& dialog = SettingsDialog();
    // The interval is passed on its own, taken from the timer, whose value is the one in force.
    dialog.LoadFrom(FSettings, static_cast<std::uint32_t>(ttChange->interval()));
    // Cancelling leaves the timer and FSettings as they were, since the dialog works on what
    // LoadFrom gave it.
    if (dialog.Execute(this) != QDialog::Accepted)
        return;
    // A running timer restarts its countdown on a new interval, so only a change is set.
    const int interval = static_cast<int>(dialog.Interval());
    if (interval != ttChange->interval())
        ttChange->setInterval(interval);
    if (ttChange->isActive())
        FDialogs.Message(this, QMessageBox::Information, QString(),
                         tr("Currently Wallpaper Changer is enabled. The new interval will be valid "
                            "after the next change."),
                         QMessageBox::Ok, QMessageBox::Ok);
    // The timer has its new interval by now, as it must: SaveSettings copies the interval from the
    // timer into FSettings and would otherwise write the old one.
    dialog.StoreTo(FSettings);
    SaveSettings();
}

void TMainForm::ShowInfoText(const QString& name, const QString& title)
{
    // Shows a text from the resources by name; the last argument is the message for a topic that
    // is not found.
    ShowResourceText(FDialogs, this, name, QStringLiteral("TEXT"), title,
                     tr("You actually should see an information text, but I did not find the topic!..."));
}

void TMainForm::aAboutExecute()
{
    // Modal: exec returns only when the box is closed, and the box is kept for the next time.
    AboutDialog().exec();
}

void TMainForm::aSaveToFileExecute()
{
    FListCommands->aSaveToFileExecute();
}

void TMainForm::aOpenFromFileExecute()
{
    FListCommands->aOpenFromFileExecute();
}

void TMainForm::aSaveToCurrentListExecute()
{
    FListCommands->aSaveToCurrentListExecute();
}

void TMainForm::aSaveToNewListExecute()
{
    FListCommands->aSaveToNewListExecute();
}

void TMainForm::aNewExecute()
{
    FListCommands->aNewExecute();
}
