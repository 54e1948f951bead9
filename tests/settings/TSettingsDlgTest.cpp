/*
 * Tests the settings dialog without the main form: its layout, tab order, slider, colour box,
 * folder controls and help links. Settings go in through LoadFrom, which takes the interval in
 * milliseconds as a separate argument, and come out through StoreTo and Interval. The tests
 * operate the dialog's widgets directly and compare what they show with what is stored. Scripted
 * dialogs answer in place of the colour and folder pickers and record how they were called.
 */
#include "settings/TSettingsDlg.h"

#include "settings/TColorBox.h"
#include "tests/support/TScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
class SettingsDlgTest : public ::testing::Test
{
protected:
    // Must stay above Dlg, which is constructed with it and destroyed before it.
    TScriptedDialogs Dialogs;
    TSettingsDlg Dlg{Dialogs, nullptr};

    // Looks a child up by object name. An ASSERT cannot be used in a function that returns a
    // value, so a missing widget is recorded as a failure and null is returned.
    template <typename T> T* Find(const char* name)
    {
        T* widget = Dlg.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

// QWidget has no common text accessor, so each kind is tried in turn. QAbstractButton covers push,
// tool, check and radio buttons; other widgets give a null string.
QString TextOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    return {};
}
} // namespace

TEST_F(SettingsDlgTest, ControlsSitWhereDesignedWithTheirTexts)
{
    // Bounds are relative to the parent widget, which is why Label2 and Label1 can both sit at 16,
    // 24 in different groups. A null Text means the text is not compared.
    struct TControl
    {
        const char* Name;
        QRect Bounds; // an empty size: the label sizes itself
        const char* Text;
    };
    const TControl controls[] = {
        {"grpDisplay", {8, 8, 321, 193}, "Display settings"},
        {"Label2", {16, 24, 0, 0}, "Change interval:"},
        {"lblTime", {160, 24, 140, 13}, nullptr},
        {"sbTime1", {104, 16, 23, 22}, "1'"},
        {"sbTime2", {127, 16, 23, 22}, "5'"},
        {"sbTime3", {150, 16, 23, 22}, "30'"},
        {"sbTime4", {173, 16, 23, 22}, "1h"},
        {"sbTime5", {196, 16, 23, 22}, "2h"},
        {"sbTime6", {219, 16, 23, 22}, "3h"},
        {"tbInterval", {16, 40, 289, 33}, nullptr},
        {"Label4", {16, 80, 0, 0}, "Background color:"},
        {"cbBg", {16, 96, 145, 22}, nullptr},
        {"cbStretch", {176, 98, 137, 17}, "Stretch proportionally"},
        {"cbZoom", {176, 118, 137, 17}, "Zoom to cover, cropping"},
        {"lblInfoBG", {16, 120, 0, 0}, "What background? Why stretch?"},
        {"cbUseActiveDesktop", {16, 152, 137, 17}, "Use Active Desktop"},
        {"lblInfoAD", {32, 168, 0, 0}, "What about it?"},
        {"grpTemp", {8, 208, 321, 193}, "Temporary file"},
        {"Label1",
         {16, 24, 289, 41},
         "Because of the display options and Windows that supports only BMP files as wallpapers the program "
         "has to save the image to the temporary file..."},
        {"rbTmpApp", {16, 72, 241, 17}, "...in the application directory (recommended)"},
        {"rbTempDir", {16, 88, 225, 17}, "...in the following folder:"},
        {"ebTmpDir", {56, 104, 177, 21}, nullptr},
        {"btnBrowseTmp", {232, 103, 75, 25}, "Browse..."},
        {"ebTmpName", {16, 160, 289, 21}, nullptr},
        {"btnOk", {176, 408, 75, 25}, "OK"},
        {"btnCancel", {256, 408, 75, 25}, "Cancel"},
    };
    for (const TControl& c : controls)
    {
        SCOPED_TRACE(c.Name);
        const QWidget* w = Find<QWidget>(c.Name);
        if (!w)
            continue;
        EXPECT_EQ(w->pos(), c.Bounds.topLeft());
        // QRect counts a rectangle of zero width and height as empty, so self-sizing labels are
        // checked by position alone.
        if (!c.Bounds.isEmpty())
        {
            // A check or radio button may grow to show its whole caption in a wider font.
            if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
                EXPECT_GE(w->width(), c.Bounds.width());
            else
                EXPECT_EQ(w->width(), c.Bounds.width());
            EXPECT_EQ(w->height(), c.Bounds.height());
        }
        if (c.Text)
        {
            EXPECT_EQ(TextOf(w), QString::fromUtf8(c.Text));
        }
    }
    EXPECT_EQ(Dlg.windowTitle(), u"Settings"_s);
    EXPECT_EQ(Dlg.size(), QSize(337, 441));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(Dlg.minimumSize(), Dlg.maximumSize());
    EXPECT_TRUE(Dlg.btnOk->isDefault());
    EXPECT_TRUE(Dlg.ebTmpDir->isReadOnly());

    // The file-name edit's label sits 3 pixels above it.
    const QLabel* nameLabel = Find<QLabel>("lblTmpName");
    EXPECT_EQ(nameLabel->text(), u"with the following file name:"_s);
    // QRect::bottom() is the last row inside the label, so 1 leads to the first row below it and 3
    // is the gap. With the edit at y 160, the label's bottom must be 156.
    EXPECT_EQ(nameLabel->geometry().bottom() + 1 + 3, Dlg.ebTmpName->y());

    const QSlider* bar = Dlg.tbInterval;
    EXPECT_EQ(bar->minimum(), 0);
    // Position 7200 stands for six hours, and a tick every 720 positions divides the bar into ten
    // equal parts.
    EXPECT_EQ(bar->maximum(), 7200);
    EXPECT_EQ(bar->tickInterval(), 720);
    EXPECT_EQ(bar->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 2);

    EXPECT_EQ(Dlg.lblInfoAD->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Dlg.lblInfoBG->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Dlg.lblInfoBG->toolTip().isEmpty());
}

// Tab follows the layout, row by row: the interval marks, the slider, the colour's controls and
// the help link below them, Active Desktop with its link, then the temporary-file group and the
// buttons.
TEST_F(SettingsDlgTest, TabWalksEveryControlAndLinkInTheOrderOfTheLayout)
{
    Dlg.rbTempDir->setChecked(true); // Browse takes part only while enabled
    std::vector<std::string> names;
    // The focus chain is a ring through the widgets of the window, so the walk can start anywhere
    // and ends when it meets its first widget again. Starting at the first interval mark makes the
    // collected names begin where the expected list does.
    QWidget* const first = Dlg.sbTime[0];
    QWidget* w = first;
    do
    {
        // The ring also holds widgets that Tab skips, such as plain labels and the dialog itself.
        // The focus policy is a set of bits, so it is masked rather than compared, and disabled
        // widgets or those of another window are left out.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->window() == &Dlg && w != &Dlg)
            names.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != first);
    const std::vector<std::string> expected = {
        "sbTime1",    "sbTime2",  "sbTime3",   "sbTime4",  "sbTime5",      "sbTime6",
        "tbInterval", "cbBg",     "cbStretch", "cbZoom",   "lblInfoBG",    "cbUseActiveDesktop",
        "lblInfoAD",  "rbTmpApp", "rbTempDir", "ebTmpDir", "btnBrowseTmp", "ebTmpName",
        "btnOk",      "btnCancel"};
    EXPECT_EQ(names, expected);
}

TEST_F(SettingsDlgTest, SpeedButtonsMoveTheTrackBarAndTheLabel)
{
    struct TCase
    {
        int Button;
        int Position;
        const char* Label;
    };
    // The marks go to a position on the slider's grid, which need not match the round time: 30'
    // becomes position 591, shown as 30min 1s.
    const TCase cases[] = {{0, 10, "1min"}, {1, 90, "5min"}, {2, 591, "30min 1s"},
                           {3, 1192, "1h"}, {4, 2394, "2h"}, {5, 3595, "3h"}};
    for (const TCase& c : cases)
    {
        // The array counts from 0 while the object names count from 1, so sbTime[0] is the widget
        // named sbTime1.
        QTest::mouseClick(Dlg.sbTime[static_cast<std::size_t>(c.Button)], Qt::LeftButton);
        EXPECT_EQ(Dlg.tbInterval->value(), c.Position);
        EXPECT_EQ(Dlg.lblTime->text(), QLatin1String(c.Label));
    }
    // The last row left the slider at position 3595, so the interval read here is that of the 3h
    // mark.
    EXPECT_EQ(Dlg.Interval(), 10800021u);
    // Tab reaches them; a click leaves the focus where it was.
    EXPECT_EQ(Dlg.sbTime[0]->focusPolicy(), Qt::TabFocus);
}

TEST_F(SettingsDlgTest, MovingTheTrackBarUpdatesTheLabel)
{
    Dlg.tbInterval->setValue(360);
    EXPECT_EQ(Dlg.lblTime->text(), u"18min 28s"_s);
    Dlg.tbInterval->setFocus();
    // The page step of 2 takes the slider from 360 to 362.
    QTest::keyClick(Dlg.tbInterval, Qt::Key_PageUp);
    EXPECT_EQ(Dlg.tbInterval->value(), 362);
}

TEST_F(SettingsDlgTest, LoadAndStoreCarryEverySetting)
{
    TSettings in;
    in.StretchProportionally = true;
    in.BGColor = 0x00C08040;
    in.ChangeOldFashioned = false;
    in.TempSaveDir = "/var/tmp/wall papers \xe9"; // Latin-1: kept as bytes, shown with U+FFFD
    in.TempSaveName = "wäll.bmp";
    Dlg.LoadFrom(in, 300000);
    EXPECT_EQ(Dlg.tbInterval->value(), 90);
    EXPECT_EQ(Dlg.lblTime->text(), u"5min"_s);
    EXPECT_TRUE(Dlg.cbStretch->isChecked());
    EXPECT_TRUE(Dlg.cbUseActiveDesktop->isChecked());
    EXPECT_TRUE(Dlg.rbTempDir->isChecked());
    EXPECT_TRUE(Dlg.btnBrowseTmp->isEnabled());
    EXPECT_EQ(Dlg.ebTmpDir->text(), QStringLiteral("/var/tmp/wall papers \uFFFD"));

    TSettings out;
    Dlg.StoreTo(out);
    // Positions 0 to 7200 span 30000 to 21600000 ms, about 2995.83 ms each; 90 of them plus 30000
    // give 299625.
    EXPECT_EQ(Dlg.Interval(), 299625u); // the default moves onto the grid
    EXPECT_EQ(out.StretchProportionally, true);
    EXPECT_EQ(out.BGColor, 0x00C08040);
    // The check box shows the opposite of this flag: false was loaded, the box was checked, and
    // false comes back.
    EXPECT_EQ(out.ChangeOldFashioned, false);
    // The edit shows U+FFFD in place of the byte 0xE9, yet the original byte returns. The folder
    // therefore cannot be rebuilt from the edit's text unless the user picks another one.
    EXPECT_EQ(out.TempSaveDir, in.TempSaveDir);
    EXPECT_EQ(out.TempSaveName, in.TempSaveName);

    // The application directory drops the folder; an empty name is taken as typed.
    Dlg.rbTmpApp->setChecked(true);
    Dlg.ebTmpName->clear();
    // out still holds the folder and name of the first store, so the empty strings below show that
    // StoreTo overwrites old values.
    Dlg.StoreTo(out);
    EXPECT_EQ(out.TempSaveDir, "");
    EXPECT_EQ(out.TempSaveName, "");

    // Zoom replaces the other two ways to fit while it is chosen; the stretch choice stays.
    EXPECT_FALSE(Dlg.cbZoom->isChecked());
    EXPECT_TRUE(Dlg.cbStretch->isEnabled());
    // StretchProportionally is still true in this object, so the stored result shows that
    // disabling the stretch box does not clear it.
    in.Zoom = true;
    Dlg.LoadFrom(in, 300000);
    EXPECT_FALSE(Dlg.cbStretch->isEnabled());
    Dlg.StoreTo(out);
    EXPECT_TRUE(out.Zoom);
    EXPECT_TRUE(out.StretchProportionally);
    EXPECT_EQ(FitOf(out), TFit::Zoom);
}

TEST_F(SettingsDlgTest, IntervalsOffTheBarOpenAtItsEnds)
{
    // 1000 ms is below the 30000 ms of position 0 and would fall near position -10; the slider
    // limits it to 0. The 86400000 ms used next are 24 hours, far past the six-hour end, and are
    // limited to 7200.
    Dlg.LoadFrom(TSettings(), 1000);
    EXPECT_EQ(Dlg.tbInterval->value(), 0);
    EXPECT_EQ(Dlg.lblTime->text(), u"30s"_s);
    Dlg.LoadFrom(TSettings(), 86400000);
    EXPECT_EQ(Dlg.tbInterval->value(), 7200);
    EXPECT_EQ(Dlg.lblTime->text(), u"6h"_s);
    // Reopening at the same position still writes the label.
    Dlg.lblTime->setText(u"stale"_s);
    // A QSlider emits no valueChanged when it is set to the value it already has, so the label
    // must be written by LoadFrom itself and not just by the slider's signal.
    Dlg.LoadFrom(TSettings(), 86400000);
    EXPECT_EQ(Dlg.lblTime->text(), u"6h"_s);
}

TEST_F(SettingsDlgTest, TheFolderEditFollowsTheRadioButtons)
{
    const QColor dialogColor = Dlg.palette().color(QPalette::Window);
    const QColor windowColor = Dlg.palette().color(QPalette::Base);
    // If both colours were equal, the palette checks below would pass in either state and prove
    // nothing.
    ASSERT_NE(dialogColor, windowColor);
    EXPECT_FALSE(Dlg.btnBrowseTmp->isEnabled());
    EXPECT_EQ(Dlg.ebTmpDir->palette().color(QPalette::Base), dialogColor);

    // The click is aimed at the indicator near the left edge. A radio button reacts to clicks on
    // its indicator and caption, and the default target, the widget's centre, may lie beyond a
    // short caption.
    QTest::mouseClick(Dlg.rbTempDir, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(Dlg.btnBrowseTmp->isEnabled());
    EXPECT_EQ(Dlg.ebTmpDir->palette().color(QPalette::Base), windowColor);
    EXPECT_TRUE(Dlg.ebTmpDir->isReadOnly());

    QTest::mouseClick(Dlg.rbTmpApp, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(Dlg.btnBrowseTmp->isEnabled());
    EXPECT_EQ(Dlg.ebTmpDir->palette().color(QPalette::Base), dialogColor);
}

TEST_F(SettingsDlgTest, BrowseFillsTheFolderEditWithTheChosenFolder)
{
    TSettings in;
    in.TempSaveDir = "/srv/old";
    Dlg.LoadFrom(in, 300000);
    // Answers are taken in order, and an empty string stands for a cancelled dialog, which has to
    // leave the edit as it was.
    Dialogs.FolderAnswers = {u""_s, u"/srv/new"_s};
    Dlg.btnBrowseTmp->click(); // cancelled
    EXPECT_EQ(Dlg.ebTmpDir->text(), u"/srv/old"_s);
    Dlg.btnBrowseTmp->click();
    EXPECT_EQ(Dlg.ebTmpDir->text(), QDir::toNativeSeparators(u"/srv/new"_s));
    // The first call was made while the edit still held /srv/old, so the folder dialog starts from
    // the current folder.
    EXPECT_EQ(Dialogs.FileCalls.front().FilterOrStart, u"/srv/old"_s);
    TSettings out;
    Dlg.StoreTo(out);
    EXPECT_EQ(out.TempSaveDir, QDir::toNativeSeparators(u"/srv/new"_s).toStdString());
}

TEST_F(SettingsDlgTest, LinksUnderlineOnHoverAndAskForTheirText)
{
    for (QLabel* link : {Dlg.lblInfoBG, Dlg.lblInfoAD})
    {
        QFont bold = link->font();
        bold.setBold(true);
        link->setFont(bold);
        // Sent straight to the label, so the hover handling runs at once and does not depend on
        // where the real mouse pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(link, &enter);
        EXPECT_TRUE(link->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        EXPECT_FALSE(link->font().underline());
        EXPECT_TRUE(link->font().bold()); // only the underline changes
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }

    QSignalSpy spy(&Dlg, &TSettingsDlg::InfoTextRequested);
    QTest::mouseClick(Dlg.lblInfoAD, Qt::LeftButton);
    QTest::mouseClick(Dlg.lblInfoBG, Qt::LeftButton);
    // The hint is split at its first bar into a key and a title, so the second bar stays in the
    // title: "no bar" and "here|there". Without a bar, as in the next hint, the key is empty and
    // the whole hint is the title.
    Dlg.lblInfoBG->setProperty("Hint", u"no bar|here|there"_s);
    QTest::mouseClick(Dlg.lblInfoBG, Qt::LeftButton);
    Dlg.lblInfoBG->setProperty("Hint", u"plain title"_s);
    QTest::mouseClick(Dlg.lblInfoBG, Qt::LeftButton);
    // From the keyboard: Enter and Space on a link that has the focus, which a click leaves alone.
    Dlg.lblInfoBG->setProperty("Hint", u"BG|Background color"_s);
    EXPECT_FALSE(Dlg.lblInfoBG->hasFocus());
    QTest::keyClick(Dlg.lblInfoAD, Qt::Key_Return);
    QTest::keyClick(Dlg.lblInfoBG, Qt::Key_Space);
    // Four clicks and two key presses make six signals. This is an ASSERT because the loop below
    // indexes the spy and must not run past its end.
    ASSERT_EQ(spy.count(), 6);
    const QStringList expected[] = {
        {u"AD"_s, u"Active Desktop check box"_s}, {u"BG"_s, u"Background color"_s},
        {u"no bar"_s, u"here|there"_s},           {QString(), u"plain title"_s},
        {u"AD"_s, u"Active Desktop check box"_s}, {u"BG"_s, u"Background color"_s}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((QStringList{spy[i][0].toString(), spy[i][1].toString()}), expected[i]);
}

TEST_F(SettingsDlgTest, ColorBoxListsTheCustomEntryThenTheNamedColours)
{
    const TColorBox* box = Dlg.cbBg;
    const QStringList names = {
        u"Custom..."_s, u"Black"_s, u"Maroon"_s, u"Green"_s,       u"Olive"_s,    u"Navy"_s,   u"Purple"_s,
        u"Teal"_s,      u"Gray"_s,  u"Silver"_s, u"Red"_s,         u"Lime"_s,     u"Yellow"_s, u"Blue"_s,
        u"Fuchsia"_s,   u"Aqua"_s,  u"White"_s,  u"Money Green"_s, u"Sky Blue"_s, u"Cream"_s,  u"Med Gray"_s};
    // Asserted before the loop, which uses the same index for the box and for the expected names.
    ASSERT_EQ(box->count(), names.size());
    for (int i = 0; i < box->count(); ++i)
    {
        EXPECT_EQ(box->itemText(i), names[i]);
        EXPECT_FALSE(box->itemIcon(i).isNull()) << i;
    }
}

TEST_F(SettingsDlgTest, ColorBoxShowsNamedCustomAndSystemColours)
{
    struct TCase
    {
        TColor Color;
        int Index;
    };
    const TCase cases[] = {
        {0x000000FF, 10},                      // clRed
        {0x00A4A0A0, 20},                      // clMedGray
        {0x00C08040, 0},                       // a custom colour
        {static_cast<TColor>(0x8000000Fu), 0}, // clBtnFace, a system colour
        {0x00000000, 1},                       // clBlack, after a custom one was held
    };
    // The rows run in order on the same box, so each one also checks that the colour before it is
    // replaced. Index 0 serves custom and system colours alike; Selected has to return the exact
    // value that was set, not a resolved colour.
    for (const TCase& c : cases)
    {
        Dlg.cbBg->SetSelected(c.Color);
        EXPECT_EQ(Dlg.cbBg->currentIndex(), c.Index) << std::hex << c.Color;
        EXPECT_EQ(Dlg.cbBg->Selected(), c.Color);
    }
}

TEST_F(SettingsDlgTest, CustomEntryOpensTheColourDialogPresetToItsColour)
{
    Dlg.cbBg->SetSelected(0x00C08040);
    Dialogs.ColorAnswers = {QColor(1, 2, 3), std::nullopt};
    // Emitted by hand because QComboBox sends activated for a user's choice and not when code
    // changes the index.
    emit Dlg.cbBg->activated(0);
    EXPECT_EQ(Dialogs.ColorCalls.at(0), QColor(0x40, 0x80, 0xC0));
    // Red 1 goes into the lowest byte and blue 3 into the third, which gives 0x00030201.
    EXPECT_EQ(Dlg.cbBg->Selected(), 0x00030201);
    emit Dlg.cbBg->activated(0); // cancelled: the colour stays
    EXPECT_EQ(Dialogs.ColorCalls.at(1), QColor(1, 2, 3));
    EXPECT_EQ(Dlg.cbBg->Selected(), 0x00030201);
    // Entry 5 is Navy, counting Custom... as 0. Its value 0x00800000 has 128 in the blue byte.
    Dlg.cbBg->setCurrentIndex(5);
    emit Dlg.cbBg->activated(5); // a named entry opens nothing
    EXPECT_EQ(Dialogs.ColorCalls.size(), 2u);
    EXPECT_EQ(Dlg.cbBg->Selected(), 0x00800000);

    // A system colour is offered at its current value.
    Dlg.cbBg->SetSelected(static_cast<TColor>(0x8000000Fu));
    Dialogs.ColorAnswers = {std::nullopt};
    emit Dlg.cbBg->activated(0);
    // The dialog is given the palette's actual button colour, but cancelling keeps the system
    // value itself, so the setting is not turned into a fixed colour.
    EXPECT_EQ(Dialogs.ColorCalls.at(2), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(Dlg.cbBg->Selected(), static_cast<TColor>(0x8000000Fu));
}
