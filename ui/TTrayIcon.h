#pragma once

#include "ui/TNotifyArea.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include <QMenu>
#include <QWidget>

// One icon in the notification area on behalf of the window that owns it. Shows nothing until
// ShowIcon; turns the icon's mouse messages into its events and opens PopupMenu on a right press.
class TTrayIcon : public QObject
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    TTrayIcon(QWidget* owner, std::unique_ptr<TNotifyArea> area);
    ~TTrayIcon() override;

    const QIcon& Icon() const { return FIcon; }
    void SetIcon(const QIcon& value);
    const QString& Tip() const { return FTip; }
    void SetTip(const QString& value);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* value);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseDown;
    TNotifyEvent OnMouseMove;
    TNotifyEvent OnMouseUp;

    bool Notify(TNotifyMessage message);
    bool ShowIcon() { return Notify(TNotifyMessage::Add); }
    bool HideIcon() { return Notify(TNotifyMessage::Delete); }

    // The icon's callback, as the owner window receives it.
    std::intptr_t OwnerWndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    std::uint32_t IconId() const { return FIconId; }
    // Whether a notification area is there to take the icon.
    bool HostAvailable() const { return FArea->IsAvailable(); }

private:
    void PopUpMenu();

    std::unique_ptr<TNotifyArea> FArea;
    QPointer<QWidget> FOwner;
    std::uint32_t FIconId = 0;
    QString FTip;
    QIcon FIcon;
    QPointer<QMenu> FPopupMenu;
};
