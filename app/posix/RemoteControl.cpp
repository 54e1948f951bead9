/*
 * Passes a command from a later start to the running program over the D-Bus session bus. The
 * running program exports a listener object and claims a service name derived from its folder; the
 * sender derives the same name, checks that it is taken and makes a blocking call. The listener
 * asks the bus for the caller's user id before it hands the command to the handler.
 */
#include "app/RemoteControl.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>

#include <unistd.h>

#ifndef ORVANE_APP_ID
#error "ORVANE_APP_ID names the session-bus service"
#endif

namespace {

const QString ObjectPath = QStringLiteral("/Control");
// As the listener's class information names it.
const QString InterfaceName = QStringLiteral("org.example.OrvaneWallpaperChanger.Control");
constexpr int AnswerWithinMs = 5000;

// One name per program folder: programs started from other folders are other programs.
QString ServiceName(const std::string& programFolder)
{
    // The hash turns any path into characters a bus name allows, and the prefix keeps that part
    // from starting with a digit. Both sides must pass the same folder text: "/a" and "/a/" give
    // different names.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(programFolder), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QStringLiteral(ORVANE_APP_ID ".Folder_") + QString::fromLatin1(hash);
}

// The object on the bus: one method, Command(s).
class TBusListener : public TRemoteControl, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.OrvaneWallpaperChanger.Control")

public:
    explicit TBusListener(THandler handler) : FHandler(std::move(handler)) {}

public slots:
    Q_SCRIPTABLE void Command(const QString& command)
    {
        // The session bus is the user's, but a bus can be shared: only the user's own programs
        // may command this one.
        const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
        if (!uid.isValid() || uid.value() != ::getuid())
        {
            sendErrorReply(QDBusError::AccessDenied,
                           QCoreApplication::translate("RemoteControl",
                                                       "Only the user's own programs may send commands."));
            return;
        }
        // The reply goes out after the handler returns, so the sender waits for the handler's work
        // too.
        FHandler(command);
    }

private:
    THandler FHandler;
};

} // namespace

std::unique_ptr<TRemoteControl> TRemoteControl::Listen(const std::string& programFolder, THandler handler)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    auto listener = std::make_unique<TBusListener>(std::move(handler));
    // The object is exported before the name is claimed, so whoever sees the name also finds the
    // object.
    if (!bus.registerObject(ObjectPath, listener.get(), QDBusConnection::ExportScriptableSlots))
        return nullptr;
    // Fails when another program already holds the name, as with a second start from the same
    // folder; the first one goes on listening.
    if (!bus.registerService(ServiceName(programFolder)))
    {
        bus.unregisterObject(ObjectPath);
        return nullptr;
    }
    return listener;
}

bool TRemoteControl::Send(const std::string& programFolder, const QString& command, QString& error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = ServiceName(programFolder);
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(service).value())
    {
        error = QCoreApplication::translate("RemoteControl", "The program is not running.");
        return false;
    }
    // Blocks without needing an event loop. An answer later than AnswerWithinMs arrives here as an
    // error message, just like a refusal by the listener.
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(service, ObjectPath, InterfaceName, QStringLiteral("Command"))
                     << command,
                 QDBus::Block, AnswerWithinMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
    {
        error =
            QCoreApplication::translate("RemoteControl", "The running program did not take the command: %1")
                .arg(reply.errorMessage());
        return false;
    }
    return true;
}

#include "RemoteControl.moc"
