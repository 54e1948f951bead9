/*
 * Plugs into the toolkit's accessibility factories so that a label with a TKeyboardLink is
 * presented as a link, and routes its press action to that link.
 */
#include "ui/TLinkAccessible.h"

#include "ui/TKeyboardLink.h"

#include <QLabel>

namespace {

QAccessibleInterface* LinkFactory(const QString& className, QObject* object)
{
    // Null for anything else leaves the object to the other factories.
    if (className == QLatin1String("QLabel") && TKeyboardLink::Of(object) != nullptr)
        return new TLinkAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TLinkAccessible::TLinkAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Link) {}

void TLinkAccessible::Install()
{
    // Every TKeyboardLink calls this; the static initialiser registers the factory just once.
    static const bool installed = [] {
        QAccessible::installFactory(LinkFactory);
        return true;
    }();
    (void)installed;
}

QString TLinkAccessible::text(QAccessible::Text t) const
{
    // Named by what it says, not by the group around it.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
}

QStringList TLinkAccessible::actionNames() const
{
    return QAccessibleWidget::actionNames() << pressAction();
}

void TLinkAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
    {
        // Looked up at each press, so a label that has lost its link is simply not opened.
        if (const TKeyboardLink* link = TKeyboardLink::Of(widget()))
            link->Open();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
