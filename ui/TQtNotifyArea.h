#pragma once

#include "ui/TNotifyArea.h"

#include <QSystemTrayIcon>

// The notification area through the toolkit: StatusNotifierItem or the XEmbed tray on Linux.
// The icon's activations become the mouse messages a Windows tray icon would send.
class TQtNotifyArea final : public TNotifyArea
{
public:
    TQtNotifyArea();

    bool IsAvailable() const override;
    bool Notify(TNotifyMessage message, const TNotifyIconData& data) override;
    void SetCallback(TCallback callback) override { FCallback = std::move(callback); }

    static std::intptr_t MouseMessageOf(QSystemTrayIcon::ActivationReason reason);

private:
    void Apply(const TNotifyIconData& data);
    void Activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon FIcon;
    TCallback FCallback;
    TNotifyIconData FData;
};
