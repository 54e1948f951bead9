#include "app/TApplication.h"

#include "ui/ErrorReport.h"
#include "ui/TLazyIconStyle.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Before the first widget: the style chosen for this session (by the desktop, -style or
    // QT_STYLE_OVERRIDE) goes on under the proxy.
    setStyle(new TLazyIconStyle(style()));
}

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
