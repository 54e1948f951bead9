/*
 * Drives the main window through its actions and menus, with scripted dialog answers, to check
 * that .lst files in the program folder are offered in four menus, that a list can be saved and
 * reopened, and that a long intake can be stopped. Answers are queued in Dialogs before the action
 * that asks for them is triggered, and WaitForIntake comes before the checks on added pictures,
 * because they arrive while events run. Within a test each step builds on the state left by the
 * one before, so the order matters.
 */
#include "playlist/TPlaylist.h"
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct MainFormListsTest : TMainFormFixture
{

    // Keeps what follows the separator, where the list names stand. If the separator were not in
    // the menu, indexOf would give -1 and the whole menu would come back.
    QList<QAction*> Entries(const QMenu* menu, const QAction* separator) const
    {
        const QList<QAction*> actions = menu->actions();
        return actions.mid(actions.indexOf(separator) + 1);
    }

    // The named lists of the four menus, each sorted, after checking all four agree.
    QStringList Listed() const
    {
        QStringList first;
        // Only the first element spells out std::pair: the element type is deduced from it, and
        // the other braces convert to that type.
        for (const auto& [menu, separator] :
             {std::pair{Child<QMenu>(*Form, "miOpen"), Child<QAction>(*Form, "mbOpen")},
              {Child<QMenu>(*Form, "miSave"), Child<QAction>(*Form, "mbSave")},
              {Child<QMenu>(*Form, "pmOpen"), Child<QAction>(*Form, "mbOpen2")},
              {Child<QMenu>(*Form, "pmSave"), Child<QAction>(*Form, "mbSave2")}})
        {
            QStringList captions;
            for (const QAction* entry : Entries(menu, separator))
                captions << entry->text();
            captions.sort();
            if (first.isEmpty())
                first = captions;
            EXPECT_EQ(captions, first) << menu->objectName().toStdString();
        }
        return first;
    }

    // Cuts the title at its first bracket, leaving for example "[Summer: Stopped*]"; the star
    // stands for unsaved changes.
    QString Caption() const { return Form->windowTitle().mid(Form->windowTitle().indexOf(u'[')); }
};

} // namespace

TEST_F(MainFormListsTest, NamedListsAreSavedListedOpenedAndReported)
{
    // Empty files will do, since only their names are compared: "Autumn.lst" must appear as
    // "Autumn".
    for (const char* name : {"Autumn", "Spring", "Winter"})
    {
        QFile file(Dir.filePath(QLatin1String(name) + u".lst"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Form->SetProgramFolder(Dir.path().toStdString());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    EXPECT_EQ(Listed(), (QStringList{u"Autumn"_s, u"Spring"_s, u"Winter"_s}));

    const QString picture = SavePicture(QStringLiteral("green.png"), QSize(8, 6), Qt::green);
    Dialogs.OpenFilesAnswers.push_back({picture});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Caption(), u"[Untitled: Stopped*]"_s);
    // The list is still untitled, so saving takes its name from this answer.
    Dialogs.InputAnswers = {QStringLiteral("Summer")};
    Child<QAction>(*Form, "aSaveToCurrentList")->trigger();
    EXPECT_EQ(Caption(), u"[Summer: Stopped]"_s);
    EXPECT_EQ(Listed(), (QStringList{u"Autumn"_s, u"Spring"_s, u"Summer"_s, u"Winter"_s}));

    // Emptying the playlist first means that the picture found after reopening can only have come
    // from the saved list.
    Child<QAction>(*Form, "aNew")->trigger();
    EXPECT_EQ(Caption(), u"[Untitled: Stopped]"_s);
    EXPECT_EQ(Form->Playlist().Model().Count(), 0);

    // The tool bar's drop-down opens the saved list.
    for (QAction* entry : Entries(Child<QMenu>(*Form, "pmOpen"), Child<QAction>(*Form, "mbOpen2")))
        if (entry->text() == u"Summer"_s)
            entry->trigger();
    WaitForIntake(Form->Playlist());
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), QStringList{picture});
    EXPECT_EQ(Caption(), u"[Summer: Stopped]"_s);
    // No message so far, so the single one expected below must come from the missing file.
    EXPECT_TRUE(Dialogs.Messages.empty());

    // A named list whose file has gone: the error box names it, the playlist and document stay.
    ASSERT_TRUE(QFile::remove(Dir.filePath(u"Winter.lst"_s)));
    for (QAction* entry : Entries(Child<QMenu>(*Form, "miOpen"), Child<QAction>(*Form, "mbOpen")))
        if (entry->text() == u"Winter"_s)
            entry->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Icon, QMessageBox::Critical);
    // Both sides get native separators, so the match does not depend on which slash the message
    // uses.
    EXPECT_TRUE(QDir::toNativeSeparators(Dialogs.Messages[0].Text)
                    .contains(QDir::toNativeSeparators(Dir.filePath(u"Winter.lst"_s))))
        << Dialogs.Messages[0].Text.toStdString();
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), QStringList{picture});
    EXPECT_EQ(Caption(), u"[Summer: Stopped]"_s);
}

// The progress overlay's Stop button ends a long intake: what is in stays, and the list is
// marked modified.
TEST_F(MainFormListsTest, StopButtonEndsTheIntakeKeepingWhatIsIn)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QImage grey(1500, 1500, QImage::Format_Grayscale8);
    grey.fill(128);
    const QString picture = Dir.filePath(QStringLiteral("grey.png"));
    ASSERT_TRUE(grey.save(picture));
    // One large file named 2000 times makes a long intake without filling the disk; repeated paths
    // count as separate entries.
    Dialogs.OpenFilesAnswers.push_back(QStringList(2000, picture));
    QTimer press;
    int shownStop = 0;
    // Runs from the event loop while WaitForIntake waits. The counter is tested last, so it moves
    // only once the button is visible and three pictures are in, and only the first such tick
    // clicks.
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (Child<QPushButton>(*Form, "btnStopIntake")->isVisible() &&
            Form->Playlist().Model().Count() >= 3 && shownStop++ == 0)
            QTest::mouseClick(Child<QPushButton>(*Form, "btnStopIntake"), Qt::LeftButton);
    });
    press.start(5);
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    press.stop();
    const int count = Form->Playlist().Model().Count();
    EXPECT_GE(count, 3);
    // Fewer than 2000 shows that the button, not the end of the input, finished the intake.
    EXPECT_LT(count, 2000);
    EXPECT_EQ(Caption(), u"[Untitled: Stopped*]"_s);
    EXPECT_FALSE(Child<QFrame>(*Form, "fldProgress")->isVisible());
}
