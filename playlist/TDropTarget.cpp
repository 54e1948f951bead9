/*
 * Turns drag and drop events on a list view's viewport into local paths for a callback. Hovering
 * and dropping use the same path extraction, so a drag is accepted only if it yields at least one
 * local path. Where names are bytes, the raw URI list is parsed, and the toolkit's URLs serve only
 * when that list is empty.
 */
#include "playlist/TDropTarget.h"

#include "utils/qt/PathText.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace {

#ifdef Q_OS_WIN
// Windows names are UTF-16: the toolkit's reading of a URI ("file:///C:/x.jpg",
// "file://server/share/x.jpg") is the name.
constexpr bool NamesAreBytes = false;
#else
constexpr bool NamesAreBytes = true;
#endif

// The bytes of a local file URI ("file:///path" or "file://localhost/path"), or nothing.
std::optional<std::string> LocalFileBytes(QByteArray uri)
{
    // Trimming also removes the CR left when CR LF text is split at LF.
    uri = uri.trimmed();
    if (!uri.startsWith("file://"))
        return std::nullopt;
    uri.remove(0, 7);
    if (uri.startsWith("localhost/"))
        uri.remove(0, 9);
    if (!uri.startsWith('/'))
        return std::nullopt;
    return QByteArray::fromPercentEncoding(uri).toStdString();
}

std::vector<std::string> LocalPaths(const QMimeData* mime)
{
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls())
        return paths;
    const QByteArray list = NamesAreBytes ? mime->data(QStringLiteral("text/uri-list")) : QByteArray();
    if (!list.isEmpty())
    {
        for (const QByteArray& line : list.split('\n'))
            if (!line.startsWith('#'))
                if (std::optional<std::string> path = LocalFileBytes(line))
                    paths.push_back(std::move(*path));
        // A URI list without local files gives an empty result here, with no second try through
        // the toolkit's URLs.
        return paths;
    }
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.push_back(EncodePath(url.toLocalFile()));
    return paths;
}

} // namespace

TDropTarget::TDropTarget(QAbstractItemView& view, std::function<void(const std::vector<std::string>&)> onDrop)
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
        if (LocalPaths(drag->mimeData()).empty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // Returning true keeps the view's own drag handling from overriding the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths = LocalPaths(drop->mimeData());
        if (paths.empty())
        {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The timer is tied to this object, so a drop still pending when it is destroyed is not
        // delivered.
        QTimer::singleShot(0, this, [this, paths = std::move(paths)] { FOnDrop(paths); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
