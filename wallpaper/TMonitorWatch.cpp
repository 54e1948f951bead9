/*
 * Boils bursts of screen signals down to one Changed signal. Each signal restarts a single-shot
 * timer, and when that runs out Settled reads the layout and compares it with FLast, the list kept
 * from the time before.
 */
#include "wallpaper/TMonitorWatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <utility>

namespace {
std::vector<TMonitor> MonitorsOf(const std::function<TMonitorLayout()>& monitors)
{
    try
    {
        return monitors().Monitors();
    }
    catch (const std::exception&)
    {
        return {}; // no screen for a moment: the next signal tells more
    }
}
} // namespace

TMonitorWatch::TMonitorWatch(std::function<TMonitorLayout()> monitors, QObject* parent)
    : QObject(parent), FMonitors(std::move(monitors)), FSettle(new QTimer(this))
{
    FLast = MonitorsOf(FMonitors);
    FSettle->setSingleShot(true);
    FSettle->setInterval(SettleMs);
    connect(FSettle, &QTimer::timeout, this, &TMonitorWatch::Settled);
    auto* app = qGuiApp;
    // A screen added later needs connections of its own, as the loop below covers just the screens
    // present at construction.
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        FSettle->start();
    });
    connect(app, &QGuiApplication::screenRemoved, FSettle, qOverload<>(&QTimer::start));
    connect(app, &QGuiApplication::primaryScreenChanged, FSettle, qOverload<>(&QTimer::start));
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
}

void TMonitorWatch::Watch(QScreen* screen)
{
    // Each signal starts the wait for the layout to settle anew.
    for (const auto signal : {&QScreen::geometryChanged, &QScreen::virtualGeometryChanged})
        connect(screen, signal, FSettle, qOverload<>(&QTimer::start));
    connect(screen, &QScreen::orientationChanged, FSettle, qOverload<>(&QTimer::start));
    connect(screen, &QScreen::physicalDotsPerInchChanged, FSettle, qOverload<>(&QTimer::start));
}

void TMonitorWatch::Settled()
{
    std::vector<TMonitor> now = MonitorsOf(FMonitors);
    // An empty reading is not kept in FLast, so when the same monitors come back after a moment
    // without a screen, nothing is emitted.
    if (now.empty() || now == FLast)
        return;
    FLast = std::move(now);
    emit Changed();
}
