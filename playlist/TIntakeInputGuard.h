#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// While pictures are read in, the window takes no input but the way to stop: Esc, clicks on the
// stop control, and the keys that end the program. Its other shortcuts are held back too. Other
// windows (message boxes, the tray's menu) work as usual. Installed on the application for its
// own lifetime.
class TIntakeInputGuard : public QObject
{
public:
    TIntakeInputGuard(QWidget* window, QWidget* stopControl, QKeySequence exitKeys,
                      std::function<void()> stop);
    ~TIntakeInputGuard() override;
    TIntakeInputGuard(const TIntakeInputGuard&) = delete;
    TIntakeInputGuard& operator=(const TIntakeInputGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> FWindow;
    QPointer<QWidget> FStopControl;
    QKeySequence FExitKeys;
    std::function<void()> FStop;
};
