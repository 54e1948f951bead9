#pragma once

#include "ui/TIconImage.h"
#include "ui/posix/StatusNotifierTypes.h"
#include "ui/posix/TDBusMenu.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <vector>

class QDBusServiceWatcher;

// The program's icon as a StatusNotifierItem (org.kde.StatusNotifierItem) on the session bus,
// with its menu beside it. An item, not a menu: a host's activation (its left click) and
// context-menu request (its right click, where the host does not draw the exported menu itself)
// come out as the signals below. Shown, it owns a bus name of its own and is registered with the
// StatusNotifierWatcher, again whenever a watcher (re)appears; hidden, it gives the name back,
// which is how every watcher learns that it has gone.
class TStatusNotifierItem : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(TSniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(TSniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(TSniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(TSniToolTip ToolTip READ toolTip)

public:
    static constexpr const char* WatcherService = "org.kde.StatusNotifierWatcher";

    // `title` names the program to the host (shown beside the icon or in its list of items).
    explicit TStatusNotifierItem(QString title, QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QObject* parent = nullptr);
    ~TStatusNotifierItem() override;

    // Whether a StatusNotifierWatcher is on the bus; asked of the bus itself, never of the
    // watcher, so that a busy host cannot make this wait.
    bool WatcherRunning() const;
    // Takes the bus name and registers with the watcher; false without a watcher.
    bool Show();
    void Hide();
    bool IsShown() const { return FShown; }
    const QString& ServiceName() const { return FServiceName; }

    void SetIcon(const TSniPixmaps& pixmaps);
    void SetToolTip(const QString& text);
    void SetMenu(QMenu* menu) { FMenu.SetMenu(menu); }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    const QString& title() const { return FTitle; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString emptyText() const { return {}; }
    QDBusObjectPath menu() const;
    bool itemIsMenu() const { return false; }
    // Without pixels of its own the icon is the system's logo, by its name in the icon theme.
    QString iconName() const { return FIcon.isEmpty() ? QStringLiteral("computer") : QString(); }
    const TSniPixmaps& iconPixmap() const { return FIcon; }
    TSniPixmaps noPixmaps() const { return {}; }
    TSniToolTip toolTip() const;

    // An icon's pixels as the protocol carries them.
    static TSniPixmaps PixmapsOf(const std::vector<TIconImage>& images);

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString& orientation);
    Q_SCRIPTABLE void ProvideXdgActivationToken(const QString& token);

Q_SIGNALS:
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewTitle();

    void Activated();
    void SecondaryActivated();
    void ContextMenuRequested();

private:
    void RegisterWithWatcher();

    QDBusConnection FBus;
    QDBusServiceWatcher* FWatcherWatch;
    TDBusMenu FMenu;
    QString FServiceName;
    QString FTitle;
    QString FToolTip;
    TSniPixmaps FIcon;
    bool FShown = false;
};
