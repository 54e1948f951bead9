#include "ui/posix/TStatusNotifierItem.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

#include <utility>

namespace {

constexpr const char* ItemPath = "/StatusNotifierItem";
constexpr const char* MenuPath = "/MenuBar";

} // namespace

TStatusNotifierItem::TStatusNotifierItem(QString title, QDBusConnection bus, QObject* parent)
    : QObject(parent), FBus(std::move(bus)),
      FWatcherWatch(new QDBusServiceWatcher(QString::fromLatin1(WatcherService), FBus,
                                            QDBusServiceWatcher::WatchForRegistration, this)),
      FMenu(this),
      // Unique on the bus for as long as this item lives.
      FServiceName(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(::getpid())
                       .arg(reinterpret_cast<quintptr>(this), 0, 16)),
      FTitle(std::move(title))
{
    RegisterStatusNotifierTypes();
    // A watcher that starts (again: a panel restarted) knows no items: tell it of this one.
    connect(FWatcherWatch, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (FShown)
            RegisterWithWatcher();
    });
}

TStatusNotifierItem::~TStatusNotifierItem()
{
    Hide();
}

bool TStatusNotifierItem::WatcherRunning() const
{
    const QDBusConnectionInterface* names = FBus.isConnected() ? FBus.interface() : nullptr;
    return names != nullptr && names->isServiceRegistered(QString::fromLatin1(WatcherService)).value();
}

bool TStatusNotifierItem::Show()
{
    if (!WatcherRunning())
        return false;
    if (!FShown)
    {
        if (!FBus.registerObject(QString::fromLatin1(ItemPath), this,
                                 QDBusConnection::ExportScriptableContents |
                                     QDBusConnection::ExportAllProperties) ||
            !FBus.registerObject(QString::fromLatin1(MenuPath), &FMenu,
                                 QDBusConnection::ExportScriptableContents |
                                     QDBusConnection::ExportAllProperties) ||
            !FBus.registerService(FServiceName))
        {
            Hide();
            return false;
        }
        FShown = true;
    }
    RegisterWithWatcher();
    return true;
}

void TStatusNotifierItem::Hide()
{
    if (FShown)
        FBus.unregisterService(FServiceName);
    FBus.unregisterObject(QString::fromLatin1(MenuPath));
    FBus.unregisterObject(QString::fromLatin1(ItemPath));
    FShown = false;
}

void TStatusNotifierItem::RegisterWithWatcher()
{
    // Not waited for: the watcher lives in a panel, which may be busy.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(WatcherService), QStringLiteral("/StatusNotifierWatcher"),
        QString::fromLatin1(WatcherService), QStringLiteral("RegisterStatusNotifierItem"));
    call << FServiceName;
    FBus.send(call);
}

void TStatusNotifierItem::SetIcon(const TSniPixmaps& pixmaps)
{
    FIcon = pixmaps;
    if (FShown)
        Q_EMIT NewIcon();
}

void TStatusNotifierItem::SetToolTip(const QString& text)
{
    if (text == FToolTip)
        return;
    FToolTip = text;
    if (FShown)
        Q_EMIT NewToolTip();
}

QString TStatusNotifierItem::id() const
{
    return QGuiApplication::desktopFileName().isEmpty() ? QCoreApplication::applicationName()
                                                        : QGuiApplication::desktopFileName();
}

QDBusObjectPath TStatusNotifierItem::menu() const
{
    return QDBusObjectPath(QString::fromLatin1(MenuPath));
}

TSniToolTip TStatusNotifierItem::toolTip() const
{
    // The hosts show the title in bold and the text below it: the tip alone is the title.
    return {QString(), {}, FToolTip, QString()};
}

TSniPixmaps TStatusNotifierItem::PixmapsOf(const std::vector<TIconImage>& images)
{
    TSniPixmaps pixmaps;
    for (const TIconImage& image : images)
    {
        TSniPixmap pixmap{image.Width, image.Height, QByteArray()};
        pixmap.Argb.resize(static_cast<qsizetype>(image.Argb.size() * sizeof(quint32)));
        auto* out = reinterpret_cast<quint32*>(pixmap.Argb.data());
        for (const std::uint32_t argb : image.Argb)
            *out++ = qToBigEndian(argb);
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

// Each request is answered first and acted on from the main loop: what it does may hide this
// item, taking its object off the bus in the middle of the call.
void TStatusNotifierItem::Activate(int /*x*/, int /*y*/)
{
    QTimer::singleShot(0, this, [this] { Q_EMIT Activated(); });
}

void TStatusNotifierItem::SecondaryActivate(int /*x*/, int /*y*/)
{
    QTimer::singleShot(0, this, [this] { Q_EMIT SecondaryActivated(); });
}

void TStatusNotifierItem::ContextMenu(int /*x*/, int /*y*/)
{
    // The menu opens at the pointer, where the host's click was.
    QTimer::singleShot(0, this, [this] { Q_EMIT ContextMenuRequested(); });
}

void TStatusNotifierItem::Scroll(int /*delta*/, const QString& /*orientation*/) {}

void TStatusNotifierItem::ProvideXdgActivationToken(const QString& /*token*/) {}
