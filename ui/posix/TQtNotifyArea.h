#pragma once

#include "ui/TNotifyArea.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

// The notification area through the toolkit: StatusNotifierItem or the XEmbed tray on Linux.
// The icon's activations become the mouse messages a Windows tray icon would send.
class TQtNotifyArea final : public TNotifyArea
{
public:
    TQtNotifyArea();
    ~TQtNotifyArea() override;

    bool IsAvailable() const override;
    bool Notify(TNotifyMessage message, const TNotifyIconData& data) override;
    void SetCallback(TCallback callback) override { FCallback = std::move(callback); }
    void SetMenu(QMenu* menu) override;

    static std::intptr_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason);

private:
    void Apply(const TNotifyIconData& data);
    void Activated(QSystemTrayIcon::ActivationReason reason);

    // Made when the icon is first shown with a host present: the toolkit settles once per
    // process, when first asked, whether icons go to a StatusNotifierItem host.
    std::unique_ptr<QSystemTrayIcon> FIcon;
    bool FOverDBus = false;
    QPointer<QMenu> FMenu;
    TCallback FCallback;
    TNotifyIconData FData;
};
