#include "playlist/TDropTarget.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

QStringList LocalPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

TDropTarget::TDropTarget(QAbstractItemView& view, std::function<void(const QStringList&)> onDrop)
    : QObject(&view), FView(view), FOnDrop(std::move(onDrop))
{
    FView.setAcceptDrops(true);
    FView.viewport()->setAcceptDrops(true);
    FView.viewport()->installEventFilter(this);
}

bool TDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalPaths(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalPaths(drop->mimeData());
        if (paths.isEmpty())
        {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        QTimer::singleShot(0, this, [this, paths] { FOnDrop(paths); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
