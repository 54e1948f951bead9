/*
 * Checks through the main window how pictures enter and leave the playlist, and how a refusal and
 * the progress overlay are shown. Tests that add pictures queue a dialog answer, trigger the
 * action or click its button, and wait for the intake before reading the model. Dialogs also
 * records the calls and messages it receives, which is how the tests see what the user would have
 * been asked or told.
 */
#include "graphics/TPictureLoader.h"
#include "playlist/TPlaylist.h"
#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct MainFormPlaylistTest : TMainFormFixture
{
    // Writes p0.png, p1.png and so on, each a pixel wider than the last: Pictures(4) gives widths
    // 30 to 33. Up to ten files, name order equals number order; beyond that p10 would sort before
    // p2.
    QStringList Pictures(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths << SavePicture(QStringLiteral("p%1.png").arg(i), QSize(30 + i, 20), Qt::blue);
        return paths;
    }
};

// The playlist refuses a picture; the window shows the refusal as an error box.
TEST_F(MainFormPlaylistTest, RefusedPictureIsShownAsAnError)
{
    QFile broken(Dir.filePath(u"broken.png"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The name says PNG but the content does not, so the refusal has to come from reading the
    // file.
    broken.write("not a picture");
    // Closing flushes the text to disk before the intake opens the file.
    broken.close();
    Dialogs.OpenFilesAnswers.push_back({broken.fileName()});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text,
              u"Invalid Image: \r"_s + QDir::toNativeSeparators(broken.fileName()) + u"\rNot a PNG image"_s);
    EXPECT_EQ(Dialogs.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Form->Playlist().Model().Count(), 0);
}

TEST_F(MainFormPlaylistTest, AddedFilesAppearAndTheDeleteKeyRemovesTheSelection)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    const QStringList paths = Pictures(4);
    Dialogs.OpenFilesAnswers.push_back(paths);
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    ASSERT_EQ(Dialogs.FileCalls.size(), 1u);
    EXPECT_EQ(Dialogs.FileCalls[0].Title, u"Add image files"_s);
    EXPECT_EQ(Dialogs.FileCalls[0].FilterOrStart, TPictureLoader::DialogFilter());
    ASSERT_EQ(Child<QListView>(*Form, "lbItems")->model()->rowCount(), 4);
    EXPECT_TRUE(Form->windowTitle().endsWith(u"*]"_s));
    EXPECT_FALSE(Child<QFrame>(*Form, "fldProgress")->isVisible());

    // Clears the modified mark left by adding, so that the checks below show what the Delete key
    // alone does to it.
    Form->Document().Saved(Dir.filePath(u"a.lst"_s).toStdString());
    Form->UpdateCaption();
    Child<QListView>(*Form, "lbItems")->setFocus();
    QTest::keyClick(Child<QListView>(*Form, "lbItems"), Qt::Key_Delete); // nothing selected
    EXPECT_EQ(Child<QListView>(*Form, "lbItems")->model()->rowCount(), 4);
    EXPECT_FALSE(Form->Document().Modified());

    auto* selection = Child<QListView>(*Form, "lbItems")->selectionModel();
    // Rows with a gap between them: removing row 0 shifts the others up, so a removal that ignored
    // the shift would leave the wrong picture. Only the old row 1 may remain.
    for (int row : {0, 2, 3})
        selection->select(Child<QListView>(*Form, "lbItems")->model()->index(row, 0),
                          QItemSelectionModel::Select);
    // Delete must work with Shift held as well.
    QTest::keyClick(Child<QListView>(*Form, "lbItems"), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), QStringList{paths[1]});
    EXPECT_TRUE(Form->Document().Modified());
    EXPECT_TRUE(Form->windowTitle().endsWith(u"*]"_s));
}

TEST_F(MainFormPlaylistTest, ProgressOverlaySitsInTheMiddleWithTheDesignSizes)
{
    Form->resize(714, 478);
    Form->ShowProgress(7);
    // The form is not shown in this test, so isVisible would be false whatever the overlay does;
    // isVisibleTo asks whether it would show along with the form.
    EXPECT_TRUE(Child<QFrame>(*Form, "fldProgress")->isVisibleTo(Form.get()));
    // Each half is rounded down separately: at 714 by 478 the overlay starts at 357 - 168 = 189
    // and 239 - 64 = 175.
    EXPECT_EQ(Child<QFrame>(*Form, "fldProgress")->geometry(),
              QRect(Form->width() / 2 - 337 / 2, Form->height() / 2 - 129 / 2, 337, 129));
    // One pixel in from the overlay on every side: 1 + 335 + 1 = 337 and 1 + 127 + 1 = 129.
    EXPECT_EQ(Child<QPushButton>(*Form, "btnProgressFrame")->geometry(), QRect(1, 1, 335, 127));
    EXPECT_EQ(Child<QFrame>(*Form, "spProgressFrame")->geometry(), QRect(0, 0, 337, 129));
    // Centred both ways: 24 + 289 + 24 = 337 and 52 + 25 + 52 = 129.
    EXPECT_EQ(Child<QProgressBar>(*Form, "pbProgress")->geometry(), QRect(24, 52, 289, 25));
    EXPECT_EQ(Child<QProgressBar>(*Form, "pbProgress")->maximum(), 7);
    EXPECT_EQ(Child<QProgressBar>(*Form, "pbProgress")->value(), 0);
    Form->HideProgress();
    EXPECT_FALSE(Child<QFrame>(*Form, "fldProgress")->isVisibleTo(Form.get()));
}

// Add Folder is in the List menu beside Add files and a click away on the tool bar.
TEST_F(MainFormPlaylistTest, AddFolderFromTheToolBarAddsTheFoldersPictures)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // The files must be in the folder before the click, as the intake reads what it finds there.
    const QStringList paths = Pictures(3);
    auto* action = Child<QAction>(*Form, "aAddFolder");
    EXPECT_TRUE(Child<QMenu>(*Form, "hmList")->actions().contains(action));
    EXPECT_EQ(action->text(), u"Add &Folder..."_s);
    Dialogs.FolderAnswers.push_back(Dir.path());
    auto* button = Child<QToolButton>(*Form, "btnAddFolder");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    WaitForIntake(Form->Playlist());
    ASSERT_EQ(Dialogs.FileCalls.size(), 1u);
    EXPECT_EQ(Dialogs.FileCalls[0].Kind, u"ChooseFolder"_s);
    // The order counts too: the folder's pictures are expected as p0, p1, p2.
    EXPECT_EQ(Form->Playlist().Model().DisplayPaths(), paths);
    EXPECT_TRUE(Form->windowTitle().endsWith(u"*]"_s));
}

} // namespace
