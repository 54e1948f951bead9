#include "ui/TKeyboardLink.h"

#include "ui/TLinkAccessible.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

TKeyboardLink::TKeyboardLink(QLabel& label, std::function<void()> open)
    : QObject(&label), FLabel(label), FOpen(std::move(open))
{
    setObjectName(QStringLiteral("KeyboardLink"));
    TLinkAccessible::Install();
    // An interface the label got before it became a link (a text or font change makes one
    // while assistive technology listens) is dropped: the next one asked for is the link's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
        made != nullptr && made->role() != QAccessible::Link)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // Tab reaches it; a click opens it and leaves the focus where it was, so Enter still means
    // the dialog's default button.
    label.setFocusPolicy(Qt::TabFocus);
    label.installEventFilter(this);
}

TKeyboardLink* TKeyboardLink::Of(const QObject* label)
{
    return label->findChild<TKeyboardLink*>(QStringLiteral("KeyboardLink"), Qt::FindDirectChildrenOnly);
}

bool TKeyboardLink::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key())
        {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            FOpen();
            return true;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The frame takes no room of the text's: the label grows by it while it has the focus.
        FLabel.setStyleSheet(
            event->type() == QEvent::FocusIn ? QStringLiteral("QLabel { border: 1px dotted; }") : QString());
        FLabel.adjustSize();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
