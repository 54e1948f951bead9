/*
 * Runs a tray icon against a recording notification area, so no real tray is needed. The fixture
 * gives the icon an owner, a popup menu and a click counter. Tests call the icon or feed mouse
 * messages through Area->Press, then check the recorded calls, the counter and the menu. A right
 * press opens the menu only once the event loop runs.
 */
#include "ui/TTrayIcon.h"

#include "tests/support/TRecordingNotifyArea.h"
#include "ui/TrayDispatch.h"

#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct TrayIconTest : ::testing::Test
{
    QWidget Owner;
    QMenu Menu;
    // Icon takes this object over through its unique_ptr; the raw pointer only lets tests look
    // inside. Area must stay declared before Icon, whose initializer uses it.
    TRecordingNotifyArea* Area = new TRecordingNotifyArea;
    TTrayIcon* Icon = new TTrayIcon(&Owner, std::unique_ptr<TNotifyArea>(Area));
    int Clicks = 0;

    TrayIconTest()
    {
        Menu.addAction(QStringLiteral("Show Program"));
        Icon->SetPopupMenu(&Menu);
        Icon->OnClick = [this](QObject* sender) {
            EXPECT_EQ(sender, Icon);
            ++Clicks;
        };
    }
    // Runs before the members are destroyed, so a menu a test left open closes while its objects
    // still exist.
    ~TrayIconTest() override { Menu.hide(); }
};

TEST_F(TrayIconTest, ShowIconAddsTheIconWithItsTipAndCallback)
{
    Icon->SetTip(QStringLiteral("Click to show Orvane Wallpaper Changer"));
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    Icon->SetIcon(QIcon(picture));
    EXPECT_EQ(Area->Count(TNotifyMessage::Add), 0); // changes before ShowIcon show nothing
    ASSERT_TRUE(Icon->ShowIcon());

    // Refers into the last record, so it is read before HideIcon records another call.
    const TNotifyIconData& data = Area->Calls->back().Data;
    EXPECT_EQ(Area->Calls->back().Message, TNotifyMessage::Add);
    EXPECT_EQ(data.Id, 1U);
    // Id 1 goes with 0x401 and, in the last test, id 2 with 0x402.
    EXPECT_EQ(data.CallbackMessage, 0x401U);
    EXPECT_EQ(data.Flags, 7U);
    EXPECT_EQ(data.Tip, "Click to show Orvane Wallpaper Changer");
    ASSERT_FALSE(data.Icon.empty());
    EXPECT_EQ(data.Icon.front().Width, 16);

    EXPECT_TRUE(Icon->HideIcon());
    EXPECT_EQ(Area->Calls->back().Message, TNotifyMessage::Delete);
}

TEST_F(TrayIconTest, PressesClickRightPressOpensTheMenuOthersDoNothing)
{
    Icon->ShowIcon();
    EXPECT_EQ(Area->Press(TrayMouse::LButtonDown), 0);
    EXPECT_EQ(Area->Press(TrayMouse::MButtonDown), 0);
    EXPECT_EQ(Clicks, 2);

    for (const std::intptr_t quiet : {TrayMouse::LButtonDblClk, TrayMouse::LButtonUp, TrayMouse::MouseMove})
        EXPECT_EQ(Area->Press(quiet), 0);
    EXPECT_EQ(Area->Press(0x20A), 1);
    EXPECT_EQ(Clicks, 2);
    EXPECT_FALSE(Menu.isVisible());

    // Opened from the main loop once the press has been answered, never inside its callback.
    EXPECT_EQ(Area->Press(TrayMouse::RButtonDown), 0);
    EXPECT_FALSE(Menu.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Menu.isVisible(); }));
    EXPECT_EQ(Clicks, 2);
}

TEST_F(TrayIconTest, TheMenuGoesToTheHostAndARightPressLeavesAMenuItOpenedAlone)
{
    EXPECT_EQ(Area->Menu, &Menu);
    Icon->ShowIcon();
    // An XEmbed tray through the toolkit opens the menu at the press, then reports the press.
    const QPoint opened(300, 200);
    Menu.popup(opened);
    const QPoint shown = Menu.pos();
    Area->Press(TrayMouse::RButtonDown);
    // Delivers whatever the press posted, so a second opening would show up as a changed position.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Menu.isVisible());
    EXPECT_EQ(Menu.pos(), shown);
}

TEST_F(TrayIconTest, MouseDownTakesPressesAndRightPressWithoutMenuIsAPress)
{
    Icon->SetPopupMenu(nullptr);
    Icon->ShowIcon();
    Area->Press(TrayMouse::RButtonDown);
    EXPECT_EQ(Clicks, 1);

    int downs = 0;
    Icon->OnMouseDown = [&](QObject*) { ++downs; };
    Area->Press(TrayMouse::LButtonDown);
    Area->Press(TrayMouse::RButtonDown);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(TrayIconTest, IconsOfOneOwnerAreNumberedAndRemovedOnDestruction)
{
    auto* second = new TRecordingNotifyArea;
    // This copy keeps the record readable after other, and the area it owns, are gone.
    const auto calls = second->Calls;
    {
        TTrayIcon other(&Owner, std::unique_ptr<TNotifyArea>(second));
        EXPECT_EQ(other.IconId(), 2U);
        other.ShowIcon();
        EXPECT_EQ(calls->back().Data.CallbackMessage, 0x402U);
    }
    EXPECT_EQ(calls->back().Message, TNotifyMessage::Delete);
    EXPECT_EQ(Icon->IconId(), 1U);
}

} // namespace
