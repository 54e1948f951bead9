#pragma once

#include <QObject>

#include <functional>

class QLabel;

// Makes a label that acts as a link reachable and usable by keyboard as well as by mouse: Tab
// gives it the focus (a click does not), which shows as a dotted frame, Enter or Space then opens it, and a
// screen reader sees a link it can press. The label's own mouse handling stays as it is.
class TKeyboardLink : public QObject
{
    Q_OBJECT

public:
    // Owned by `label`.
    TKeyboardLink(QLabel& label, std::function<void()> open);

    // The link of `label`, or null.
    static TKeyboardLink* Of(const QObject* label);
    void Open() const { FOpen(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel& FLabel;
    std::function<void()> FOpen;
};
