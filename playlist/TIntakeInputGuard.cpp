/*
 * Filters the whole application's events and swallows input meant for one window while a long task
 * runs. An event passes if it is not input, not for a widget or not for that window; after that
 * only the exit keys' override and mouse events on the stop control get through, and Esc calls the
 * stop function.
 */
#include "playlist/TIntakeInputGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type)
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Narrower than IsInput: wheel, touch and tablet events are held back even over the stop control.
bool IsMouse(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

} // namespace

TIntakeInputGuard::TIntakeInputGuard(QWidget* window, QWidget* stopControl, QKeySequence exitKeys,
                                     std::function<void()> stop)
    : FWindow(window), FStopControl(stopControl), FExitKeys(std::move(exitKeys)), FStop(std::move(stop))
{
    QCoreApplication::instance()->installEventFilter(this);
}

TIntakeInputGuard::~TIntakeInputGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TIntakeInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The widget test also guards the cast below. If the window has been destroyed, its QPointer
    // is null and everything passes.
    if (!IsInput(event->type()) || !watched->isWidgetType() || FWindow.isNull())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != FWindow)
        return false;
    if (event->type() == QEvent::ShortcutOverride)
    {
        // Taken by the window (so no shortcut of it fires), except the one that ends the program.
        if (!FExitKeys.isEmpty() &&
            QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == FExitKeys)
            return false;
        // An accepted override makes Qt deliver the key as a plain KeyPress, which is then
        // swallowed below or, for Esc, stops the intake.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Holding Esc repeats the key press, so FStop may be called more than once.
        FStop();
        return true;
    }
    // Children of the stop control count as part of it. Once it is destroyed, no mouse event in
    // the window passes.
    if (IsMouse(event->type()) && FStopControl &&
        (widget == FStopControl || FStopControl->isAncestorOf(widget)))
        return false;
    return true;
}
