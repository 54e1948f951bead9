#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

// A window that starts dragging its files as soon as a mouse button goes down on it, the way a
// file manager offers them. It prints the target's answers ("accepted", "refused") and where the
// drag ended ("dropped" or "ignored").
class TDragSource : public QWidget
{
    Q_OBJECT

public:
    explicit TDragSource(QList<QUrl> urls);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<QUrl> FUrls;
};
