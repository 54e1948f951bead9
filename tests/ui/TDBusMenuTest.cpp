/*
 * Checks how TDBusMenu offers a QMenu to the hosts that draw it. The fixture builds a menu with a
 * plain entry, a separator, a checked entry and a disabled one, and attaches the exporter to it.
 * The tests then play the host: they read the layout, take the entry ids from it and send events
 * back with those ids. Triggers and change signals come from the event loop, so a test runs
 * processEvents before it counts them.
 */
#include "ui/posix/TDBusMenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(DBusMenu, LabelsMarkTheAccessKeyWithAnUnderscore)
{
    // A doubled ampersand stands for a real one and comes out single. An underscore in the text is
    // doubled, or the host would take it for the access key mark. The last ampersand of "trailing
    // &" has no letter after it to mark, so it stays.
    const struct
    {
        const char* Text;
        const char* Label;
    } cases[] = {
        {"&Show Program", "_Show Program"}, {"P&ause", "P_ause"},         {"Salt && Pepper", "Salt & Pepper"},
        {"snake_case", "snake__case"},      {"trailing &", "trailing &"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDBusMenu::LabelOf(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Label)) << c.Text;
}

struct DBusMenuTest : ::testing::Test
{
    QMenu Menu;
    QAction* Show = Menu.addAction(QStringLiteral("&Show Program"));
    QAction* Separator = Menu.addSeparator();
    QAction* Shuffle = Menu.addAction(QStringLiteral("S&huffle"));
    QAction* Exit = Menu.addAction(QStringLiteral("E&xit"));
    // Declared after Menu, so it is destroyed first and does not outlive the menu it was given.
    TDBusMenu Exported;

    DBusMenuTest()
    {
        QPixmap picture(16, 16);
        picture.fill(Qt::darkGreen);
        Show->setIcon(QIcon(picture));
        Shuffle->setCheckable(true);
        Shuffle->setChecked(true);
        Exit->setEnabled(false);
        Exported.SetMenu(&Menu);
    }

    TDBusMenuLayout Layout()
    {
        TDBusMenuLayout layout;
        // Id 0 is the root, depth -1 asks for the whole tree, and the empty list of names asks for
        // every property.
        Exported.GetLayout(0, -1, {}, layout);
        return layout;
    }
};

TEST_F(DBusMenuTest, TheLayoutHasEveryEntryWithItsState)
{
    const TDBusMenuLayout root = Layout();
    EXPECT_EQ(root.Id, 0);
    EXPECT_EQ(root.Properties.value(QStringLiteral("children-display")).toString(),
              QStringLiteral("submenu"));
    ASSERT_EQ(root.Children.size(), 4);
    EXPECT_EQ(root.Children[0].Properties.value(QStringLiteral("label")).toString(),
              QStringLiteral("_Show Program"));
    EXPECT_EQ(root.Children[1].Properties.value(QStringLiteral("type")).toString(),
              QStringLiteral("separator"));
    EXPECT_EQ(root.Children[2].Properties.value(QStringLiteral("toggle-type")).toString(),
              QStringLiteral("checkmark"));
    EXPECT_EQ(root.Children[2].Properties.value(QStringLiteral("toggle-state")).toInt(), 1);
    EXPECT_FALSE(root.Children[3].Properties.value(QStringLiteral("enabled")).toBool());

    // Ids stay the same from one reading to the next, and only the asked properties come.
    const TDBusMenuItems items =
        Exported.GetGroupProperties({root.Children[0].Id}, {QStringLiteral("label")});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].Properties.keys(), QStringList{QStringLiteral("label")});
    EXPECT_EQ(Layout().Children[3].Id, root.Children[3].Id);
}

TEST_F(DBusMenuTest, AClickTriggersAnEnabledActionFromTheMainLoop)
{
    const TDBusMenuLayout root = Layout();
    QSignalSpy shown(Show, &QAction::triggered);
    QSignalSpy exited(Exit, &QAction::triggered);
    Exported.Event(root.Children[0].Id, QStringLiteral("clicked"), QDBusVariant(0), 0);
    Exported.Event(root.Children[3].Id, QStringLiteral("clicked"), QDBusVariant(0), 0); // disabled
    Exported.Event(root.Children[0].Id, QStringLiteral("hovered"), QDBusVariant(0), 0);
    EXPECT_EQ(shown.count(), 0); // not inside the host's call
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(exited.count(), 0);

    // A group reports the entries it does not know.
    EXPECT_EQ(Exported.EventGroup({{root.Children[0].Id, QStringLiteral("clicked"), QDBusVariant(0), 0},
                                   {9999, QStringLiteral("clicked"), QDBusVariant(0), 0}}),
              QList<int>{9999});
    QCoreApplication::processEvents();
    // The unknown id does not hold up the rest of the group: the known entry beside it is still
    // triggered, which takes the count from 1 to 2.
    EXPECT_EQ(shown.count(), 2);
}

TEST_F(DBusMenuTest, AChangedEntryMakesTheHostsReadTheLayoutOnceAgain)
{
    Layout();
    QSignalSpy updated(&Exported, &TDBusMenu::LayoutUpdated);
    // Three changes of different kinds, made before the event loop runs again: an enabled state, a
    // check mark and a new entry. The new entry goes to the end, so Exit is still at index 3 in
    // the second reading.
    Exit->setEnabled(true);
    Shuffle->setChecked(false);
    Menu.addAction(QStringLiteral("New"));
    QCoreApplication::processEvents();
    ASSERT_EQ(updated.count(), 1); // one for the changes made together
    EXPECT_EQ(Layout().Children.size(), 5);
    EXPECT_TRUE(Layout().Children[3].Properties.value(QStringLiteral("enabled")).toBool());
}

} // namespace
