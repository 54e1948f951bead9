#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;

// Makes a list view accept files dropped from the desktop. The drop is acknowledged at once and
// the paths are handed on from the event loop, so the dragging program is not kept waiting
// while the pictures are decoded. Paths go on as the file system's bytes, read from the drop's
// own URI list (percent-encoded bytes), never through the toolkit's decoding.
class TDropTarget : public QObject
{
    Q_OBJECT

public:
    // Owned by the view; its event filter goes with it.
    TDropTarget(QAbstractItemView& view, std::function<void(const std::vector<std::string>&)> onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& FView;
    std::function<void(const std::vector<std::string>&)> FOnDrop;
};
