#include "tests/support/FindChild.h"
#include "tests/support/TMainFormFixture.h"
#include "tests/support/WaitForIntake.h"
#include "wallpaper/TPlayback.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct MainFormPlaybackTest : TMainFormFixture
{};

} // namespace

// The commands reach the playback: a change that fails (the picture went away after it was
// added) is reported once by the window and leaves playback stopped; Play on a folder that
// cannot be written warns with its name and does not start.
TEST_F(MainFormPlaybackTest, PlayReportsAFailedChangeAndAnUnwritableFolder)
{
    const QString picture = Dir.filePath(u"gone.png"_s);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    Dialogs.OpenFilesAnswers.push_back({picture});
    Child<QAction>(*Form, "aAddFiles")->trigger();
    WaitForIntake(Form->Playlist());
    ASSERT_EQ(Child<QListView>(*Form, "lbItems")->model()->rowCount(), 1);
    ASSERT_TRUE(QFile::remove(picture));
    Form->Settings().TempSaveDir = Dir.path().toStdString();

    Dialogs.Messages.clear();
    Child<QAction>(*Form, "aPlay")->trigger();
    EXPECT_TRUE(Form->Playback().Changing());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Playback().Changing(); }, 30000));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_FALSE(Child<QTimer>(*Form, "ttChange")->isActive());
    EXPECT_TRUE(Form->windowTitle().contains(u": Stopped"_s)) << Form->windowTitle().toStdString();

    Form->Settings().TempSaveDir = Dir.filePath(u"missing"_s).toStdString();
    Dialogs.Messages.clear();
    Child<QAction>(*Form, "aPlay")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, u"Wallpaper changer is not allowed to access the directory \""_s +
                                            Dir.filePath(u"missing"_s) +
                                            u"\". Choose another folder by clicking CONTROL | SETTINGS"_s);
    EXPECT_EQ(Dialogs.Messages[0].Icon, QMessageBox::Warning);
    EXPECT_FALSE(Child<QTimer>(*Form, "ttChange")->isActive());
}
