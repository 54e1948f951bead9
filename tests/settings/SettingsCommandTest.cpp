/*
 * Drives the settings command through the real main form: the aSettings action opens the dialog, a
 * polling timer acts on it while it is modal, and the test then inspects the settings, the
 * ttChange timer, the recorded messages and the ini file. Start has to run before OpenSettings,
 * because it creates the form that owns the action and the dialog. Colour and folder questions are
 * answered from queues in the scripted dialogs, which must be filled before the step that asks.
 */
#include "app/TMainForm.h"
#include "tests/support/FindChild.h"

#include "settings/TColorBox.h"
#include "settings/TSettingsDlg.h"
#include "settings/TTextWindow.h"
#include "tests/support/TRecordingNotifyArea.h"
#include "tests/support/TScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString RunningNote =
    u"Currently Wallpaper Changer is enabled. The new interval will be valid after the next change."_s;

// Runs `work` once `isModal` holds for the active modal window, as a user would act on it.
void WhenModal(const std::function<bool(QWidget*)>& isModal, const std::function<void(QWidget*)>& work)
{
    // A modal dialog blocks the code that opened it, so the work has to arrive as a timer event
    // inside the dialog's own loop. The lambda copies what it needs because it outlives this call.
    // After 5000 ms it gives up without running the work, which the caller has to detect itself.
    auto* poll = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && isModal(modal)) || deadline.hasExpired())
        {
            // Stopped before the work runs: the work may start another modal loop, and a further
            // tick there would run it a second time. deleteLater is used because this timer's own
            // slot is still executing.
            poll->stop();
            poll->deleteLater();
            if (modal && isModal(modal))
                work(modal);
        }
    });
    poll->start(5);
}

class SettingsCommandTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    // Uses Dir, so it must stay declared after it. This is just a path; no file is created here.
    std::string IniName = Dir.filePath(u"OrvaneWallpaperChanger.ini"_s).toStdString();
    TScriptedDialogs Dialogs;
    // Declared last and so destroyed first, while the Dialogs object it was given still exists.
    std::unique_ptr<TMainForm> Form;

    // Can be called again after Form.reset() to imitate a restart on the same ini file. A failed
    // ASSERT leaves this helper, not the test that called it.
    void Start()
    {
        Form = std::make_unique<TMainForm>(Dialogs, FileLocationsBeside(IniName),
                                           std::make_unique<TRecordingNotifyArea>());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    // Opens the settings and lets `work` act on the dialog before the dialog is left.
    void OpenSettings(const std::function<void(TSettingsDlg&)>& work)
    {
        // Set by the poll while trigger() below is still waiting for the dialog to close, so
        // capturing it by reference holds. If the dialog does not appear, it stays false and the
        // test fails.
        bool reached = false;
        TSettingsDlg* dlg = &Form->SettingsDialog();
        WhenModal([dlg](QWidget* w) { return w == dlg; },
                  [&, dlg](QWidget*) {
                      reached = true;
                      work(*dlg);
                      if (dlg->isVisible())
                          dlg->reject(); // a test that left it open
                  });
        Child<QAction>(*Form, "aSettings")->trigger();
        EXPECT_TRUE(reached);
    }
};
} // namespace

TEST_F(SettingsCommandTest, CancelChangesNothing)
{
    Start();
    // A copy, so that later changes to the form's settings would show up in the comparison.
    const TSettings before = Form->Settings();
    OpenSettings([](TSettingsDlg& dlg) {
        EXPECT_EQ(dlg.tbInterval->value(), 90);
        EXPECT_EQ(dlg.lblTime->text(), u"5min"_s);
        EXPECT_EQ(dlg.frameGeometry().center(), dlg.parentWidget()->frameGeometry().center());
        dlg.tbInterval->setValue(7200);
        dlg.cbStretch->setChecked(true);
        dlg.cbBg->SetSelected(0x0000FF);
        dlg.rbTempDir->setChecked(true);
        dlg.ebTmpName->setText(u"other.bmp"_s);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    });
    OpenSettings([](TSettingsDlg& dlg) {
        // The next opening shows the stored values again; Escape leaves it as Cancel does.
        EXPECT_EQ(dlg.tbInterval->value(), 90);
        EXPECT_FALSE(dlg.cbStretch->isChecked());
        EXPECT_EQ(dlg.cbBg->Selected(), 0);
        EXPECT_TRUE(dlg.rbTmpApp->isChecked());
        dlg.tbInterval->setValue(0);
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    // The interval is still the exact 300000 ms. Had the dialog's position 90 been stored, it
    // would read 299625.
    EXPECT_EQ(Child<QTimer>(*Form, "ttChange")->interval(), 300000);
    EXPECT_EQ(Form->Settings().BGColor, before.BGColor);
    EXPECT_EQ(Form->Settings().StretchProportionally, before.StretchProportionally);
    EXPECT_EQ(Form->Settings().TempSaveName, before.TempSaveName);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(IniName)));
}

TEST_F(SettingsCommandTest, OkWhilePlayingShowsTheNoteAndRestartsTheCountdownOnAChange)
{
    Start();
    Child<QTimer>(*Form, "ttChange")->setTimerType(Qt::PreciseTimer); // remaining times to the millisecond
    Child<QTimer>(*Form, "ttChange")->start();
    OpenSettings([](TSettingsDlg& dlg) {
        QTest::mouseClick(dlg.sbTime[0], Qt::LeftButton); // 1'
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    });
    // The first button moves the slider to position 10, which stands for 59958 ms.
    EXPECT_EQ(Child<QTimer>(*Form, "ttChange")->interval(), 59958);
    EXPECT_TRUE(Child<QTimer>(*Form, "ttChange")->isActive());
    // The old countdown had nearly 300000 ms left: the new interval counts from now.
    EXPECT_LE(Child<QTimer>(*Form, "ttChange")->remainingTime(), 59958);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Icon, QMessageBox::Information);
    EXPECT_EQ(Dialogs.Messages[0].Text, RunningNote);
    EXPECT_EQ(Dialogs.Messages[0].Buttons, QMessageBox::Ok);

    // Nothing changed: the note still shows, the countdown goes on (a restart would bring it
    // back above the value it had run down to).
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Child<QTimer>(*Form, "ttChange")->remainingTime() < 59900; }, 5000));
    // By now at least 58 ms have run off the 59958, so a restart would lift the remaining time
    // above this value.
    const int remaining = Child<QTimer>(*Form, "ttChange")->remainingTime();
    OpenSettings([](TSettingsDlg& dlg) { QTest::keyClick(dlg.btnOk, Qt::Key_Return); });
    EXPECT_LE(Child<QTimer>(*Form, "ttChange")->remainingTime(), remaining);
    EXPECT_EQ(Dialogs.Messages.size(), 2u);

    // With the countdown stopped, OK adds no message and the count stays at two.
    Child<QTimer>(*Form, "ttChange")->stop();
    OpenSettings([](TSettingsDlg& dlg) { dlg.btnOk->click(); });
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
}

TEST_F(SettingsCommandTest, EverySettingChangedOnOkSurvivesARestart)
{
    Start();
    // Queued before the dialog opens: choosing the custom colour entry takes the colour, and the
    // Browse button takes the folder.
    Dialogs.ColorAnswers = {QColor(64, 128, 192)};
    Dialogs.FolderAnswers = {Dir.path()};
    OpenSettings([](TSettingsDlg& dlg) {
        QTest::mouseClick(dlg.sbTime[3], Qt::LeftButton); // 1h
        QTest::keyClick(dlg.cbBg, Qt::Key_Home);          // the custom entry
        dlg.cbStretch->click();
        dlg.cbUseActiveDesktop->click();
        // Has to come before Browse, which is disabled until this button is chosen; click() on a
        // disabled button does nothing.
        dlg.rbTempDir->click();
        dlg.btnBrowseTmp->click();
        dlg.ebTmpName->setText(u"wall paper.bmp"_s);
        dlg.btnOk->click();
    });
    EXPECT_TRUE(Dialogs.Messages.empty());
    ASSERT_TRUE(QFile::exists(QString::fromStdString(IniName)));

    // The file was already there before the form is destroyed, so OK itself wrote it. The second
    // form gets its values from that file.
    Form.reset();
    Start();
    const TSettings& s = Form->Settings();
    EXPECT_EQ(Child<QTimer>(*Form, "ttChange")->interval(), 3601033);
    // TColor keeps red in the lowest byte: 64, 128, 192 are 0x40, 0x80, 0xC0 and give 0x00C08040.
    EXPECT_EQ(s.BGColor, 0x00C08040);
    EXPECT_TRUE(s.StretchProportionally);
    EXPECT_FALSE(s.ChangeOldFashioned);
    EXPECT_EQ(QString::fromStdString(s.TempSaveDir), QDir::toNativeSeparators(Dir.path()));
    EXPECT_EQ(s.TempSaveName, "wall paper.bmp");
    OpenSettings([this](TSettingsDlg& dlg) {
        EXPECT_EQ(dlg.lblTime->text(), u"1h"_s);
        EXPECT_EQ(dlg.cbBg->currentIndex(), 0);
        EXPECT_TRUE(dlg.rbTempDir->isChecked());
        EXPECT_TRUE(dlg.btnBrowseTmp->isEnabled());
        EXPECT_EQ(dlg.ebTmpDir->text(), QDir::toNativeSeparators(Dir.path()));
        // Back to the application directory.
        dlg.rbTmpApp->click();
        dlg.btnOk->click();
    });
    EXPECT_EQ(Form->Settings().TempSaveDir, "");
}

TEST_F(SettingsCommandTest, ALinkShowsItsTextOverTheDialogAndReturnsToIt)
{
    Start();
    QString title;
    QWidget* parent = nullptr;
    OpenSettings([&](TSettingsDlg& dlg) {
        dlg.tbInterval->setValue(1212);
        // Prepared before the click, since the click does not return until the text window has
        // been closed.
        WhenModal([](QWidget* w) { return qobject_cast<TTextWindow*>(w) != nullptr; },
                  [&](QWidget* w) {
                      title = w->windowTitle();
                      parent = w->parentWidget();
                      w->close();
                  });
        QTest::mouseClick(dlg.lblInfoBG, Qt::LeftButton);
        // The dialog is modal again and still shows the slider value that was not yet stored.
        EXPECT_EQ(QApplication::activeModalWidget(), &dlg);
        EXPECT_EQ(dlg.lblTime->text(), u"1h 1min"_s);
        dlg.reject();
    });
    EXPECT_EQ(title, u"Background color"_s);
    EXPECT_EQ(parent, Child<TSettingsDlg>(*Form, "SettingsDlg"));
    EXPECT_TRUE(Dialogs.Messages.empty());
}
