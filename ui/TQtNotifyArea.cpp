/*
 * Drives one toolkit tray icon from Add, Modify and Delete requests and reports its activations
 * back as mouse messages. Apply keeps the latest data, because Activated needs its callback
 * message and id when the user clicks.
 */
#include "ui/TQtNotifyArea.h"

#include "ui/TrayDispatch.h"

#include <QApplication>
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
        // Argb has this format's layout, so rows are copied unconverted; it must hold Width *
        // Height values. At width 16, row 2 starts at element 32.
        QImage pixels(image.Width, image.Height, QImage::Format_ARGB32);
        for (int y = 0; y < image.Height; ++y)
            std::copy_n(image.Argb.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width),
                        image.Width, reinterpret_cast<std::uint32_t*>(pixels.scanLine(y)));
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}

} // namespace

TQtNotifyArea::TQtNotifyArea()
{
    // FIcon is also the context object, so the connection ends with it.
    QObject::connect(&FIcon, &QSystemTrayIcon::activated, &FIcon,
                     [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
}

bool TQtNotifyArea::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TQtNotifyArea::Notify(TNotifyMessage message, const TNotifyIconData& data)
{
    switch (message)
    {
    case TNotifyMessage::Add:
        Apply(data);
        FIcon.show();
        // False means no tray exists now; the icon stays shown, and the toolkit adds it once a
        // tray appears.
        return IsAvailable();
    case TNotifyMessage::Modify:
        // Refused before Add, and the data is not kept; TTrayIcon sends its full data with each
        // request, so nothing is lost.
        if (!FIcon.isVisible())
            return false;
        Apply(data);
        return true;
    case TNotifyMessage::Delete: {
        // Read before hide clears it, so a second Delete returns false.
        const bool present = FIcon.isVisible();
        FIcon.hide();
        return present;
    }
    }
    return false;
}

void TQtNotifyArea::Apply(const TNotifyIconData& data)
{
    FData = data;
    FIcon.setIcon(ToQIcon(data.Icon));
    // Flags 7 contains the tip bit 4 and sets the tip; flags 3 does not, which clears an earlier
    // one.
    FIcon.setToolTip((data.Flags & NotifyFlag::Tip) != 0 ? QString::fromStdString(data.Tip) : QString());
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
    // Zero marks a reason without a mouse message and is not reported.
    if (FCallback && mouseMessage != 0)
        FCallback(FData.CallbackMessage, FData.Id, mouseMessage);
}
