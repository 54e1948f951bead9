#include "app/RemoteControl.h"

#include <QCoreApplication>

// No session bus here: nothing listens, and nothing can be sent.
std::unique_ptr<TRemoteControl> TRemoteControl::Listen(const std::string&, THandler)
{
    return nullptr;
}

bool TRemoteControl::Send(const std::string&, const QString&, QString& error)
{
    error = QCoreApplication::translate(
        "RemoteControl", "The program is not running (commands for a running program need a session bus).");
    return false;
}
