#pragma once

#include "wallpaper/desktop/TMonitorLayout.h"

#include <QObject>

#include <functional>

class QScreen;
class QTimer;

// Tells when the monitors have changed (one added, removed, moved, resized or turned) and the
// layout has settled: a change of monitors arrives as a burst of the toolkit's screen signals,
// and only the layout after the last of them counts.
class TMonitorWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int SettleMs = 300;

    explicit TMonitorWatch(std::function<TMonitorLayout()> monitors, QObject* parent = nullptr);

signals:
    // The settled layout differs from the one before.
    void Changed();

private:
    void Watch(QScreen* screen);
    void Settled();

    std::function<TMonitorLayout()> FMonitors;
    std::vector<TMonitor> FLast;
    QTimer* FSettle;
};
