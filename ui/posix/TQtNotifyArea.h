#pragma once

#include "ui/TNotifyArea.h"
#include "ui/posix/TStatusNotifierItem.h"
#include "ui/posix/TXEmbedIcon.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

// The notification area on Linux: a StatusNotifierItem of our own wherever a
// StatusNotifierWatcher is on the session bus, else the toolkit's icon in an XEmbed tray; on
// GNOME Shell, whose indicators keep a left click for their menu, an icon of our own in the
// shell's XEmbed tray. The
// choice is made anew at every show, so a panel of the other kind that replaced the first one
// gets the icon. The icon's activations become the mouse messages a Windows tray icon would send.
class TQtNotifyArea final : public TNotifyArea
{
public:
    // `programName` names the icon to a host that shows names.
    explicit TQtNotifyArea(const QString& programName);
    ~TQtNotifyArea() override;

    bool IsAvailable() const override;
    bool Notify(TNotifyMessage message, const TNotifyIconData& data) override;
    void SetCallback(TCallback callback) override { FCallback = std::move(callback); }
    void SetMenu(QMenu* menu) override;

    static std::intptr_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason);

private:
    enum class THost
    {
        None,
        StatusNotifier,
        XEmbed,
        ShellTray
    };

    // The kind of host to show the icon in now.
    THost HostNow() const;
    bool Add(const TNotifyIconData& data);
    void HideAll();
    void Apply(const TNotifyIconData& data);
    void Report(std::intptr_t mouseMessage);

    TStatusNotifierItem FItem;
    // Made only for an XEmbed tray, with no watcher on the bus: the toolkit settles once per
    // process, when first asked, whether its icons go to a StatusNotifierItem host.
    std::unique_ptr<QSystemTrayIcon> FTray;
    std::unique_ptr<TXEmbedIcon> FShellIcon;
    THost FHost = THost::None;
    QPointer<QMenu> FMenu;
    TCallback FCallback;
    TNotifyIconData FData;
};
