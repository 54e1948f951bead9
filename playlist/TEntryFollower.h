#pragma once

#include <QElapsedTimer>
#include <QObject>

class QListView;

// Keeps the entry on the desktop in view as it changes, except while the user is looking
// elsewhere: a list the user scrolled within the last `quietMs` stays where it is.
class TEntryFollower final : public QObject
{
    Q_OBJECT

public:
    static constexpr int UserScrollQuietMs = 8000;

    explicit TEntryFollower(QListView& view, int quietMs = UserScrollQuietMs);

    // The entry on the desktop is now `row` (-1 for none); scrolls to it when it changed.
    void Follow(int row);

private:
    QListView& FView;
    int FQuietMs;
    int FRow = -1;
    QElapsedTimer FUserScrolled;
};
