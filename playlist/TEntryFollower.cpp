#include "playlist/TEntryFollower.h"

#include <QListView>
#include <QScrollBar>

TEntryFollower::TEntryFollower(QListView& view, int quietMs) : QObject(&view), FView(view), FQuietMs(quietMs)
{
    // Actions come from the user only (wheel, bar, keys on the bar); the view's own scrolling
    // sets the value without one.
    for (QScrollBar* bar : {view.verticalScrollBar(), view.horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { FUserScrolled.start(); });
}

void TEntryFollower::Follow(int row)
{
    if (row == FRow)
        return;
    FRow = row;
    if (row < 0 || FView.model() == nullptr || row >= FView.model()->rowCount())
        return;
    if (FUserScrolled.isValid() && FUserScrolled.elapsed() < FQuietMs)
        return;
    FView.scrollTo(FView.model()->index(row, 0), QAbstractItemView::EnsureVisible);
}
