#include "ui/TTrayIcon.h"

#include "ui/TrayDispatch.h"

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QWidget>

namespace {

std::vector<TIconImage> ToImages(const QIcon& icon)
{
    std::vector<TIconImage> images;
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty() && !icon.isNull())
        sizes = {QSize(16, 16), QSize(32, 32)}; // scalable icons list no sizes
    for (const QSize& size : sizes)
    {
        const QImage pixels = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        TIconImage image;
        image.Width = pixels.width();
        image.Height = pixels.height();
        image.Argb.reserve(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
        for (int y = 0; y < pixels.height(); ++y)
        {
            const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
            image.Argb.insert(image.Argb.end(), row, row + pixels.width());
        }
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace

TTrayIcon::TTrayIcon(QWidget* owner, std::unique_ptr<TNotifyArea> area)
    : QObject(owner), FArea(std::move(area)), FOwner(owner)
{
    if (owner != nullptr)
        FIconId =
            static_cast<std::uint32_t>(owner->findChildren<TTrayIcon*>(Qt::FindDirectChildrenOnly).size());
    FArea->SetCallback([this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        return OwnerWndProc(message, wParam, lParam);
    });
}

TTrayIcon::~TTrayIcon()
{
    Notify(TNotifyMessage::Delete);
    FArea->SetCallback({});
}

void TTrayIcon::SetIcon(const QIcon& value)
{
    FIcon = value;
    Notify(TNotifyMessage::Modify);
}

void TTrayIcon::SetTip(const QString& value)
{
    FTip = value;
    Notify(TNotifyMessage::Modify);
}

void TTrayIcon::SetPopupMenu(QMenu* value)
{
    FPopupMenu = value;
    FArea->SetMenu(value);
}

bool TTrayIcon::Notify(TNotifyMessage message)
{
    return FArea->Notify(message, MakeNotifyIconData(FIconId, FTip.toStdString(), ToImages(FIcon)));
}

std::intptr_t TTrayIcon::OwnerWndProc(std::uint32_t message, std::uintptr_t /*wParam*/, std::intptr_t lParam)
{
    // The layer sends this window nothing but the icon's callback; any other message is not ours.
    if (message != TrayUserMessage + FIconId)
        return 0;
    const TTrayDispatch dispatch = DispatchTrayMouseMessage(lParam, FPopupMenu != nullptr, bool(OnMouseDown));
    // A handler may remove the icon or even this component's owner's state: touch nothing after it.
    const auto fire = [this](const TNotifyEvent& event) {
        if (event)
            event(this);
    };
    switch (dispatch.Event)
    {
    case TTrayEvent::MouseMove:
        fire(OnMouseMove);
        break;
    case TTrayEvent::MouseDown:
        fire(OnMouseDown);
        break;
    case TTrayEvent::Click:
        fire(OnClick);
        break;
    case TTrayEvent::MouseUp:
        fire(OnMouseUp);
        break;
    case TTrayEvent::DblClick:
        fire(OnDblClick);
        break;
    case TTrayEvent::PopupMenu:
        PopUpMenu();
        break;
    case TTrayEvent::None:
        break;
    }
    return dispatch.Result;
}

void TTrayIcon::PopUpMenu()
{
    // The host may have opened it already (an XEmbed tray through the toolkit).
    QMenu* menu = FPopupMenu;
    if (menu == nullptr || menu->isVisible())
        return;
    // Opened from the main loop once this callback has returned, and without a nested loop of its
    // own: the chosen command then runs from the main loop, which may end the program without
    // unwinding through this callback.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QMenu* shown = FPopupMenu; shown != nullptr && !shown->isVisible())
                shown->popup(QCursor::pos());
        },
        Qt::QueuedConnection);
}
