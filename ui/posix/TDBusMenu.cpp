/*
 * Serves a QMenu tree to D-Bus hosts as numbered entries. A layout request walks the menus
 * recursively and gives each action it meets a number that stays with it until the action is
 * destroyed; property and click requests then find the action by that number. 0 stands for the
 * root menu, which has no action of its own. In the other direction, an event filter on the menus
 * turns action changes into a queued LayoutUpdated signal with a raised revision.
 */
#include "ui/posix/TDBusMenu.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QBuffer>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

TDBusMenu::TDBusMenu(QObject* parent) : QObject(parent)
{
    RegisterStatusNotifierTypes();
}

void TDBusMenu::SetMenu(QMenu* menu)
{
    // FMenu is a QPointer, so a menu deleted meanwhile compares as null and a new one at the same
    // address is still taken up.
    if (FMenu == menu)
        return;
    if (FMenu)
        FMenu->removeEventFilter(this);
    FMenu = menu;
    Watch(menu);
    Changed();
}

QString TDBusMenu::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

QString TDBusMenu::LabelOf(const QString& text)
{
    QString label;
    label.reserve(text.size());
    // "&File" becomes "_File", "A&&B" becomes "A&B" and "a_b" becomes "a__b". An "&" at the very
    // end has no letter to mark and is copied as it stands.
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        if (c == u'&' && i + 1 < text.size())
            label += text[++i] == u'&' ? QStringLiteral("&") : QStringLiteral("_") + text[i];
        else if (c == u'_')
            label += QStringLiteral("__");
        else
            label += c;
    }
    return label;
}

uint TDBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                          TDBusMenuLayout& layout)
{
    layout = LayoutOf(parentId, recursionDepth, propertyNames);
    // The revision rises only when the queued signal goes out, so a layout read just before that
    // has the new contents under the old number.
    return FRevision;
}

TDBusMenuItems TDBusMenu::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
{
    TDBusMenuItems items;
    // A number without a live action is left out of the answer instead of getting an empty entry.
    for (int id : ids)
        if (id == 0 || FActions.value(id))
            items.append({id, PropertiesOf(id, propertyNames)});
    return items;
}

QDBusVariant TDBusMenu::GetProperty(int id, const QString& name)
{
    return QDBusVariant(PropertiesOf(id, {name}).value(name));
}

void TDBusMenu::Event(int id, const QString& eventId, const QDBusVariant& /*data*/, uint /*timestamp*/)
{
    if (eventId != QLatin1String("clicked"))
        return;
    // Triggered from the main loop once the host has its answer: the command may end the program.
    QAction* action = FActions.value(id);
    // The host may act on an outdated layout, so a disabled entry is refused here, and one with a
    // submenu has nothing to trigger. The action is the timer's context: if it is destroyed before
    // the main loop runs, the trigger is dropped.
    if (action != nullptr && action->isEnabled() && action->menu() == nullptr)
        QTimer::singleShot(0, action, [action] { action->trigger(); });
}

QList<int> TDBusMenu::EventGroup(const TDBusMenuEvents& events)
{
    QList<int> unknown;
    for (const TDBusMenuEvent& event : events)
    {
        // Unknown numbers go back to the host while the rest are still handled. 0 counts as known,
        // but a click on it does nothing, since numbering starts at 1.
        if (event.Id != 0 && !FActions.value(event.Id))
            unknown.append(event.Id);
        else
            Event(event.Id, event.EventId, event.Data, event.Timestamp);
    }
    return unknown;
}

bool TDBusMenu::AboutToShow(int /*id*/)
{
    return false; // the layout is always current
}

QList<int> TDBusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    for (int id : ids)
        if (id != 0 && !FActions.value(id))
            idErrors.append(id);
    return {};
}

bool TDBusMenu::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::ActionAdded:
        // A submenu that arrives with its action is watched as well, or changes inside it would go
        // unnoticed.
        if (auto* added = static_cast<QActionEvent*>(event)->action(); added != nullptr && added->menu())
            Watch(added->menu());
        [[fallthrough]];
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
        Changed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

int TDBusMenu::IdOf(QAction* action)
{
    const auto known = FIds.constFind(action);
    if (known != FIds.constEnd())
        return *known;
    // Numbers count upwards and are not handed out again, so a late click on a destroyed entry
    // finds nothing rather than another action.
    const int id = FNextId++;
    FIds.insert(action, id);
    FActions.insert(id, action);
    // By the time destroyed is emitted the QAction part is gone, so the pointer serves only as a
    // key. Dropping it keeps a later action at the same address from inheriting this number.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        FIds.remove(action);
        FActions.remove(id);
    });
    return id;
}

QMenu* TDBusMenu::MenuOf(int id) const
{
    if (id == 0)
        return FMenu;
    const QAction* action = FActions.value(id);
    return action != nullptr ? action->menu() : nullptr;
}

QVariantMap TDBusMenu::PropertiesOf(int id, const QStringList& names) const
{
    QVariantMap properties;
    const QAction* action = FActions.value(id);
    if (id == 0)
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    else if (action == nullptr)
        return properties;
    else if (action->isSeparator())
    {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        properties.insert(QStringLiteral("visible"), action->isVisible());
    }
    else
    {
        properties.insert(QStringLiteral("label"), LabelOf(action->text()));
        properties.insert(QStringLiteral("enabled"), action->isEnabled());
        properties.insert(QStringLiteral("visible"), action->isVisible());
        if (action->isCheckable())
        {
            const bool exclusive = action->actionGroup() != nullptr && action->actionGroup()->isExclusive();
            properties.insert(QStringLiteral("toggle-type"),
                              exclusive ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        if (action->menu() != nullptr)
            properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        // The entry's picture as the menu in the window shows it, as PNG bytes.
        if (!action->icon().isNull() && action->isIconVisibleInMenu())
        {
            QByteArray png;
            QBuffer buffer(&png);
            // If the picture cannot be encoded, the entry goes out without one.
            if (buffer.open(QIODevice::WriteOnly) && action->icon().pixmap(16, 16).save(&buffer, "PNG"))
                properties.insert(QStringLiteral("icon-data"), png);
        }
    }
    // An empty list of names asks for all properties; otherwise names the entry lacks are skipped.
    if (names.isEmpty())
        return properties;
    QVariantMap asked;
    for (const QString& name : names)
        if (properties.contains(name))
            asked.insert(name, properties.value(name));
    return asked;
}

TDBusMenuLayout TDBusMenu::LayoutOf(int id, int depth, const QStringList& names)
{
    // Depth 0 gives the entry alone, 1 adds its direct children, and a negative depth goes all the
    // way down. From depth 2, children are read with 1 and grandchildren with 0.
    TDBusMenuLayout layout{id, PropertiesOf(id, names), {}};
    const QMenu* menu = MenuOf(id);
    if (menu == nullptr || depth == 0)
        return layout;
    for (QAction* action : menu->actions())
        layout.Children.append(LayoutOf(IdOf(action), depth < 0 ? -1 : depth - 1, names));
    return layout;
}

void TDBusMenu::Watch(QMenu* menu)
{
    if (menu == nullptr)
        return;
    // Installing the same filter twice does not double the events, as Qt only moves it to the
    // front, so a menu may be watched again.
    menu->installEventFilter(this);
    for (QAction* action : menu->actions())
        if (action->menu() != nullptr)
            Watch(action->menu());
}

void TDBusMenu::Changed()
{
    // Many actions change at once (a state change enables and disables several): the hosts read
    // the layout once for them all.
    if (FChangePending)
        return;
    FChangePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change made by a receiver queues another one.
        FChangePending = false;
        Q_EMIT LayoutUpdated(++FRevision, 0);
    });
}
