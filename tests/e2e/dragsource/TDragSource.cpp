#include "tests/e2e/dragsource/TDragSource.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include <cstdio>

TDragSource::TDragSource(QList<QUrl> urls) : FUrls(std::move(urls))
{
    setWindowTitle(QStringLiteral("Drag source"));
    resize(120, 120);
}

void TDragSource::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls(FUrls);
    drag->setMimeData(mime);
    // The target's answer while the pointer moves over it: the test lets go only once accepted.
    connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
        std::printf("%s\n", action == Qt::IgnoreAction ? "refused" : "accepted");
        std::fflush(stdout);
    });
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    std::printf("%s\n", action == Qt::IgnoreAction ? "ignored" : "dropped");
    std::fflush(stdout);
    // The target fetches the data after the drop: stay, like a file manager, until ended.
}
