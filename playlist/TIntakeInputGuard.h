#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// While pictures are read in, the window takes no input but the way to stop: Esc, and clicks on
// the stop control. Other windows (message boxes, the tray's menu) work as usual, so Exit still
// ends the program. Installed on the application for its own lifetime.
class TIntakeInputGuard : public QObject
{
public:
    TIntakeInputGuard(QWidget* window, QWidget* stopControl, std::function<void()> stop);
    ~TIntakeInputGuard() override;
    TIntakeInputGuard(const TIntakeInputGuard&) = delete;
    TIntakeInputGuard& operator=(const TIntakeInputGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> FWindow;
    QPointer<QWidget> FStopControl;
    std::function<void()> FStop;
};
