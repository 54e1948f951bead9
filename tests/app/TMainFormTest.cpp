/*
 * Drives a real TMainForm through its actions, shortcuts, tray presses and direct calls, and
 * checks the window, the ini file and the tray area it leaves behind. The fixture hands the form
 * scripted dialogs, a recording notify area and file locations in a temporary folder, so a test
 * can read back what the form asked of each. Tests call Create for a form without a visible window
 * or Show for an exposed one. Widgets, timers and actions are found by object name through Child,
 * so renaming one in the form breaks the lookups here. Environment variables and icon theme
 * settings belong to the whole process, so the tests that change them put them back or clear them.
 */
#include "app/TMainForm.h"
#include "tests/support/FindChild.h"

#include "tests/support/TRecordingNotifyArea.h"
#include "tests/support/TScriptedDialogs.h"
#include "ui/ErrorReport.h"
#include "ui/TAboutDlg.h"
#include "ui/TrayDispatch.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <QWindow>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Members are destroyed in reverse order, so Form goes first, while the dialogs and the folder
// with the ini file still exist. Keep Form last.
struct MainFormTest : ::testing::Test
{
    QTemporaryDir Dir;
    QString IniName = Dir.filePath(QStringLiteral("OrvaneWallpaperChanger.ini"));
    TScriptedDialogs Dialogs;
    // Ownership moves into the form in Create, while Area keeps pointing at the same object. After
    // Form.reset() a test has to set both FreshArea and Area again before it creates another form.
    std::unique_ptr<TRecordingNotifyArea> FreshArea = std::make_unique<TRecordingNotifyArea>();
    TRecordingNotifyArea* Area = FreshArea.get(); // the form's, once created
    std::unique_ptr<TMainForm> Form;

    // Uses up FreshArea: a second call without a new one would hand the form a null area.
    void Create()
    {
        Form = std::make_unique<TMainForm>(Dialogs, FileLocationsBeside(IniName.toStdString()),
                                           std::move(FreshArea));
    }

    // A failed ASSERT here leaves just this helper, not the calling test, which then carries on
    // with a window that may not be exposed.
    void Show()
    {
        if (!Form)
            Create();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    // The key is section and name, so "Window/Left" reads Left under [Window]. A missing key gives
    // an empty string, which fails a comparison with a number.
    QString Ini(const char* key) const
    {
        return QSettings(IniName, QSettings::IniFormat).value(QLatin1String(key)).toString();
    }

    // Replaces the whole file, since WriteOnly truncates. The QFile closes at the end of the
    // scope, so the text is on disk when the call returns.
    void WriteIni(const QByteArray& text) const
    {
        QFile file(IniName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(MainFormTest, FirstStartCentresTheWindowStoppedAndUntitledWithoutTrayIcon)
{
    Show();
    // Centred on a 1920 by 1080 area: 603 + 714 + 603 = 1920 and 301 + 478 + 301 = 1080. A screen
    // of another size would give other numbers.
    EXPECT_EQ(Form->frameGeometry(), QRect(603, 301, 714, 478));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Orvane Wallpaper Changer  -  [Untitled: Stopped]"));
    EXPECT_FALSE(Child<QTimer>(*Form, "ttChange")->isActive());
    // In milliseconds, so five minutes; the interval is set although the timer is stopped.
    EXPECT_EQ(Child<QTimer>(*Form, "ttChange")->interval(), 300000);
    EXPECT_TRUE(Child<QListView>(*Form, "lbItems")->model() == nullptr ||
                Child<QListView>(*Form, "lbItems")->model()->rowCount() == 0);
    EXPECT_FALSE(Child<QFrame>(*Form, "fldProgress")->isVisible());
    EXPECT_EQ(Area->Count(TNotifyMessage::Add), 0);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_FALSE(Form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(Form->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(MainFormTest, CaptionShowsListNameStateAndModifiedMark)
{
    Create();
    struct TCase
    {
        const char* ListFile;
        bool Modified;
        bool Running;
        const char* Ends;
    };
    // Just the last suffix goes, and dots in folder names do not count: /home/u/My.Lists/a.b.lst
    // gives "a.b". A file named only ".lst" leaves an empty name, not "Untitled".
    const TCase cases[] = {
        {nullptr, false, false, "[Untitled: Stopped]"},
        {nullptr, true, false, "[Untitled: Stopped*]"},
        {nullptr, true, true, "[Untitled: Running*]"},
        {"/home/u/My.Lists/a.b.lst", false, false, "[a.b: Stopped]"},
        {"/home/u/Lists/Summer.lst", true, true, "[Summer: Running*]"},
        {"/home/u/.lst", false, false, "[: Stopped]"},
    };
    for (const TCase& c : cases)
    {
        TDocumentState& document = Form->Document();
        // Clears the name and the modified mark of the case before.
        document.Reset();
        if (c.ListFile != nullptr)
            document.Saved(c.ListFile);
        if (c.Modified)
            document.MarkModified();
        // The caption takes Running or Stopped from this timer. It is switched here behind the
        // form's back, hence the explicit UpdateCaption.
        c.Running ? Child<QTimer>(*Form, "ttChange")->start() : Child<QTimer>(*Form, "ttChange")->stop();
        Form->UpdateCaption();
        EXPECT_EQ(Form->windowTitle(),
                  QStringLiteral("Orvane Wallpaper Changer  -  ") + QLatin1String(c.Ends));
    }
}

TEST_F(MainFormTest, ShortcutsReachTheirActions)
{
    Show();
    Form->activateWindow();
    // Shortcuts fire only in the active window, so without this wait the key presses could go
    // nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // Next and Previous also while the list, which moves with the arrow keys, has the focus.
    Child<QListView>(*Form, "lbItems")->setFocus();
    for (const auto& [keys, action] :
         {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Right), Child<QAction>(*Form, "aNext")},
          std::pair{QKeySequence(Qt::CTRL | Qt::Key_Left), Child<QAction>(*Form, "aPrevious")}})
    {
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(Child<QListView>(*Form, "lbItems"), keys);
        EXPECT_EQ(triggered.count(), 1) << action->objectName().toStdString();
    }
    // aClose comes last because it hides the window, after which no further shortcut would arrive.
    const std::pair<QKeySequence, QAction*> cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), Child<QAction>(*Form, "aNew")},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Child<QAction>(*Form, "aSaveToCurrentList")},
        {QKeySequence(Qt::Key_Insert), Child<QAction>(*Form, "aAddFiles")},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), Child<QAction>(*Form, "aClose")},
    };
    for (const auto& [keys, action] : cases)
    {
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(Form.get(), keys);
        EXPECT_EQ(triggered.count(), 1) << action->objectName().toStdString();
    }
}

TEST_F(MainFormTest, EveryCloseRequestHidesToTheTrayAndSavesThePlacement)
{
    Show();
    const auto closeRequests = {
        std::function<void()>([this] { Form->close(); }), // title bar, Alt+F4, task bar
        std::function<void()>([this] { Child<QAction>(*Form, "aHide")->trigger(); }), // the Hide command
    };
    int round = 0;
    for (const auto& request : closeRequests)
    {
        // The position differs per round, 100 and then 101, and the ini file is removed, so the
        // values read below can only come from this round's close.
        Form->move(100 + round, 120);
        QFile::remove(IniName);
        Child<QTimer>(*Form, "ttChange")->start(); // playback goes on in the tray
        request();
        EXPECT_FALSE(Form->isVisible());
        EXPECT_TRUE(Area->Present);
        EXPECT_TRUE(Child<QTimer>(*Form, "ttChange")->isActive());
        EXPECT_EQ(Ini("Window/Left"), QString::number(100 + round));
        EXPECT_EQ(Ini("Window/Top"), QStringLiteral("120"));
        EXPECT_EQ(Ini("Window/Width"), QStringLiteral("714"));

        // Back by a press on the icon, where it was, without reading the settings again.
        WriteIni("[Window]\nLeft=5\nTop=5\n");
        EXPECT_EQ(Area->Press(TrayMouse::LButtonDown), 0);
        EXPECT_TRUE(Form->isVisible());
        EXPECT_FALSE(Area->Present);
        EXPECT_EQ(Form->frameGeometry(), QRect(100 + round, 120, 714, 478));
        ++round;
    }
}

TEST_F(MainFormTest, ShowProgramAndMiddlePressBringTheWindowBackAndRightPressOpensTheTrayMenu)
{
    Show();
    Form->close();
    Area->Press(TrayMouse::RButtonDown);
    // The menu may open after the press has returned, so the test runs the event loop until it is
    // visible.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Child<QMenu>(*Form, "pmSysTray")->isVisible(); }));
    EXPECT_EQ(Child<QMenu>(*Form, "pmSysTray")->defaultAction(), Child<QAction>(*Form, "aShowPgm"));
    EXPECT_FALSE(Form->isVisible());
    // An open popup takes the mouse and keyboard input, so it is closed before the next steps.
    Child<QMenu>(*Form, "pmSysTray")->hide();

    Child<QAction>(*Form, "aShowPgm")->trigger();
    EXPECT_TRUE(Form->isVisible());
    Form->close();
    Area->Press(TrayMouse::MButtonDown);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// Started by the session: into the tray where a host runs; where none does, the window shows at
// once, and a host that comes up soon after still takes it.
TEST_F(MainFormTest, AutostartWaitsInTheTrayOrShowsAtOnceWithoutOne)
{
    Create();
    Form->StartInTray();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Area->Present);

    Form.reset();
    // With false the area starts without a tray host; setting Available further down makes one
    // appear.
    FreshArea = std::make_unique<TRecordingNotifyArea>(false);
    Area = FreshArea.get();
    Create();
    Form->StartInTray();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Area->Present);
    Area->Available = true;
    // Nothing tells the form about the new host: it has to notice by itself while the event loop
    // runs, hence the generous limit.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->isVisible(); }, 20000));
    EXPECT_TRUE(Area->Present);
}

// A later start hands over: the window comes back from the tray, and the compositor gets the
// activation token the later start's launcher gave it.
TEST_F(MainFormTest, ALaterStartShowsTheWindowWithItsActivationToken)
{
    Show();
    Form->close();
    ASSERT_FALSE(Form->isVisible());
    // Cleared first, so that the token found afterwards can only come from the command.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    Form->RemoteCommand(TMainForm::ActivateCommand(QStringLiteral("launcher-token-42")));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Area->Present);
    // Where the toolkit raises the window, a Wayland compositor takes the token from there.
    EXPECT_EQ(qEnvironmentVariable("XDG_ACTIVATION_TOKEN"), QStringLiteral("launcher-token-42"));
    Form->close();
    // An empty token must still bring the window back.
    Form->RemoteCommand(TMainForm::ActivateCommand(QString()));
    EXPECT_TRUE(Form->isVisible());
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST_F(MainFormTest, ExitEndsAndSavesFromTheWindowAndFromTheTray)
{
    for (const bool fromTray : {false, true})
    {
        Form.reset();
        FreshArea = std::make_unique<TRecordingNotifyArea>();
        Area = FreshArea.get();
        QFile::remove(IniName);
        Show();
        Form->move(40, 50);
        // Closing already hides the window and saves 40, 50, so in this round the exit must keep
        // that position although the window is hidden.
        if (fromTray)
            Form->close();
        // The spy is set up after the close, so it counts the exit alone.
        QSignalSpy ended(Form.get(), &TMainForm::Ended);
        Child<QAction>(*Form, "aClose")->trigger();
        EXPECT_EQ(ended.count(), 1) << fromTray;
        EXPECT_FALSE(Form->isVisible());
        EXPECT_FALSE(Area->Present);
        EXPECT_EQ(Ini("Window/Left"), QStringLiteral("40"));
        EXPECT_EQ(Ini("Window/Top"), QStringLiteral("50"));
    }
}

TEST_F(MainFormTest, WithoutATrayHostClosingMinimisesInsteadOfHiding)
{
    Area->Available = false;
    Show();
    Form->close();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Form->isMinimized());
    // A window manager minimises only a window that offers it.
    EXPECT_TRUE(Form->windowHandle()->flags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(Area->Count(TNotifyMessage::Add), 0);
    EXPECT_TRUE(QFile::exists(IniName));

    // A tray host that appears later takes the window as usual.
    Area->Available = true;
    // Leaves the minimised state, so that the second close starts from a normal window.
    Form->showNormal();
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Area->Present);
    EXPECT_FALSE(Form->windowHandle()->flags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(MainFormTest, WindowInTheTrayComesBackWhenTheTrayHostGoesAway)
{
    Show();
    Form->close();
    // Called directly instead of waiting for the timer. With the host still there, the check must
    // leave the window hidden.
    Form->TrayHostWatchTimer();
    EXPECT_FALSE(Form->isVisible());

    Area->Available = false;
    Form->TrayHostWatchTimer();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Area->Present);
}

TEST_F(MainFormTest, ErrorWhileLoadingSettingsIsReportedAndTheWindowShowsAnyway)
{
    // 60000 differs from the default of 300000, so the interval check below proves that the value
    // was read.
    WriteIni("[Main]\nInterval=60000\nBGColor=notacolour\n");
    Show();
    EXPECT_TRUE(Form->isVisible());
    ASSERT_EQ(Dialogs.Messages.size(), 1U);
    EXPECT_EQ(Dialogs.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_FALSE(Dialogs.Messages[0].Text.isEmpty());
    // Formatting the text once more changes nothing, which shows that it already has the form of
    // an error report.
    EXPECT_EQ(Dialogs.Messages[0].Text, ErrorReportText(Dialogs.Messages[0].Text));
    EXPECT_EQ(Child<QTimer>(*Form, "ttChange")->interval(), 60000); // read before the bad value
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Orvane Wallpaper Changer  -  [Untitled: Stopped]"));
}

TEST_F(MainFormTest, AboutFromTheHelpMenuShowsTheBoxModallyAndReturnsAfterOk)
{
    Show();
    ASSERT_TRUE(Child<QMenu>(*Form, "hmHelp")->actions().contains(Child<QAction>(*Form, "aAbout")));
    bool modal = false;
    // trigger() does not return until the box closes, so the checks are queued beforehand and run
    // inside the box's own event loop. The captured locals outlive them for the same reason.
    QTimer::singleShot(0, Form.get(), [&] {
        modal = QApplication::activeModalWidget() == Child<TAboutDlg>(*Form, "AboutDlg");
        QTest::keyClick(Child<TAboutDlg>(*Form, "AboutDlg"), Qt::Key_Return);
        if (Child<TAboutDlg>(*Form, "AboutDlg")->isVisible()) // never leave the test waiting
            Child<TAboutDlg>(*Form, "AboutDlg")->done(QDialog::Rejected);
    });
    Child<QAction>(*Form, "aAbout")->trigger();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(Child<TAboutDlg>(*Form, "AboutDlg")->isVisible());
    EXPECT_TRUE(Form->isVisible());
}

} // namespace

// The icon theme's glyphs are drawn for one palette (Breeze's black ones vanish on its dark
// tool bar): the pictures stay ours, whatever theme the desktop names.
TEST_F(MainFormTest, CommandPicturesAreOursWhateverTheIconTheme)
{
    QTemporaryDir themes;
    const QString folder = themes.filePath(QStringLiteral("Test/16x16/actions"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(themes.filePath(QStringLiteral("Test/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Test\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    // Closing flushes the buffered text; the theme lookup reads this file from disk.
    index.close();
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/media-playback-start.png")));

    // Search paths and theme name are application-wide, so they are kept here and restored before
    // the checks.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("Test"));
    // The form has to be built while the test theme is set, or its picture could not have come
    // from it.
    Create();
    const QImage play = Child<QAction>(*Form, "aPlay")->icon().pixmap(16, 16).toImage();
    QIcon::setThemeName(name);
    QIcon::setThemeSearchPaths(paths);

    // The theme's picture is opaque black everywhere, so it would fail both checks: the centre
    // must have another colour and the corner must be transparent.
    EXPECT_NE(play.pixelColor(8, 8), QColor(Qt::black));
    EXPECT_EQ(play.pixelColor(0, 0).alpha(), 0); // our triangle, not the theme's square
}

// The window decodes no picture itself, so showing it loads none of the toolkit's image plugins,
// each of which brings its codec libraries into the process; the bars' extension buttons still
// show the style's own arrows once a bar overflows. GIO waits for a desktop that needs it.
TEST_F(MainFormTest, ShowingTheWindowLoadsNoImagePluginAndNoGio)
{
#ifdef Q_OS_LINUX
    // The window has to be shown before the map is read. The map covers the whole process, so a
    // library loaded by an earlier test in the same run counts too.
    Show();
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("/imageformats/"));
    EXPECT_FALSE(mapped.contains("/libgio-2.0.so"));

    // The application style has to be a proxy around the desktop's style; the wrapped one supplies
    // the arrows to compare with.
    const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    const QStyle* style = proxy->baseStyle();
    // These are the object names the toolkit gives its own overflow buttons, which exist even
    // while the bar has room.
    const std::pair<const QWidget*, const char*> bars[] = {
        {Form->menuBar(), "qt_menubar_ext_button"},
        {Child<QToolBar>(*Form, "tbToolBar"), "qt_toolbar_ext_button"}};
    for (const auto& [bar, name] : bars)
    {
        const QIcon shown = Child<QToolButton>(*bar, name)->icon();
        const QIcon arrow = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar);
        // QIcon has no equality operator, so the sizes and the drawn pixels are compared instead.
        EXPECT_EQ(shown.availableSizes(), arrow.availableSizes()) << name;
        EXPECT_EQ(shown.pixmap(16, 16).toImage(), arrow.pixmap(16, 16).toImage()) << name;
    }
#else
    GTEST_SKIP() << "the toolkit is linked statically here, without image plugins";
#endif
}
