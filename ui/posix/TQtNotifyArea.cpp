#include "ui/posix/TQtNotifyArea.h"

#include "ui/TrayDispatch.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QImage>
#include <QStyle>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

QIcon ToQIcon(const std::vector<TIconImage>& images)
{
    if (images.empty())
        return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    QIcon icon;
    for (const TIconImage& image : images)
    {
        QImage pixels(image.Width, image.Height, QImage::Format_ARGB32);
        for (int y = 0; y < image.Height; ++y)
            std::copy_n(image.Argb.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width),
                        image.Width, reinterpret_cast<std::uint32_t*>(pixels.scanLine(y)));
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}

// An XEmbed tray owns the selection _NET_SYSTEM_TRAY_S<screen> of the X display.
bool XEmbedTrayRunning()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    int screen = 0;
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr)
    {
        const std::string name(display);
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > name.rfind(':'))
            screen = std::atoi(name.c_str() + dot + 1);
    }
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(selection.size()), selection.c_str()),
        nullptr);
    if (atom == nullptr)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        atom->atom == XCB_ATOM_NONE
            ? nullptr
            : xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                            nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

// StatusNotifierItem hosts are reached through the watcher's name on the session bus; the bus
// itself answers, so a busy panel cannot make this wait.
bool StatusNotifierWatcherRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    return names != nullptr &&
           names->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
}

} // namespace

TQtNotifyArea::TQtNotifyArea() = default;

TQtNotifyArea::~TQtNotifyArea() = default;

bool TQtNotifyArea::IsAvailable() const
{
    // Once the icon is made it stays with the kind of host the toolkit chose; this is asked
    // every second while the window is in the tray, of the X server and the bus alone.
    if (FIcon)
        return FOverDBus ? StatusNotifierWatcherRunning() : XEmbedTrayRunning();
    // The toolkit is asked only once a host runs: its first answer decides for good whether its
    // icons go over D-Bus, and a panel that starts after the program must still get the icon.
    if (!XEmbedTrayRunning() && !StatusNotifierWatcherRunning())
        return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TQtNotifyArea::Notify(TNotifyMessage message, const TNotifyIconData& data)
{
    switch (message)
    {
    case TNotifyMessage::Add:
        if (!FIcon)
        {
            if (!IsAvailable())
                return false;
            // The toolkit prefers a StatusNotifierItem host where one runs.
            FOverDBus = StatusNotifierWatcherRunning();
            FIcon = std::make_unique<QSystemTrayIcon>();
            QObject::connect(FIcon.get(), &QSystemTrayIcon::activated, FIcon.get(),
                             [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
            FIcon->setContextMenu(FMenu);
        }
        Apply(data);
        FIcon->show();
        return IsAvailable();
    case TNotifyMessage::Modify:
        if (!FIcon || !FIcon->isVisible())
            return false;
        Apply(data);
        return true;
    case TNotifyMessage::Delete: {
        const bool present = FIcon && FIcon->isVisible();
        if (FIcon)
            FIcon->hide();
        return present;
    }
    }
    return false;
}

void TQtNotifyArea::SetMenu(QMenu* menu)
{
    // Handed to the toolkit, which exports it to a StatusNotifierItem host (whose right click
    // then opens it) and opens it itself on a right press in an XEmbed tray.
    FMenu = menu;
    if (FIcon)
        FIcon->setContextMenu(menu);
}

void TQtNotifyArea::Apply(const TNotifyIconData& data)
{
    FData = data;
    FIcon->setIcon(ToQIcon(data.Icon));
    FIcon->setToolTip((data.Flags & NotifyFlag::Tip) != 0 ? QString::fromStdString(data.Tip) : QString());
}

std::intptr_t TQtNotifyArea::MouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    // The toolkit reports presses (and a double click after its first press), never releases.
    switch (reason)
    {
    case QSystemTrayIcon::Trigger:
        return TrayMouse::LButtonDown;
    case QSystemTrayIcon::MiddleClick:
        return TrayMouse::MButtonDown;
    case QSystemTrayIcon::Context:
        return TrayMouse::RButtonDown;
    case QSystemTrayIcon::DoubleClick:
        return TrayMouse::LButtonDblClk;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return 0;
}

void TQtNotifyArea::Activated(QSystemTrayIcon::ActivationReason reason)
{
    const std::intptr_t mouseMessage = MouseMessageOf(reason);
    if (FCallback && mouseMessage != 0)
        FCallback(FData.CallbackMessage, FData.Id, mouseMessage);
}
