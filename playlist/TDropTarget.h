#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QAbstractItemView;

// Makes a list view accept files dropped from the desktop. The drop is acknowledged at once and
// the paths are handed on from the event loop, so the dragging program is not kept waiting
// while the pictures are decoded.
class TDropTarget : public QObject
{
    Q_OBJECT

public:
    // Owned by the view; its event filter goes with it.
    TDropTarget(QAbstractItemView& view, std::function<void(const QStringList&)> onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& FView;
    std::function<void(const QStringList&)> FOnDrop;
};
