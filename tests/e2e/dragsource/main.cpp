/*
 * Opens a window offering the paths given as arguments for dragging, as local file URLs, until it
 * is closed.
 */
#include "tests/e2e/dragsource/TDragSource.h"

#include <QApplication>

// Usage: orvane_drag_source PATH...
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString& path : QApplication::arguments().mid(1))
        urls << QUrl::fromLocalFile(path);
    TDragSource source(urls);
    source.show();
    return QApplication::exec();
}
