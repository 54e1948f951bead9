#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <functional>

// The program's icon docked in an XEmbed system tray by the tray protocol itself: a small window
// of ours that the tray takes in, painted with the icon, reporting the presses it receives as a
// Windows tray icon's mouse messages. For a tray that hands on real clicks (GNOME Shell's), where
// the toolkit's own tray icon would go over D-Bus instead because a StatusNotifierWatcher runs.
class TXEmbedIcon final : public QWidget, public QAbstractNativeEventFilter
{
public:
    using TMouseHandler = std::function<void(std::intptr_t mouseMessage)>;

    explicit TXEmbedIcon(TMouseHandler onMouse);
    ~TXEmbedIcon() override;

    // The tray's window on this display (the owner of _NET_SYSTEM_TRAY_S<screen>), 0 for none.
    static std::uint32_t TrayWindow();
    // Asks the running tray to take the icon in; false without one.
    bool Dock();
    bool Docked() const { return FDocked; }

    // The tray that had taken the icon in has gone: the icon is no longer shown anywhere.
    bool Dropped() const { return FDropped; }
    void SetIcon(const QIcon& icon);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TMouseHandler FOnMouse;
    QIcon FIcon;
    bool FDocked = false;
    bool FEmbedded = false;
    bool FDropped = false;
};
