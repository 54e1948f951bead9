#include "ui/posix/TQtNotifyArea.h"

#include "ui/TrayDispatch.h"
#include "ui/posix/TXEmbedIcon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QImage>
#include <QStyle>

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

bool XEmbedTrayRunning()
{
    return TXEmbedIcon::TrayWindow() != 0;
}

// GNOME Shell's indicators (its AppIndicator extension) open an item's menu on a left click by
// design and activate it only on a double click; the same extension's XEmbed tray hands every
// click on to the icon. There the tray is the one that behaves as the program's icon should.
bool WatcherInGnomeShell()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (names == nullptr)
        return false;
    const QString watcher =
        names->serviceOwner(QString::fromLatin1(TStatusNotifierItem::WatcherService)).value();
    return !watcher.isEmpty() && watcher == names->serviceOwner(QStringLiteral("org.gnome.Shell")).value();
}

} // namespace

TQtNotifyArea::TQtNotifyArea(const QString& programName) : FItem(programName)
{
    QObject::connect(&FItem, &TStatusNotifierItem::Activated, &FItem,
                     [this] { Report(TrayMouse::LButtonDown); });
    QObject::connect(&FItem, &TStatusNotifierItem::SecondaryActivated, &FItem,
                     [this] { Report(TrayMouse::MButtonDown); });
    QObject::connect(&FItem, &TStatusNotifierItem::ContextMenuRequested, &FItem,
                     [this] { Report(TrayMouse::RButtonDown); });
}

TQtNotifyArea::~TQtNotifyArea() = default;

bool TQtNotifyArea::IsAvailable() const
{
    // Asked every second while the window is in the tray, of the X server and the bus alone.
    switch (FHost)
    {
    case THost::StatusNotifier:
        return FItem.WatcherRunning();
    case THost::XEmbed:
        return XEmbedTrayRunning();
    case THost::ShellTray:
        return XEmbedTrayRunning() && FShellIcon && !FShellIcon->Dropped();
    case THost::None:
        break;
    }
    return FItem.WatcherRunning() || (XEmbedTrayRunning() && QSystemTrayIcon::isSystemTrayAvailable());
}

bool TQtNotifyArea::Notify(TNotifyMessage message, const TNotifyIconData& data)
{
    switch (message)
    {
    case TNotifyMessage::Add:
        return Add(data);
    case TNotifyMessage::Modify:
        if (FHost == THost::None)
            return false;
        Apply(data);
        return true;
    case TNotifyMessage::Delete: {
        const bool present = FHost != THost::None;
        HideAll();
        return present;
    }
    }
    return false;
}

void TQtNotifyArea::HideAll()
{
    FItem.Hide();
    if (FTray)
        FTray->hide();
    // Taken out of the tray by going away; not at once, as the icon's own click may be what
    // hides it.
    if (FShellIcon)
        FShellIcon.release()->deleteLater();
    FHost = THost::None;
}

TQtNotifyArea::THost TQtNotifyArea::HostNow() const
{
    if (FItem.WatcherRunning())
        return XEmbedTrayRunning() && WatcherInGnomeShell() ? THost::ShellTray : THost::StatusNotifier;
    // The toolkit is asked only with no watcher on the bus: its first answer decides for good
    // whether its icons go over D-Bus.
    return XEmbedTrayRunning() && QSystemTrayIcon::isSystemTrayAvailable() ? THost::XEmbed : THost::None;
}

bool TQtNotifyArea::Add(const TNotifyIconData& data)
{
    const THost host = HostNow();
    // A new kind of host, or a tray that dropped the icon: it starts afresh.
    if (host != FHost || (FShellIcon && FShellIcon->Dropped()))
        HideAll();
    FHost = host;
    switch (host)
    {
    case THost::StatusNotifier:
        Apply(data);
        if (FItem.Show())
            return true;
        break;
    case THost::ShellTray:
        if (!FShellIcon)
            FShellIcon =
                std::make_unique<TXEmbedIcon>([this](std::intptr_t mouseMessage) { Report(mouseMessage); });
        Apply(data);
        if (FShellIcon->Docked() || FShellIcon->Dock())
            return true;
        break;
    case THost::XEmbed:
        if (!FTray)
        {
            FTray = std::make_unique<QSystemTrayIcon>();
            QObject::connect(
                FTray.get(), &QSystemTrayIcon::activated, FTray.get(),
                [this](QSystemTrayIcon::ActivationReason reason) { Report(MouseMessageOf(reason)); });
            FTray->setContextMenu(FMenu);
        }
        Apply(data);
        FTray->show();
        if (XEmbedTrayRunning())
            return true;
        break;
    case THost::None:
        break;
    }
    HideAll();
    return false;
}

void TQtNotifyArea::SetMenu(QMenu* menu)
{
    // An XEmbed tray's icon opens it on a right press through the toolkit; a StatusNotifierItem
    // host reads it over the bus and draws it itself.
    FMenu = menu;
    FItem.SetMenu(menu);
    if (FTray)
        FTray->setContextMenu(menu);
}

void TQtNotifyArea::Apply(const TNotifyIconData& data)
{
    FData = data;
    const QString tip = (data.Flags & NotifyFlag::Tip) != 0 ? QString::fromStdString(data.Tip) : QString();
    if (FHost == THost::StatusNotifier)
    {
        FItem.SetIcon(TStatusNotifierItem::PixmapsOf(data.Icon));
        FItem.SetToolTip(tip);
    }
    else if (FHost == THost::ShellTray)
    {
        FShellIcon->SetIcon(ToQIcon(data.Icon));
        FShellIcon->setToolTip(tip);
    }
    else if (FTray)
    {
        FTray->setIcon(ToQIcon(data.Icon));
        FTray->setToolTip(tip);
    }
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

void TQtNotifyArea::Report(std::intptr_t mouseMessage)
{
    if (FCallback && mouseMessage != 0)
        FCallback(FData.CallbackMessage, FData.Id, mouseMessage);
}
