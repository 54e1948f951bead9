#include "playlist/TEntryFollower.h"

#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct EntryFollowerTest : ::testing::Test
{
    QStringListModel Model;
    QListView View;

    EntryFollowerTest()
    {
        QStringList rows;
        for (int row = 0; row < 200; ++row)
            rows << QStringLiteral("entry %1").arg(row);
        Model.setStringList(rows);
        View.setModel(&Model);
        View.resize(200, 150);
        View.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&View));
    }

    bool Shown(int row) const
    {
        return View.viewport()->rect().contains(View.visualRect(Model.index(row, 0)));
    }
};

TEST_F(EntryFollowerTest, ScrollsTheNewEntryIntoViewUnlessTheUserScrolledLately)
{
    TEntryFollower follower(View, 0);
    follower.Follow(150);
    EXPECT_TRUE(Shown(150));
    follower.Follow(3);
    EXPECT_TRUE(Shown(3));

    // The user scrolled (a wheel or the bar): the list stays where the user put it.
    TEntryFollower patient(View, std::numeric_limits<int>::max());
    View.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int placed = View.verticalScrollBar()->value();
    patient.Follow(180);
    EXPECT_EQ(View.verticalScrollBar()->value(), placed);
    EXPECT_FALSE(Shown(180));
}

TEST_F(EntryFollowerTest, TheViewsOwnScrollingAndAnUnchangedEntryLeaveTheListAlone)
{
    TEntryFollower follower(View, std::numeric_limits<int>::max());
    View.scrollTo(Model.index(100, 0)); // the program's own scrolling is no user's
    follower.Follow(190);
    EXPECT_TRUE(Shown(190));

    View.scrollToTop();
    follower.Follow(190); // the same entry as before: the user may look elsewhere
    EXPECT_FALSE(Shown(190));
    follower.Follow(-1);
    follower.Follow(500); // beyond the list
    EXPECT_TRUE(Shown(0));
}

} // namespace
