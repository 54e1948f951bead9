/*
 * Wraps the delivery of each event, so that an exception from a handler is reported or logged in
 * notify instead of unwinding through Qt's event loop.
 */
#include "app/TApplication.h"

#include "ui/ErrorReport.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TApplication::SetErrorReport(TDialogs* dialogs, QWidget* parent)
{
    FDialogs = dialogs;
    FParent = parent;
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    if (FDialogs != nullptr)
    {
        // Stays false when the handler throws, so the event then counts as not handled.
        bool handled = false;
        RunGuarded(*FDialogs, FParent, [&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch (const std::exception& error)
    {
        qCritical("%s", error.what());
    }
    catch (...)
    {
        qCritical("Unknown error");
    }
    return false;
}
